/*
 * Turns cells into bytes and back for the temporary file of a long report. The pieces carry no
 * names, so Unpacker must take the same types in the same order as Packer put them; a change to
 * one put() needs the same change in its reader.
 */
#include "platform/report/packing.h"

#include "platform/values/error.h"

#include <QDir>
#include <QTemporaryFile>

namespace nv::report {

void Packer::put(const QString& text) {
    put(qint32(text.size()));
    append(text.constData(), text.size() * qsizetype(sizeof(char16_t)));
}

void Packer::put(const Value& value) {
    put(quint8(value.kind()));
    switch (value.kind()) {
    case Value::Kind::Text:
        put(value.text());
        break;
    // Numbers and dates as they are held: the file is read back by this program alone.
    case Value::Kind::Number:
        put(value.number());
        break;
    case Value::Kind::Date:
        put(value.date());
        break;
    case Value::Kind::Logical:
        put(quint8(value.flag()));
        break;
    }
}

void Packer::put(const Cell& cell) {
    for (const double side : {cell.box.x(), cell.box.y(), cell.box.width(), cell.box.height()})
        put(side);
    put(qint32(cell.style));
    put(qint32(cell.picture));
    put(cell.text);
    put(cell.unbroken);
    put(cell.value);
}

QString Unpacker::text() {
    const auto length = take<qint32>();
    // A length beyond the bytes left makes has() mark the reader not ok, before any memory is
    // taken for the text.
    if (length < 0 || !has(length * qsizetype(sizeof(char16_t))))
        return {};
    QString text(reinterpret_cast<const QChar*>(at_), length);
    at_ += length * qsizetype(sizeof(char16_t));
    return text;
}

Value Unpacker::value() {
    switch (Value::Kind(take<quint8>())) {
    case Value::Kind::Text:
        return text();
    case Value::Kind::Number:
        return take<Decimal>();
    case Value::Kind::Date:
        return take<Date>();
    case Value::Kind::Logical:
        return take<quint8>() != 0;
    }
    // After a byte that names no kind, the length of what follows is unknown, so has() refuses
    // every further take().
    ok_ = false;
    return {};
}

Cell Unpacker::cell() {
    Cell cell;
    const auto x = take<double>();
    const auto y = take<double>();
    const auto width = take<double>();
    cell.box = {x, y, width, take<double>()};
    cell.style = take<qint32>();
    cell.picture = take<qint32>();
    cell.text = text();
    cell.unbroken = text();
    cell.value = value();
    return cell;
}

// An estimate: two bytes for each character of the two texts, but nothing for what cell.value may
// hold outside the cell.
qsizetype sizeOf(const std::vector<Cell>& cells) {
    qsizetype size = qsizetype(cells.size() * sizeof(Cell));
    for (const Cell& cell : cells)
        size += (cell.text.size() + cell.unbroken.size()) * qsizetype(sizeof(QChar));
    return size;
}

// The device owns the file: destroying it closes the file and removes it from the disk.
std::unique_ptr<QIODevice> temporaryReportFile(const QString& kind) {
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/norvane-" + kind + "-XXXXXX");
    if (!file->open())
        throw Error("報表暫存檔無法建立,無法列印:" + file->errorString());
    return file;
}

} // namespace nv::report
