#pragma once

#include "platform/store/field.h"

#include <QByteArray>

#include <memory>

namespace nv {

/// The beginning of a table file: 32 bytes, then 32 for each field.
struct DbfHeader {
    static constexpr int fixedLength = 32;
    static constexpr int changeDateAt = 1;
    static constexpr int recordCountAt = 4;
    static constexpr int lengthAt = 8;
    static constexpr int recordLengthAt = 10;
    static constexpr quint8 ourType = 0x30;

    /// Where a field lies in a record.
    struct Slot {
        char type;
        int offset;
        int length;
        int shortBit = -1; ///< Among the record's flags: the slot's last byte holds the length of its text.
        int nullBit = -1;
    };

    static bool isKnownType(quint8 type);
    /// Reads a whole header. Throws ValueError, saying what is wrong with it.
    static DbfHeader parse(QByteArrayView bytes);
    /// The header of a new table without records. Throws ValueError for fields that the format cannot hold.
    static QByteArray describe(const Columns& columns);

    bool hasMemos() const;
    qint64 offsetOf(qint64 recordNumber) const { return length + (recordNumber - 1) * recordLength; }

    quint8 type = ourType;
    qint64 recordCount = 0;
    int length = 0;
    int recordLength = 0;
    std::shared_ptr<const Columns> columns;
    std::vector<Slot> fieldSlots; ///< One for each of the columns.
    int flagsOffset = 0;
    int flagsLength = 0;
};

} // namespace nv
