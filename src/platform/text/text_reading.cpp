#include "platform/os/replace_file.h"
#include "platform/text/text_table.h"
#include "platform/values/big5.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <deque>
#include <variant>

#include <utility>

namespace nv {
namespace {

constexpr char endOfFile = 0x1A;

constexpr qint64 pieceSize = 1024 * 1024;

/// A file read a piece at a time, each piece ending after a line's end or with the file, so that a file of any size
/// is read in little memory. The end mark that older programs put at a file's end is no part of its text.
class Pieces {
public:
    explicit Pieces(const QString& path) : file_(path) { os::openToRead(file_); }

    /// Nothing once the whole file has been given.
    std::optional<QByteArray> next() {
        while (!atEnd_ && !holdsLineEnd_)
            readMore();
        if (held_.isEmpty())
            return std::nullopt;
        const qsizetype end = atEnd_ ? held_.size() : held_.lastIndexOf('\n') + 1;
        QByteArray piece = held_.first(end);
        held_.remove(0, end);
        holdsLineEnd_ = held_.contains('\n');
        return piece;
    }

    void rewind() {
        if (!file_.seek(0))
            throw FileError("無法讀取檔案", file_.fileName(), file_.errorString());
        held_.clear();
        atEnd_ = holdsLineEnd_ = false;
    }

private:
    void readMore() {
        const QByteArray more = file_.read(pieceSize);
        if (file_.error() != QFile::NoError)
            throw FileError("無法讀取檔案", file_.fileName(), file_.errorString());
        held_ += more;
        holdsLineEnd_ = more.contains('\n');
        atEnd_ = more.isEmpty() || file_.atEnd();
        if (atEnd_ && held_.endsWith(endOfFile))
            held_.chop(1);
    }

    QFile file_;
    QByteArray held_;
    bool atEnd_ = false;
    bool holdsLineEnd_ = false;
};

/// Nothing for bytes that are not marked as Unicode and do not look like it, which takes a reading of the whole file.
/// Two bytes of Big5 may happen to be a letter in UTF-8, so unmarked UTF-8 must hold a character of three.
std::optional<QStringConverter::Encoding> unicodeOf(Pieces& pieces) {
    std::optional<QStringConverter::Encoding> found;
    QStringDecoder decoder(QStringConverter::Utf8);
    bool hasWide = false;
    for (bool first = true; const auto piece = pieces.next(); first = false) {
        if (first && (found = QStringConverter::encodingForData(*piece)))
            break;
        const QString text = decoder.decode(*piece);
        hasWide = hasWide || std::ranges::any_of(text, [](QChar character) { return character.unicode() >= 0x800; });
        if (decoder.hasError())
            break;
    }
    pieces.rewind();
    if (!found && !decoder.hasError() && hasWide)
        found = QStringConverter::Utf8;
    return found;
}

/// The text of a file in Big5, UTF-8 or UTF-16, a piece at a time; each piece ends after a line's end or with the
/// file.
class TextPieces {
public:
    explicit TextPieces(const QString& path) : pieces_(path), unicode_(unicodeOf(pieces_)) {
        if (unicode_)
            decoder_.emplace(*unicode_);
    }

    bool isUnicode() const { return unicode_.has_value(); }

    /// In Big5, as bytes, for fields that are cut at a byte width.
    std::optional<QByteArray> nextBytes() { return pieces_.next(); }

    std::optional<QString> nextText() {
        if (!unicode_) {
            const auto bytes = pieces_.next();
            return bytes ? std::optional(big5::decodeLeniently(*bytes)) : std::nullopt;
        }
        // A line's end in the bytes of UTF-16 need not be one in its text.
        while (const auto bytes = pieces_.next()) {
            held_ += decoder_->decode(*bytes);
            if (const qsizetype end = held_.lastIndexOf('\n'); end >= 0) {
                QString text = held_.first(end + 1);
                held_.remove(0, end + 1);
                return text;
            }
        }
        return held_.isEmpty() ? std::nullopt : std::optional(std::exchange(held_, QString()));
    }

private:
    Pieces pieces_;
    std::optional<QStringConverter::Encoding> unicode_;
    std::optional<QStringDecoder> decoder_;
    QString held_;
};

std::optional<Date> dateIn(const QString& text) {
    static const QRegularExpression yearLast(R"(^\d{1,2}[./-]\d{1,2}[./-]\d{4}$)");
    static const QRegularExpression calendarYearFirst(R"(^[1-9]\d{3}([./-]|\d{4}$))");
    if (text.count('0') == text.size())
        return Date();
    const QString day = text.contains(':') ? text.section(' ', 0, 0) : text;
    return Date::parse(day, day.contains(yearLast)            ? DateFormat::MonthDayYear
                            : day.contains(calendarYearFirst) ? DateFormat::YearMonthDay
                                                              : DateFormat::Roc);
}

std::optional<Value> valueIn(FieldType type, const QString& text) {
    if (type == FieldType::Date)
        return dateIn(text);
    if (type != FieldType::Logical)
        return Decimal::parse(text);
    const QString word = text.toUpper().remove('.');
    if (QStringList{"T", "Y", "1", "TRUE"}.contains(word))
        return true;
    if (QStringList{"F", "N", "0", "FALSE"}.contains(word))
        return false;
    return std::nullopt;
}

[[noreturn]] void failAt(const QString& path, qsizetype line, const ValueError& error) {
    throw FileError("檔案內容有誤", path, QString("第 %1 行,").arg(line) + error.message());
}

/// The records of a CSV file, a piece of its text at a time. A quoted cell may go on over lines, and so over pieces.
class CsvScanner {
public:
    explicit CsvScanner(const QString& path) : pieces_(path) {}

    qsizetype line() const { return line_; }

    /// Nothing at the end of the file.
    std::optional<QStringList> readRecord() {
        while (true) {
            if (atEnd() && !more())
                return std::nullopt;
            const qsizetype start = position_, line = line_;
            try {
                return record();
            } catch (const Incomplete&) {
                // Read again from its start once the next piece is there, or, at the file's end, as it stands.
                position_ = start;
                line_ = line;
                more();
            }
        }
    }

private:
    /// The record goes on in the next piece.
    struct Incomplete {};

    bool atEnd() const { return position_ >= text_.size(); }

    bool more() {
        text_.remove(0, position_);
        position_ = 0;
        const auto piece = pieces_.nextText();
        isWhole_ = !piece;
        if (piece)
            text_ += *piece;
        return piece.has_value();
    }

    QStringList record() {
        QStringList cells;
        do
            cells << (take('"') ? readQuoted() : readPlain());
        while (take(','));
        take('\r');
        take('\n');
        ++line_;
        return cells;
    }

    bool take(char character) {
        const bool found = !atEnd() && text_.at(position_) == character;
        position_ += found;
        return found;
    }

    QString readPlain() {
        const qsizetype start = position_;
        while (!atEnd() && !QStringView(u",\r\n").contains(text_.at(position_)))
            ++position_;
        if (atEnd() && !isWhole_)
            throw Incomplete();
        return text_.mid(start, position_ - start);
    }

    QString readQuoted() {
        QString cell;
        while (true) {
            const qsizetype quote = text_.indexOf('"', position_);
            if (quote < 0 && !isWhole_)
                throw Incomplete();
            if (quote < 0)
                throw ValueError("引號沒有結束");
            cell += QStringView(text_).sliced(position_, quote - position_);
            position_ = quote + 1;
            if (atEnd() && !isWhole_)
                throw Incomplete();
            if (!take('"'))
                break;
            cell += '"';
        }
        if (!readPlain().trimmed().isEmpty())
            throw ValueError("引號之後還有文字");
        line_ += cell.count('\n');
        return cell;
    }

    TextPieces pieces_;
    QString text_;
    qsizetype position_ = 0;
    qsizetype line_ = 1;
    bool isWhole_ = false;
};

int widthInLine(const Field& field) {
    switch (field.type) {
    case FieldType::Date:
        return 8;
    case FieldType::Logical:
        return 1;
    case FieldType::Integer:
        return 11;
    default:
        return field.width;
    }
}

/// Big5 is cut as bytes, since its writer may have cut a character at the end of a field.
QString cellOf(const QByteArray& line, int start, int width) {
    return big5::decodeLeniently(line.mid(start, width));
}

QString cellOf(const QString& line, int start, int width) {
    if (big5::width(big5::cut(line, start)) < std::min(start, big5::width(line)))
        throw ValueError("欄位的寬度與檔案不符");
    return big5::mid(line, start + 1, width);
}

/// The lines of a fixed-width file, a piece of it at a time: in Big5 as bytes, else as text.
class LineScanner {
public:
    explicit LineScanner(const QString& path) : pieces_(path) {}

    qsizetype line() const { return line_; }

    /// Nothing at the end of the file.
    std::optional<QStringList> readRecord(const Columns& fields) {
        if (lines_.empty() && !more())
            return std::nullopt;
        ++line_;
        QStringList cells;
        int start = 0;
        std::visit(
            [&](const auto& text) {
                for (const Field& field : fields)
                    cells << cellOf(text, std::exchange(start, start + widthInLine(field)), widthInLine(field));
            },
            lines_.front());
        lines_.pop_front();
        return cells;
    }

private:
    using Line = std::variant<QByteArray, QString>;

    bool more() {
        if (pieces_.isUnicode()) {
            if (const auto text = pieces_.nextText())
                return split(*text);
        } else if (const auto bytes = pieces_.nextBytes()) {
            return split(*bytes);
        }
        return false;
    }

    template <typename Text>
    bool split(Text piece) {
        piece.replace("\r\n", "\n").replace('\r', '\n');
        // A piece ends after a line's end, which starts no line of its own.
        if (piece.endsWith('\n'))
            piece.chop(1);
        for (Text& line : piece.split('\n'))
            lines_.push_back(std::move(line));
        return true;
    }

    TextPieces pieces_;
    std::deque<Line> lines_;
    qsizetype line_ = 0;
};

/// The row of a record's cells; nothing for a record of blank cells.
std::optional<Row> rowOf(const std::shared_ptr<const Columns>& columns, const QStringList& cells) {
    if (std::ranges::all_of(cells, [](const QString& cell) { return cell.trimmed().isEmpty(); }))
        return std::nullopt;
    Row row(columns);
    for (int index = 0; index < columns->count(); ++index)
        row.setAt(index, parseCell(columns->at(index), cells.value(index)));
    return row;
}

Cursor allRows(TextRows&& reading) {
    std::vector<Row> rows;
    while (auto row = reading.next())
        rows.push_back(std::move(*row));
    return Cursor(reading.columns(), std::move(rows));
}

} // namespace

Value parseCell(const Field& field, const QString& text) {
    if (text.contains(QChar::ReplacementCharacter) || holdsControlCharacter(text))
        throw ValueError(QString("欄位 %1 有無法辨識的字元").arg(field.name));
    if (field.isText()) {
        if (field.width > 0 && big5::width(big5::trimmedRight(text)) > field.width)
            throw ValueError(QString("欄位 %1 的內容超過 %2 個字元").arg(field.name).arg(field.width));
        return field.fitted(text);
    }
    const QString trimmed = text.trimmed();
    const auto value = trimmed.isEmpty() ? field.emptyValue() : valueIn(field.type, trimmed);
    if (!value)
        throw ValueError(QString("欄位 %1 的內容「%2」不正確").arg(field.name, trimmed.left(40)));
    return field.fitted(*value);
}

struct TextRows::Reading {
    Reading(const QString& path, TextLayout layout, std::vector<Field> fields)
        : path(path), columns(std::make_shared<const Columns>(std::move(fields))) {
        if (layout == TextLayout::Csv)
            csv = std::make_unique<CsvScanner>(path);
        else
            lines = std::make_unique<LineScanner>(path);
    }

    std::optional<Row> next() {
        while (true) {
            qsizetype line = 0;
            try {
                const std::optional<QStringList> cells = readRecord(line);
                if (!cells)
                    return std::nullopt;
                // The first line of a CSV file holds headings.
                if (csv && line == 1)
                    continue;
                if (auto row = rowOf(columns, *cells))
                    return row;
            } catch (const ValueError& error) {
                failAt(path, line, error);
            }
        }
    }

    /// The next record and the line on which it begins.
    std::optional<QStringList> readRecord(qsizetype& line) {
        if (csv) {
            line = csv->line();
            return csv->readRecord();
        }
        line = lines->line() + 1;
        return lines->readRecord(*columns);
    }

    QString path;
    std::shared_ptr<const Columns> columns;
    std::unique_ptr<CsvScanner> csv;
    std::unique_ptr<LineScanner> lines;
};

TextRows::TextRows(const QString& path, TextLayout layout, std::vector<Field> fields)
    : reading_(std::make_unique<Reading>(path, layout, std::move(fields))) {}

TextRows::~TextRows() = default;

const std::shared_ptr<const Columns>& TextRows::columns() const {
    return reading_->columns;
}

std::optional<Row> TextRows::next() {
    return reading_->next();
}

Cursor readCsv(const QString& path, std::vector<Field> fields) {
    return allRows(TextRows(path, TextLayout::Csv, std::move(fields)));
}

Cursor readFixedWidth(const QString& path, std::vector<Field> fields) {
    return allRows(TextRows(path, TextLayout::FixedWidth, std::move(fields)));
}

} // namespace nv
