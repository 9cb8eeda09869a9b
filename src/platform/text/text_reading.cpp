#include "platform/os/replace_file.h"
#include "platform/text/text_table.h"
#include "platform/values/big5.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <utility>

namespace nv {
namespace {

constexpr char endOfFile = 0x1A;

QByteArray contentOf(const QString& path) {
    QByteArray bytes = os::readFile(path);
    if (bytes.endsWith(endOfFile))
        bytes.chop(1);
    return bytes;
}

/// Nothing for bytes that are not marked as Unicode and do not look like it. Two bytes of Big5 may happen to be a
/// letter in UTF-8, so unmarked UTF-8 must hold a character of three.
std::optional<QString> asUnicode(const QByteArray& bytes) {
    const auto marked = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    const bool hasWide = std::ranges::any_of(text, [](QChar character) { return character.unicode() >= 0x800; });
    return marked || (!decoder.hasError() && hasWide) ? std::optional(text) : std::nullopt;
}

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

void appendRow(Cursor& rows, const QStringList& cells) {
    if (std::ranges::all_of(cells, [](const QString& cell) { return cell.trimmed().isEmpty(); }))
        return;
    Row& row = rows.append();
    for (int index = 0; index < rows.columns().count(); ++index)
        row.setAt(index, parseCell(rows.columns().at(index), cells.value(index)));
}

[[noreturn]] void failAt(const QString& path, qsizetype line, const ValueError& error) {
    throw FileError("檔案內容有誤", path, QString("第 %1 行,").arg(line) + error.message());
}

class CsvScanner {
public:
    explicit CsvScanner(QString text) : text_(std::move(text)) {}

    bool atEnd() const { return position_ >= text_.size(); }
    qsizetype line() const { return line_; }

    QStringList readRecord() {
        QStringList cells;
        do
            cells << (take('"') ? readQuoted() : readPlain());
        while (take(','));
        take('\r');
        take('\n');
        ++line_;
        return cells;
    }

private:
    bool take(char character) {
        const bool found = !atEnd() && text_.at(position_) == character;
        position_ += found;
        return found;
    }

    QString readPlain() {
        const qsizetype start = position_;
        while (!atEnd() && !QStringView(u",\r\n").contains(text_.at(position_)))
            ++position_;
        return text_.mid(start, position_ - start);
    }

    QString readQuoted() {
        QString cell;
        while (true) {
            const qsizetype quote = text_.indexOf('"', position_);
            if (quote < 0)
                throw ValueError("引號沒有結束");
            cell += QStringView(text_).sliced(position_, quote - position_);
            position_ = quote + 1;
            if (!take('"'))
                break;
            cell += '"';
        }
        if (!readPlain().trimmed().isEmpty())
            throw ValueError("引號之後還有文字");
        line_ += cell.count('\n');
        return cell;
    }

    QString text_;
    qsizetype position_ = 0;
    qsizetype line_ = 1;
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

template <typename Text>
Cursor readLines(const QString& path, Text content, std::vector<Field> fields) {
    Cursor rows(std::move(fields));
    qsizetype number = 0;
    for (const Text& line : content.replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
        ++number;
        try {
            QStringList cells;
            int start = 0;
            for (const Field& field : rows.columns())
                cells << cellOf(line, std::exchange(start, start + widthInLine(field)), widthInLine(field));
            appendRow(rows, cells);
        } catch (const ValueError& error) {
            failAt(path, number, error);
        }
    }
    rows.goTop();
    return rows;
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

Cursor readCsv(const QString& path, std::vector<Field> fields) {
    const QByteArray bytes = contentOf(path);
    const auto unicode = asUnicode(bytes);
    CsvScanner scanner(unicode ? *unicode : big5::decodeLeniently(bytes));
    Cursor rows(std::move(fields));
    while (!scanner.atEnd()) {
        const qsizetype line = scanner.line();
        try {
            const QStringList cells = scanner.readRecord();
            if (line > 1)
                appendRow(rows, cells);
        } catch (const ValueError& error) {
            failAt(path, line, error);
        }
    }
    rows.goTop();
    return rows;
}

Cursor readFixedWidth(const QString& path, std::vector<Field> fields) {
    const QByteArray bytes = contentOf(path);
    if (const auto unicode = asUnicode(bytes))
        return readLines(path, *unicode, std::move(fields));
    return readLines(path, bytes, std::move(fields));
}

} // namespace nv
