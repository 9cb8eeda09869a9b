#include "platform/dbf/dbf_record.h"

#include "platform/dbf/memo_file.h"
#include "platform/values/big5.h"

#include <QDateTime>
#include <QtEndian>

#include <array>
#include <charconv>
#include <cmath>

namespace nv {
namespace {

constexpr char deletedMark = '*';
constexpr int currencyUnits = 10000;
constexpr int millisecondsInDay = 86'400'000;

bool isFiller(char byte) {
    return byte == ' ' || byte == '\0';
}

QByteArrayView withoutFiller(QByteArrayView bytes) {
    while (!bytes.isEmpty() && isFiller(bytes.back()))
        bytes.chop(1);
    return bytes;
}

QString plainText(QByteArrayView bytes) {
    return QString::fromLatin1(withoutFiller(bytes)).trimmed();
}

template <typename Number>
QByteArray littleEndian(Number number) {
    QByteArray bytes(sizeof number, '\0');
    qToLittleEndian(number, bytes.data());
    return bytes;
}

template <typename Read>
Read required(const std::optional<Read>& value) {
    if (!value)
        throw ValueError("內容不正確");
    return *value;
}

std::optional<Decimal> finite(double number) {
    return std::isfinite(number) ? std::optional(Decimal::fromDouble(number)) : std::nullopt;
}

std::optional<Decimal> numberIn(const QString& text) {
    // Stars are what a number too wide for its field was left as.
    if (text.count('*') + text.count('.') == text.size())
        return Decimal();
    if (const auto exact = Decimal::parse(text))
        return exact;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber ? finite(number) : std::nullopt;
}

std::optional<Date> dateIn(const QString& text) {
    const Date date = Date::fromIso(text);
    return date.isEmpty() && text.count('0') != text.size() ? std::nullopt : std::optional(date);
}

std::optional<QString> momentIn(QByteArrayView bytes) {
    const qint32 day = qFromLittleEndian<qint32>(bytes.data());
    const qint32 milliseconds = qFromLittleEndian<qint32>(bytes.data() + 4);
    if (day == 0 || withoutFiller(bytes).isEmpty())
        return QString();
    const QDate date = QDate::fromJulianDay(day);
    if (date.year() < 1 || date.year() > 9999 || milliseconds < 0 || milliseconds >= millisecondsInDay)
        return std::nullopt;
    // Some writers fall a millisecond short of the second they mean.
    const QTime time = QTime::fromMSecsSinceStartOfDay(std::min(milliseconds + 1, millisecondsInDay - 1));
    return date.toString(Qt::ISODate) + ' ' + time.toString("HH:mm:ss");
}

std::optional<bool> truthIn(char letter) {
    if (std::string_view("TtYy").find(letter) != std::string_view::npos)
        return true;
    if (isFiller(letter) || std::string_view("FfNn?").find(letter) != std::string_view::npos)
        return false;
    return std::nullopt;
}

std::optional<quint32> blockIn(QByteArrayView bytes) {
    if (bytes.size() == 4)
        return bytes == "    " ? 0 : qFromLittleEndian<quint32>(bytes.data());
    const QString digits = plainText(bytes);
    bool isNumber = false;
    const quint32 block = digits.toUInt(&isNumber);
    return isNumber || digits.isEmpty() ? std::optional(block) : std::nullopt;
}

/// Text as a CSV file's cell is read: a NUL inside it, which the files would keep and the server cut, or another
/// control byte is refused rather than stored. NULs that fill a field after its text are no part of it.
QString readable(QString text) {
    if (holdsControlCharacter(text))
        throw ValueError("有無法辨識的字元");
    return text;
}

Value decode(char type, QByteArrayView bytes, MemoFile* memos) {
    switch (type) {
    case 'N':
    case 'F':
        return required(numberIn(plainText(bytes)));
    case 'I':
        return qFromLittleEndian<qint32>(bytes.data());
    case 'Y':
        return Decimal(qFromLittleEndian<qint64>(bytes.data())).dividedBy(currencyUnits, 4);
    case 'B':
        return required(finite(qFromLittleEndian<double>(bytes.data())));
    case 'D':
        return required(dateIn(plainText(bytes)));
    case 'T':
        return required(momentIn(bytes));
    case 'L':
        return required(truthIn(bytes[0]));
    case 'M': {
        const quint32 block = required(blockIn(bytes));
        if (block == 0)
            return QString();
        QByteArray memo = memos->read(block);
        // NULs after a memo's text fill its block, as they fill a field: they are no part of it.
        while (memo.endsWith('\0'))
            memo.chop(1);
        return readable(big5::decodeLeniently(memo));
    }
    default:
        return readable(big5::trimmedRight(big5::decodeLeniently(withoutFiller(bytes))));
    }
}

QByteArray encodeMoment(const Value& value) {
    if (value.isEmpty())
        return QByteArray(8, '\0');
    const QString clock = value.text().mid(11);
    const QTime time = clock.isEmpty() ? QTime(0, 0) : QTime::fromString(clock, Qt::ISODate);
    if (value.date().isEmpty() || !time.isValid())
        throw ValueError(QString("「%1」不是日期與時間").arg(value.text()));
    return littleEndian<qint32>(value.date().toQDate().toJulianDay()) +
           littleEndian<qint32>(time.msecsSinceStartOfDay());
}

QByteArray encodeMemo(const QString& text, int length, MemoFile* memos) {
    const quint32 block = text.isEmpty() ? 0 : memos->add(big5::encode(text));
    if (length == 4)
        return littleEndian(block);
    return (block == 0 ? QByteArray() : QByteArray::number(block)).rightJustified(length);
}

/// A record's fields are written into its bytes in place, each filling its slot: a table file of a million customers
/// has a hundred million of them.
void writeText(char* at, int length, const Value& value) {
    const QString* held = value.heldText();
    const QString made = held ? QString() : value.text();
    // Cut to the slot as the field fits it; the blanks that a cut leaves last are the padding's own.
    const int written = big5::encodeInto(held ? *held : made, at, length);
    std::fill(at + written, at + length, ' ');
}

void writeNumber(char* at, Decimal number, const Field& field) {
    // Room for 38 digits, a sign, a point and the most decimals that a field can have.
    std::array<char, 300> text{};
    const char* end = number.toChars(text.begin(), text.end(), field.decimals).ptr;
    // 0.00 in a field with room for the decimals alone is written without its first digit.
    const int kept = std::min(static_cast<int>(end - text.data()), field.width);
    std::fill_n(at, field.width - kept, ' ');
    std::copy(end - kept, end, at + field.width - kept);
}

void writeDate(char* at, int length, Date date) {
    std::fill_n(at, length, ' ');
    if (date.isEmpty())
        return;
    int year = 0, month = 0, day = 0;
    date.toQDate().getDate(&year, &month, &day);
    // The leading 1 keeps the zeros of an early year.
    std::array<char, 12> digits{};
    const char* end = std::to_chars(digits.begin(), digits.end(), 100'000'000 + year * 10'000 + month * 100 + day).ptr;
    const char* first = digits.data() + 1;
    std::copy(first, std::min(end, first + length), at);
}

/// Bytes of their own length, which is the slot's.
void copyInto(char* at, int length, QByteArrayView bytes) {
    std::fill(std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), length), at), at + length, '\0');
}

/// Writes the value into the slot's bytes at `at`, as the field holds it.
void encodeInto(char* at, const DbfHeader::Slot& slot, const Field& field, const Value& given, MemoFile* memos) {
    if (slot.type == 'C' || slot.type == 'V')
        return writeText(at, slot.length, given);
    const Value value = field.fitted(given);
    switch (slot.type) {
    case 'N':
    case 'F':
        return writeNumber(at, value.number(), field);
    case 'I':
        return copyInto(at, slot.length, littleEndian<qint32>(value.integer()));
    case 'Y':
        return copyInto(at, slot.length, littleEndian<qint64>((value.number() * currencyUnits).rounded(0).toInteger()));
    case 'B':
        return copyInto(at, slot.length, littleEndian(value.number().toDouble()));
    case 'D':
        return writeDate(at, slot.length, value.date());
    case 'T':
        return copyInto(at, slot.length, encodeMoment(value));
    case 'L':
        return copyInto(at, slot.length, value.flag() ? "T" : "F");
    case 'M':
        return copyInto(at, slot.length, encodeMemo(value.text(), slot.length, memos));
    default:
        return writeText(at, slot.length, value);
    }
}

[[noreturn]] void failIn(const Field& field, const ValueError& error) {
    throw ValueError(QString("欄位 %1: %2").arg(field.name, error.message()));
}

} // namespace

DbfRecord::DbfRecord(const DbfHeader& header, MemoFile* memos, QByteArray bytes)
    : header_(header), memos_(memos), bytes_(std::move(bytes)) {
    if (bytes_.size() != header.recordLength)
        throw ValueError("記錄不完整");
    if (!isDeleted() && !isFiller(bytes_[0]))
        throw ValueError("記錄的開頭不正確");
}

DbfRecord DbfRecord::blank(const DbfHeader& header, MemoFile* memos) {
    // Zeros are the empty value of the flags and of the fields that are passed over.
    DbfRecord record(header, memos, QByteArray(" ").leftJustified(header.recordLength, '\0'));
    for (int index = 0; index < header.columns->count(); ++index)
        record.set(index, header.columns->at(index).emptyValue());
    return record;
}

bool DbfRecord::isDeleted() const {
    return bytes_[0] == deletedMark;
}

void DbfRecord::markDeleted() {
    bytes_[0] = deletedMark;
}

Value DbfRecord::at(int index) const {
    const DbfHeader::Slot& slot = header_.fieldSlots[index];
    const Field& field = header_.columns->at(index);
    if (flag(slot.nullBit))
        return field.emptyValue();
    QByteArrayView bytes = QByteArrayView(bytes_).sliced(slot.offset, slot.length);
    if (flag(slot.shortBit))
        bytes.truncate(std::min<int>(static_cast<quint8>(bytes.back()), slot.length - 1));
    try {
        return decode(slot.type, bytes, memos_);
    } catch (const ValueError& error) {
        failIn(field, error);
    }
}

void DbfRecord::set(int index, const Value& value) {
    const DbfHeader::Slot& slot = header_.fieldSlots[index];
    const Field& field = header_.columns->at(index);
    try {
        encodeInto(bytes_.data() + slot.offset, slot, field, value, memos_);
    } catch (const ValueError& error) {
        failIn(field, error);
    }
    clearFlag(slot.nullBit);
    clearFlag(slot.shortBit);
}

bool DbfRecord::flag(int bit) const {
    return bit >= 0 && bit / 8 < header_.flagsLength && (bytes_[header_.flagsOffset + bit / 8] >> bit % 8 & 1);
}

void DbfRecord::clearFlag(int bit) {
    if (flag(bit))
        bytes_[header_.flagsOffset + bit / 8] ^= static_cast<char>(1 << bit % 8);
}

} // namespace nv
