#pragma once

#include "platform/report/packing.h"
#include "platform/report/pages.h"
#include "platform/report/row_setter.h"

#include <deque>

namespace nv::report {

/// The rows that the first pass of a report set, kept for the second in the order that they were set, so that it
/// neither reads nor sets them again. Past a few megabytes they go to a temporary file as they come, as the pages do.
class KeptRows {
public:
    /// `spill` in place of a temporary file in the system's folder for them.
    explicit KeptRows(qsizetype memory, Pages::Spill spill = {});

    /// Throws Error when the file cannot take it.
    void append(SetRow&& row);
    /// Takes the first of those left; there must be one. Throws Error when it cannot be read back.
    SetRow next();
    bool empty() const { return inMemory_.empty() && taken_ == written_; }

private:
    void write();
    /// Reads on until `size` more bytes are at hand; false at the end of the file.
    bool readAhead(qsizetype size);

    const qsizetype memory_;
    const Pages::Spill spill_;
    std::deque<SetRow> inMemory_;
    qsizetype inMemorySize_ = 0;
    std::unique_ptr<QIODevice> file_;
    Packer packer_;      ///< Of one row.
    QByteArray waiting_; ///< Packed rows not yet written, each after its length.
    qint64 written_ = 0; ///< Rows that went to the file, and of those, the rows taken back.
    qint64 taken_ = 0;
    bool reading_ = false;
    QByteArray read_; ///< Bytes read from the file and not yet taken, from `readAt_` on.
    qsizetype readAt_ = 0;
};

} // namespace nv::report
