#include "platform/dbf/dbf_header.h"

#include "platform/values/big5.h"
#include "platform/values/error.h"

#include <QtEndian>

namespace nv {
namespace {

constexpr int descriptorLength = 32;
constexpr int nameLength = 10;
constexpr int typeAt = 11;
constexpr int offsetAt = 12;
constexpr int widthAt = 16;
constexpr int decimalsAt = 17;
constexpr int fieldFlagsAt = 18;
constexpr quint8 mayBeNull = 0x02;
constexpr char endOfFields = 0x0D;
constexpr int tableFlagsAt = 28;
constexpr char hasMemoFile = 0x02;
constexpr int codePageAt = 29;
constexpr char codePage950 = 0x78;
constexpr int databaseLinkLength = 263; // Empty in a table that belongs to no database.
constexpr int widestText = 254;
constexpr int mostFields = 255;

quint8 byteAt(QByteArrayView bytes, int index) {
    return static_cast<quint8>(bytes[index]);
}

QString nameIn(QByteArrayView descriptor) {
    const QByteArrayView name = descriptor.first(nameLength + 1);
    return big5::decodeLeniently(name.first(std::ranges::find(name, '\0') - name.begin())).trimmed();
}

/// Nothing for the kinds that hold pictures and other bytes: they are passed over.
std::optional<Field> fieldOf(const QString& name, char type, int length, int decimals) {
    const auto ofLength = [&](int expected, FieldType kind, int width = 0) {
        if (length != expected)
            throw ValueError(QString("欄位 %1 的長度不正確").arg(name));
        return Field{name, kind, width};
    };
    switch (type) {
    case 'C':
    case 'V':
        return Field{name, FieldType::Character, length};
    case 'N':
    case 'F':
        return Field{name, FieldType::Numeric, length, std::min(decimals, length - 1)};
    case 'I':
        return ofLength(4, FieldType::Integer);
    case 'Y':
        return ofLength(8, FieldType::Numeric);
    case 'B':
        return length == 8 ? std::optional(Field{name, FieldType::Numeric}) : std::nullopt;
    case 'D':
        return ofLength(8, FieldType::Date);
    case 'T':
        return ofLength(8, FieldType::Character, 19);
    case 'L':
        return ofLength(1, FieldType::Logical);
    case 'M':
        return ofLength(length == 4 ? 4 : 10, FieldType::Memo);
    case '0':
    case 'G':
    case 'P':
    case 'Q':
    case 'W':
        return std::nullopt;
    default:
        throw ValueError(QString("欄位 %1 的型態不明").arg(name));
    }
}

std::pair<char, int> typeAndLengthOf(const Field& field) {
    switch (field.type) {
    case FieldType::Character:
        // Text of no stated width, or wider than a field can be, goes to the memo file.
        return field.width > 0 && field.width <= widestText ? std::pair('C', field.width) : std::pair('M', 4);
    case FieldType::Numeric:
        return {'N', field.width > 0 ? field.width : 20};
    case FieldType::Integer:
        return {'I', 4};
    case FieldType::Date:
        return {'D', 8};
    case FieldType::Logical:
        return {'L', 1};
    case FieldType::Memo:
        break;
    }
    return {'M', 4};
}

} // namespace

bool DbfHeader::isKnownType(quint8 type) {
    constexpr quint8 known[] = {0x02, 0x03, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};
    return std::ranges::count(known, type) > 0;
}

DbfHeader DbfHeader::parse(QByteArrayView bytes) {
    if (bytes.size() <= fixedLength || !isKnownType(byteAt(bytes, 0)))
        throw ValueError("不是 DBF 資料表");
    DbfHeader header{.type = byteAt(bytes, 0),
                     .recordCount = qFromLittleEndian<quint32>(bytes.data() + recordCountAt),
                     .length = qFromLittleEndian<quint16>(bytes.data() + lengthAt),
                     .recordLength = qFromLittleEndian<quint16>(bytes.data() + recordLengthAt)};
    if (header.length > bytes.size())
        throw ValueError("檔頭不完整");

    std::vector<Field> fields;
    int offset = 1; // After the deletion mark.
    int bits = 0;
    for (int at = fixedLength; at + descriptorLength <= header.length && bytes[at] != endOfFields;
         at += descriptorLength) {
        const QByteArrayView descriptor = bytes.sliced(at, descriptorLength);
        const QString name = nameIn(descriptor);
        const int decimals = byteAt(descriptor, decimalsAt);
        Slot slot{descriptor[typeAt], offset, byteAt(descriptor, widthAt)};
        if (slot.type == 'C')
            slot.length += decimals * 256;
        if (name.isEmpty() || slot.length == 0)
            throw ValueError("欄位定義不正確");
        if (slot.type == 'V' || slot.type == 'Q')
            slot.shortBit = bits++;
        if (slot.type == '0')
            std::tie(header.flagsOffset, header.flagsLength) = std::pair(offset, slot.length);
        else if (byteAt(descriptor, fieldFlagsAt) & mayBeNull)
            slot.nullBit = bits++;
        if (const auto field = fieldOf(name, slot.type, slot.length, decimals)) {
            fields.push_back(*field);
            header.fieldSlots.push_back(slot);
        }
        offset += slot.length;
    }
    if (fields.empty() || offset != header.recordLength)
        throw ValueError("記錄長度與欄位不符");
    header.columns = std::make_shared<const Columns>(std::move(fields));
    return header;
}

QByteArray DbfHeader::describe(const Columns& columns) {
    if (columns.count() == 0 || columns.count() > mostFields)
        throw ValueError(QString("DBF 資料表須有 1 至 %1 個欄位").arg(mostFields));
    QByteArray bytes(fixedLength, '\0');
    int offset = 1;
    for (const Field& field : columns) {
        const QByteArray name = big5::encode(field.name.toUpper());
        if (name.size() > nameLength)
            throw ValueError(QString("欄位名稱 %1 超過 %2 個字元").arg(field.name).arg(nameLength));
        const auto [type, length] = typeAndLengthOf(field);
        QByteArray descriptor = name.leftJustified(descriptorLength, '\0');
        descriptor[typeAt] = type;
        qToLittleEndian<quint32>(offset, descriptor.data() + offsetAt);
        descriptor[widthAt] = static_cast<char>(length);
        descriptor[decimalsAt] = static_cast<char>(type != 'N' ? 0 : field.width > 0 ? field.decimals : 4);
        bytes += descriptor;
        if (type == 'M')
            bytes[tableFlagsAt] = hasMemoFile;
        offset += length;
    }
    bytes += endOfFields + QByteArray(databaseLinkLength, '\0');
    bytes[0] = ourType;
    bytes[codePageAt] = codePage950;
    qToLittleEndian<quint16>(bytes.size(), bytes.data() + lengthAt);
    qToLittleEndian<quint16>(offset, bytes.data() + recordLengthAt);
    return bytes;
}

bool DbfHeader::hasMemos() const {
    return std::ranges::any_of(fieldSlots, [](const Slot& slot) { return slot.type == 'M'; });
}

} // namespace nv
