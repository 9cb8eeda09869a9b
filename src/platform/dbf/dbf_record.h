#pragma once

#include "platform/dbf/dbf_header.h"

namespace nv {

class MemoFile;

/// The bytes of one record. A value that cannot be read or stored throws ValueError, which names its field.
class DbfRecord {
public:
    /// `memos` is null only for a table without memo fields.
    DbfRecord(const DbfHeader& header, MemoFile* memos, QByteArray bytes);
    static DbfRecord blank(const DbfHeader& header, MemoFile* memos);

    bool isDeleted() const;
    void markDeleted();
    Value at(int index) const;
    void set(int index, const Value& value);
    const QByteArray& bytes() const { return bytes_; }

private:
    bool flag(int bit) const;
    void clearFlag(int bit);

    const DbfHeader& header_;
    MemoFile* memos_;
    QByteArray bytes_;
};

} // namespace nv
