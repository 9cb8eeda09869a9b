/*
 * Turns rows into CSV text, with a line of headings first, and encodes it. toCsv builds the whole
 * text in memory before it picks an encoding, and writeCsv gets the finished bytes before it calls
 * os::replaceFile, so a conversion that throws leaves the file untouched.
 */
#include "platform/os/replace_file.h"
#include "platform/text/text_table.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

QString quoted(QString text) {
    return '"' + text.replace('"', "\"\"") + '"';
}

bool looksLikeFormula(const QString& text) {
    // Blanks in front do not hide a formula: "  =A1" is caught as well.
    const QStringView visible = QStringView(text).trimmed();
    return !visible.isEmpty() && QStringView(u"=+-@").contains(visible.front());
}

QString cellOf(const Field& field, const Value& value, CsvUse use) {
    // The apostrophe goes in before the quoting and so ends up inside the quotes: =A1 is written
    // as "'=A1".
    if (value.kind() == Value::Kind::Text)
        return quoted(use == CsvUse::Spreadsheet && looksLikeFormula(value.text()) ? '\'' + value.text()
                                                                                   : value.text());
    if (value.kind() == Value::Kind::Logical)
        return value.flag() ? "T" : "F";
    return field.type == FieldType::Numeric && field.width > 0 ? value.number().toString(field.decimals) : value.text();
}

/// A name is quoted only when it has to be: that of a worked-out column may be any text.
QString headingOf(const Field& field, CsvUse use) {
    const auto isPlain = [](QChar character) { return character.isLetterOrNumber() || character == '_'; };
    // Letters of any script count as plain. Other names pass through cellOf and get the same
    // quoting and apostrophe as text cells.
    return std::ranges::all_of(field.name, isPlain) ? field.name : cellOf(field, field.name, use);
}

} // namespace

QByteArray toCsv(const RowList& rows, CsvUse use) {
    const Columns& columns = rows.columns();
    QStringList cells;
    for (const Field& field : columns)
        cells << headingOf(field, use);
    QString text = cells.join(',') + "\r\n";
    for (int position = 0; position < rows.count(); ++position) {
        const Row& row = rows.at(position);
        // The list still has one entry for each column from the headings, so each row overwrites
        // it in place.
        for (int index = 0; index < columns.count(); ++index)
            cells[index] = cellOf(columns.at(index), row.at(index), use);
        text += cells.join(',') + "\r\n";
    }
    const auto inUtf8 = [&] { return (QChar(QChar::ByteOrderMark) + text).toUtf8(); };
    // encode throws at the first character without a code, and the whole text is then encoded
    // anew, so the two encodings never mix in one result.
    try {
        return use == CsvUse::Archive ? inUtf8() : big5::encode(text);
    } catch (const ValueError&) {
        return inUtf8();
    }
}

void writeCsv(const QString& path, const RowList& rows, CsvUse use) {
    os::replaceFile(path, toCsv(rows, use));
}

} // namespace nv
