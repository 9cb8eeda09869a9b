/*
 * A queue of set rows that begins in memory and goes over to a file when its allowance is full.
 * The rows in memory are thus the oldest, and `next` gives them out before it turns to the file.
 * Packed rows gather in `waiting_` and are written by the block, then come back through `read_`.
 * Writing and reading share one file position, so every `append` must come before the first row is
 * taken from the file.
 */
#include "platform/report/kept_rows.h"

#include "platform/report/packing.h"
#include "platform/values/error.h"

namespace nv::report {
namespace {

/// The file is written and read a block of about this size at a time.
constexpr qsizetype blockSize = 1 << 20;

qsizetype sizeOf(const SetRow& row) {
    return qsizetype(sizeof(SetRow)) + sizeOf(row.cells);
}

// `unpacked` takes the fields in this same order and with these same types, so the two must be
// changed together.
void pack(Packer& packer, const SetRow& row) {
    // The plan and the group that the context names are the layout's own, which outlives the file.
    packer.put(row.plan);
    packer.put(row.context);
    packer.put(row.height);
    packer.put(qint32(row.lines));
    packer.put(row.lineHeight);
    packer.put(quint8(row.dependsOnPage));
    packer.put(quint32(row.cells.size()));
    for (const Cell& cell : row.cells)
        packer.put(cell);
}

std::optional<SetRow> unpacked(Unpacker& unpacker) {
    SetRow row;
    row.plan = unpacker.take<const RowPlan*>();
    row.context = unpacker.take<Context>();
    row.height = unpacker.take<double>();
    row.lines = unpacker.take<qint32>();
    row.lineHeight = unpacker.take<double>();
    row.dependsOnPage = unpacker.take<quint8>() != 0;
    const auto cells = unpacker.take<quint32>();
    row.cells.reserve(cells);
    for (quint32 cell = 0; cell < cells && unpacker.isOk(); ++cell)
        row.cells.push_back(unpacker.cell());
    if (!unpacker.isOk() || !row.plan)
        return std::nullopt;
    return row;
}

} // namespace

KeptRows::KeptRows(qsizetype memory, Pages::Spill spill) : memory_(memory), spill_(std::move(spill)) {}

void KeptRows::append(SetRow&& row) {
    const qsizetype size = sizeOf(row);
    // Once there is a file, every later row goes there, even a small one that would still fit in
    // memory; otherwise it would overtake those already in the file.
    if (!file_ && inMemorySize_ + size <= memory_) {
        inMemorySize_ += size;
        inMemory_.push_back(std::move(row));
        return;
    }
    if (!file_)
        file_ = spill_ ? spill_() : temporaryReportFile("rows");
    packer_.clear();
    pack(packer_, row);
    const auto length = qint32(packer_.size());
    waiting_.append(reinterpret_cast<const char*>(&length), sizeof length);
    waiting_.append(packer_.bytes());
    ++written_;
    if (waiting_.size() >= blockSize)
        write();
}

void KeptRows::write() {
    // The file object buffers what it is given, so a full disk may show only at the flush. Devices
    // that are not files have no such step.
    auto* onDisk = qobject_cast<QFileDevice*>(file_.get());
    if (file_->write(waiting_) != waiting_.size() || (onDisk && !onDisk->flush()))
        throw Error("報表暫存檔寫入失敗,磁碟空間可能不足,無法列印");
    waiting_.resize(0);
}

bool KeptRows::readAhead(qsizetype size) {
    // Bytes already taken are dropped before more are added, so the buffer does not grow with the
    // file.
    while (read_.size() - readAt_ < size) {
        read_.remove(0, readAt_);
        readAt_ = 0;
        const QByteArray more = file_->read(std::max(blockSize, size - read_.size()));
        if (more.isEmpty())
            return false;
        read_.append(more);
    }
    return true;
}

SetRow KeptRows::next() {
    if (!inMemory_.empty()) {
        SetRow row = std::move(inMemory_.front());
        inMemory_.pop_front();
        return row;
    }
    if (taken_ == written_)
        throw std::out_of_range("no row kept");
    // Done once, at the first row from the file: the last part block is still in `waiting_` and
    // must be written before going back to the start.
    if (!std::exchange(reading_, true)) {
        if (!waiting_.isEmpty())
            write();
        if (!file_->seek(0))
            throw Error("報表暫存檔讀取失敗:" + file_->errorString());
    }
    qint32 length = 0;
    std::optional<SetRow> row;
    if (readAhead(sizeof length)) {
        std::memcpy(&length, read_.constData() + readAt_, sizeof length);
        readAt_ += sizeof length;
        if (length > 0 && readAhead(length)) {
            Unpacker unpacker(read_.constData() + readAt_, length);
            row = unpacked(unpacker);
            readAt_ += length;
            // A row must use up exactly its length; bytes left over mean that the file is damaged.
            if (!unpacker.atEnd())
                row.reset();
        }
    }
    if (!row)
        throw Error("報表暫存檔讀取失敗:" + file_->errorString());
    ++taken_;
    return std::move(*row);
}

} // namespace nv::report
