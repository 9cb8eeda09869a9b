#include "platform/report/exports/saved_document.h"

#include "platform/os/replace_file.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtEndian>

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace nv::report {
namespace {

constexpr QByteArrayView signature = "NVRPD1\n";
/// Small blocks keep a forged file from unpacking to any size.
constexpr qsizetype blockSize = 32 * 1024;
// A saved report is read as it is unpacked, and its pages go to the document's file as they come, so its length is
// bounded by the disk alone. What stays in memory is bounded instead: all that comes before the pages (the styles and
// the pictures, held as long as the document), each page while it is read, and the count of pages, whose places are
// held. A laid-out page of a long list is some 23 KB of XML, and a million customers each on a page of their own make
// a million pages.
constexpr qint64 largestHead = 512 * 1024 * 1024;
constexpr qint64 largestPage = 64 * 1024 * 1024;
constexpr int mostPages = 10'000'000;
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

/// What a saved report holds, its XML as it is unpacked, for the XML reader. It never gives more than allow() lets
/// it: a forged element that would swell without end is cut short and found damaged.
class Unpacking : public QIODevice {
public:
    Unpacking(QFile& file, bool packed) : file_(file), packed_(packed) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (packed_)
            damaged_ = file_.read(signature.size()) != signature;
    }

    bool isSequential() const override { return true; }

    /// Lets `bytes` more be read from here on.
    void allow(qint64 bytes) { allowed_ = given_ + bytes; }

    bool isDamaged() const { return damaged_; }
    bool hasFailed() const { return failed_; }

    /// Reads what is left, so that a damaged or cut-short end is found also after the report's last element.
    void readRest() {
        allow(std::numeric_limits<qint64>::max() / 2);
        char rest[4096];
        while (readData(rest, sizeof rest) > 0) {
        }
    }

protected:
    qint64 readData(char* data, qint64 most) override {
        if (damaged_ || failed_)
            return -1;
        if (given_ >= allowed_) {
            damaged_ = true;
            return -1;
        }
        most = std::min(most, allowed_ - given_);
        qint64 read = 0;
        if (!packed_) {
            read = file_.read(data, most);
            failed_ = read < 0;
        } else {
            if (at_ == block_.size() && !nextBlock())
                return damaged_ || failed_ ? -1 : 0;
            read = std::min<qint64>(most, block_.size() - at_);
            std::memcpy(data, block_.constData() + at_, read);
            at_ += read;
        }
        given_ += std::max<qint64>(read, 0);
        return failed_ ? -1 : read;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    /// The next block, unpacked; false at the end of the file, or when it cannot be read or is damaged.
    bool nextBlock() {
        block_.clear();
        at_ = 0;
        // The block's length, then the unpacked length with which a compressed block begins.
        const QByteArray head = file_.read(8);
        if (head.isEmpty()) {
            failed_ = file_.error() != QFile::NoError;
            return false;
        }
        const qsizetype length = head.size() < 8 ? 0 : qFromBigEndian<quint32>(head.constData());
        if (length < 4 || length > 2 * blockSize || qFromBigEndian<quint32>(head.constData() + 4) > blockSize)
            return damage();
        const QByteArray packed = head.sliced(4) + file_.read(length - 4);
        failed_ = file_.error() != QFile::NoError;
        if (packed.size() != length)
            return damage();
        block_ = qUncompress(packed);
        return !block_.isEmpty() && block_.size() <= blockSize ? true : damage();
    }

    bool damage() {
        damaged_ = true;
        return false;
    }

    QFile& file_;
    const bool packed_;
    QByteArray block_;
    qsizetype at_ = 0;
    qint64 given_ = 0;
    qint64 allowed_ = 0;
    bool damaged_ = false;
    bool failed_ = false;
};

class Reader {
public:
    explicit Reader(Unpacking& xml) : device_(xml), xml_(&xml) {}

    Document read() {
        Document document;
        device_.allow(largestHead);
        // A document type could declare entities that swell without end.
        while (!xml_.atEnd() && xml_.readNext() != QXmlStreamReader::StartElement)
            require(!xml_.isDTD());
        require(xml_.name() == u"report");
        attributes_ = xml_.attributes();
        describe(*this, document);
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"style" && document.pages.empty())
                readLeaf(document.styles.emplace_back());
            else if (xml_.name() == u"picture" && document.pages.empty())
                document.pictures.push_back(QByteArray::fromBase64(xml_.readElementText().toLatin1()));
            else
                readPage(document);
        }
        require(!xml_.hasError() && !document.pages.empty());
        device_.readRest();
        require(!device_.isDamaged() && !device_.hasFailed());
        return document;
    }

    void text(const char* name, QString& text) const { text = attributes_.value(QLatin1String(name)).toString(); }

    template <typename Number>
    void number(const char* name, Number& number, double least, double most) const {
        bool isNumber = false;
        const double read = toNumber(attributes_.value(QLatin1String(name)), isNumber);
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
    /// The number that `text` writes, as QStringView::toDouble() reads it. The numbers written here are short and
    /// plain, and read directly they take a fraction of the time: a cell has six of them, and the whole of a long
    /// list some fifty million.
    static double toNumber(QStringView text, bool& isNumber) {
        std::array<char, 32> plain;
        if (text.size() <= std::ssize(plain)) {
            char* end = plain.data();
            for (const QChar letter : text)
                *end++ = letter.unicode() < 0x80 ? char(letter.unicode()) : '\0';
            double number = 0;
            if (const auto [stop, error] = std::from_chars(plain.data(), end, number);
                error == std::errc() && stop == end) {
                isNumber = true;
                return number;
            }
        }
        // What is not plain, as spaces around it, is read as before.
        return text.toDouble(&isNumber);
    }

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
        require(xml_.name() == u"page" && document.pageCount() < mostPages);
        // The page's start tag is read, and the reader may have read ahead by a buffer.
        device_.allow(largestPage);
        Page page;
        while (xml_.readNextStartElement()) {
            Cell& cell = page.cells.emplace_back();
            readLeaf(cell);
            require(cell.style < std::ssize(document.styles) && cell.picture < std::ssize(document.pictures));
        }
        require(!xml_.hasError());
        document.pages.append(std::move(page));
    }

    Unpacking& device_;
    QXmlStreamReader xml_;
    QXmlStreamAttributes attributes_;
};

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

Document readSavedDocument(const QString& path) {
    QFile file(path);
    os::openToRead(file);
    Unpacking xml(file, QFileInfo(path).suffix().toLower() != "xml");
    try {
        return Reader(xml).read();
    } catch (const Damaged&) {
        if (xml.hasFailed())
            throw FileError("無法讀取檔案", path, file.errorString());
        throw FileError("不是報表檔,或檔案已損壞:", path);
    }
}

} // namespace nv::report
