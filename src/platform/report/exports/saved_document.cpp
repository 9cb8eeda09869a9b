#include "platform/report/exports/saved_document.h"

#include "platform/os/replace_file.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtEndian>

namespace nv::report {
namespace {

constexpr QByteArrayView signature = "NVRPD1\n";
/// Small blocks keep a forged file from unpacking to any size.
constexpr qsizetype blockSize = 32 * 1024;
constexpr qsizetype largestDocument = 512 * 1024 * 1024;
constexpr double longest = 20000;

struct Damaged {};

// Each part of the model names its attributes once, with their ranges, for both writing and reading.

void describe(auto& file, std::same_as<Document> auto& document) {
    file.text("title", document.title);
    file.number("width", document.paper.rwidth(), 1, longest);
    file.number("height", document.paper.rheight(), 1, longest);
    file.number("copies", document.printer.copies, 0, 999);
    file.number("tray", document.printer.paperSource, 0, 999);
    file.number("dates", document.dateFormat, 0, 3);
}

void describe(auto& file, std::same_as<Style> auto& style) {
    file.text("font", style.font);
    file.number("size", style.size, 0.1, 200);
    file.number("bold", style.bold, 0, 1);
    file.number("italic", style.italic, 0, 1);
    file.number("underline", style.underline, 0, 1);
    file.number("colour", style.colour, 0, UINT_MAX);
    file.number("fill", style.fill, 0, UINT_MAX);
    file.number("pen", style.lineColour, 0, UINT_MAX);
    file.number("left", style.borders.left, 0, 10);
    file.number("top", style.borders.top, 0, 10);
    file.number("right", style.borders.right, 0, 10);
    file.number("bottom", style.borders.bottom, 0, 10);
    file.number("across", style.align, 0, 2);
    file.number("down", style.verticalAlign, 0, 2);
}

void describe(auto& file, std::same_as<Cell> auto& cell) {
    double x = cell.box.x(), y = cell.box.y(), width = cell.box.width(), height = cell.box.height();
    file.number("x", x, -longest, longest);
    file.number("y", y, -longest, longest);
    file.number("width", width, 0, longest);
    file.number("height", height, 0, longest);
    cell.box = {x, y, width, height};
    file.number("style", cell.style, 0, INT_MAX);
    file.number("picture", cell.picture, -1, INT_MAX);
    file.text("text", cell.text);
    file.text("unbroken", cell.unbroken);
    file.value(cell.value);
}

class Writer {
public:
    explicit Writer(QIODevice& file) : xml_(&file) {}

    bool write(const Document& document, const PageProgress& progress) {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
        xml_.writeStartDocument();
        start("report", Document{document.title, document.paper, document.printer, document.dateFormat});
        for (const Style& style : document.styles) {
            start("style", style);
            xml_.writeEndElement();
        }
        for (const QByteArray& picture : document.pictures)
            xml_.writeTextElement("picture", picture.toBase64());
        for (auto page = document.pages.begin(); page != document.pages.end(); ++page) {
            if (progress && !progress(page.index(), document.pageCount()))
                return false;
            xml_.writeStartElement("page");
            for (const Cell& cell : page->cells) {
                start("cell", cell);
                xml_.writeEndElement();
            }
            xml_.writeEndElement();
        }
        xml_.writeEndDocument();
        return true;
    }

    void text(const char* name, const QString& text) {
        if (!text.isEmpty())
            xml_.writeAttribute(name, text);
    }

    void number(const char* name, auto number, double, double) {
        xml_.writeAttribute(name, QString::number(static_cast<double>(number), 'g', 10));
    }

    void value(const Value& value) {
        if (value.kind() != Value::Kind::Text)
            text(value.kind() == Value::Kind::Date ? "date" : "number", value.text());
    }

private:
    void start(const char* element, auto part) {
        xml_.writeStartElement(element);
        describe(*this, part);
    }

    QXmlStreamWriter xml_;
};

/// Parts what is written into blocks of the same size, and writes each to `file`, compressed, after its length.
class Blocks : public QIODevice {
public:
    explicit Blocks(QIODevice& file) : file_(file) {
        file_.write(signature.data(), signature.size());
        open(QIODevice::WriteOnly);
    }

    /// Writes the last block, which may be shorter.
    void finish() {
        if (!waiting_.isEmpty())
            pack(waiting_.size());
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override {
        waiting_.append(data, size);
        while (waiting_.size() >= blockSize)
            pack(blockSize);
        return size;
    }

private:
    void pack(qsizetype size) {
        const QByteArray block = qCompress(reinterpret_cast<const uchar*>(waiting_.constData()), size);
        const quint32 length = qToBigEndian<quint32>(block.size());
        file_.write(reinterpret_cast<const char*>(&length), sizeof length);
        file_.write(block);
        waiting_.remove(0, size);
    }

    QIODevice& file_;
    QByteArray waiting_;
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : xml_(bytes) {}

    Document read() {
        Document document;
        // A document type could declare entities that swell without end.
        while (!xml_.atEnd() && xml_.readNext() != QXmlStreamReader::StartElement)
            require(!xml_.isDTD());
        require(xml_.name() == u"report");
        attributes_ = xml_.attributes();
        describe(*this, document);
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"style")
                readLeaf(document.styles.emplace_back());
            else if (xml_.name() == u"picture")
                document.pictures.push_back(QByteArray::fromBase64(xml_.readElementText().toLatin1()));
            else
                readPage(document);
        }
        require(!xml_.hasError() && !document.pages.empty());
        return document;
    }

    void text(const char* name, QString& text) const { text = attributes_.value(QLatin1String(name)).toString(); }

    template <typename Number>
    void number(const char* name, Number& number, double least, double most) const {
        bool isNumber = false;
        const double read = attributes_.value(QLatin1String(name)).toDouble(&isNumber);
        require(isNumber && read >= least && read <= most);
        if constexpr (std::is_enum_v<Number>)
            number = static_cast<Number>(static_cast<int>(read));
        else
            number = static_cast<Number>(read);
    }

    void value(Value& value) const {
        if (const auto number = Decimal::parse(attributes_.value(QLatin1String("number"))))
            value = *number;
        else if (attributes_.hasAttribute(QLatin1String("date")))
            value = Date::fromIso(attributes_.value(QLatin1String("date")));
    }

private:
    static void require(bool condition) {
        if (!condition)
            throw Damaged();
    }

    void readLeaf(auto& part) {
        attributes_ = xml_.attributes();
        describe(*this, part);
        xml_.skipCurrentElement();
    }

    void readPage(Document& document) {
        require(xml_.name() == u"page");
        Page page;
        while (xml_.readNextStartElement()) {
            Cell& cell = page.cells.emplace_back();
            readLeaf(cell);
            require(cell.style < std::ssize(document.styles) && cell.picture < std::ssize(document.pictures));
        }
        document.pages.append(std::move(page));
    }

    QXmlStreamReader xml_;
    QXmlStreamAttributes attributes_;
};

QByteArray unpacked(QByteArrayView rpd) {
    if (!rpd.startsWith(signature))
        throw Damaged();
    QByteArray xml;
    for (rpd = rpd.sliced(signature.size()); !rpd.isEmpty();) {
        // The block's length, then the unpacked length with which a compressed block begins.
        const qsizetype length = rpd.size() < 8 ? 0 : qFromBigEndian<quint32>(rpd.data());
        if (length < 4 || length > std::min(2 * blockSize, rpd.size() - 4) ||
            qFromBigEndian<quint32>(rpd.data() + 4) > blockSize)
            throw Damaged();
        const QByteArray block = qUncompress(rpd.sliced(4, length).toByteArray());
        if (block.isEmpty() || block.size() > blockSize || (xml += block).size() > largestDocument)
            throw Damaged();
        rpd = rpd.sliced(4 + length);
    }
    return xml;
}

} // namespace

bool writeRpdXml(const Document& document, QIODevice& file, const PageProgress& progress) {
    return Writer(file).write(document, progress);
}

bool writeRpd(const Document& document, QIODevice& file, const PageProgress& progress) {
    Blocks blocks(file);
    if (!writeRpdXml(document, blocks, progress))
        return false;
    blocks.finish();
    return true;
}

Document readSavedDocument(const QString& path) try {
    const QFileInfo file(path);
    if (file.size() > largestDocument)
        throw Damaged();
    const QByteArray bytes = os::readFile(path);
    return Reader(file.suffix().toLower() == "xml" ? bytes : unpacked(bytes)).read();
} catch (const Damaged&) {
    throw FileError("不是報表檔,或檔案已損壞:", path);
}

} // namespace nv::report
