#include "platform/dbf/dbf.h"

#include "platform/dbf/dbf_record.h"
#include "platform/dbf/memo_file.h"
#include "platform/os/file_lock.h"
#include "platform/os/replace_file.h"
#include "platform/store/chunked_rows.h"

#include <QScopeGuard>
#include <QtEndian>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace nv {
namespace {

using Access = BinaryFile::Access;

constexpr char endOfFile = 0x1A;
constexpr int longestHeader = 0xFFFF;
constexpr std::chrono::seconds lockPatience{10};
// Programs that share such tables lock their records and headers at positions in this range, beyond the data.
constexpr os::ByteRange lockRange{0x4000'0000, 0x4000'0000};

/// Runs `work`, and reports a value that is wrong as a failure of the file, at its record when there is one.
template <typename Work>
auto reporting(const char* failure, const QString& path, qint64 record, Work work) {
    try {
        return work();
    } catch (const ValueError& error) {
        throw FileError(failure, path, (record > 0 ? QString("第 %1 筆,").arg(record) : QString()) + error.message());
    }
}

constexpr auto damaged = "資料表已損毀";
constexpr auto unwritable = "無法寫入資料表";

void writeCount(BinaryFile& file, qint64 count) {
    const QDate today = QDate::currentDate();
    QByteArray bytes(7, '\0');
    bytes[0] = static_cast<char>(today.year() - 1900);
    bytes[1] = static_cast<char>(today.month());
    bytes[2] = static_cast<char>(today.day());
    qToLittleEndian<quint32>(count, bytes.data() + DbfHeader::recordCountAt - DbfHeader::changeDateAt);
    file.write(DbfHeader::changeDateAt, bytes);
}

} // namespace

/// An existing table and its memo file, open.
class DbfFile {
public:
    DbfFile(const QString& path, Access access) : path(path), file(path, access) {
        reporting(damaged, path, 0, [&] {
            header = DbfHeader::parse(file.read(0, longestHeader));
            if (header.offsetOf(header.recordCount + 1) > file.size())
                throw ValueError("檔案比檔頭所記的短");
            if (header.hasMemos())
                memos = std::make_unique<MemoFile>(memoPath(), access);
        });
    }

    DbfRecord record(qint64 number) {
        return {header, memos.get(), file.read(header.offsetOf(number), header.recordLength)};
    }

    /// The first row that is not deleted after the record `last`, which becomes its number.
    std::optional<Row> rowAfter(qint64& last) {
        std::optional<Row> row;
        while (!row && last < header.recordCount) {
            ++last;
            row = reporting(damaged, path, last, [&] { return rowAt(last); });
        }
        return row;
    }

    Cursor allRows() {
        std::vector<Row> rows;
        qint64 last = 0;
        while (auto row = rowAfter(last))
            rows.push_back(std::move(*row));
        return Cursor(header.columns, std::move(rows));
    }

    void store(qint64 number, const QByteArray& bytes) {
        if (memos)
            memos->finish();
        file.write(header.offsetOf(number), bytes);
        file.sync();
    }

    const QString path;
    BinaryFile file;
    DbfHeader header;
    std::unique_ptr<MemoFile> memos;

private:
    QString memoPath() const {
        const bool isOlder = header.type == 0x83 || header.type == 0x8B || header.type == 0xCB;
        return MemoFile::pathBeside(path, isOlder ? "dbt" : "fpt");
    }

    std::optional<Row> rowAt(qint64 number) {
        const DbfRecord stored = record(number);
        if (stored.isDeleted())
            return std::nullopt;
        Values values;
        values.reserve(header.fieldSlots.size());
        for (int index = 0; index < header.columns->count(); ++index)
            values.push_back(stored.at(index));
        return Row(header.columns, std::move(values), number);
    }
};

DbfReader::DbfReader(const QString& path) : file_(std::make_unique<DbfFile>(path, Access::Read)) {}

DbfReader::~DbfReader() = default;

const Columns& DbfReader::columns() const {
    return *file_->header.columns;
}

qint64 DbfReader::recordCount() const {
    return file_->header.recordCount;
}

std::optional<Row> DbfReader::next() {
    return file_->rowAfter(lastRead_);
}

Cursor readDbf(const QString& path) {
    return DbfFile(path, Access::Read).allRows();
}

void writeDbf(const QString& path, const RowList& rows) {
    os::Replacement replacement;
    writeDbf(replacement, path, rows);
    replacement.commit();
}

namespace {

/// Rows handed from the thread that reads them to the one that writes their records, a batch at a time, and handed
/// back once written, so that the reader, which made them, frees them too: freed by the writer, the memory of each
/// value goes back to the reader's heap under its lock, and the reader's own allocations wait for it. It holds two
/// batches at most, so that a file of a million rows takes no more memory than one of a thousand.
class Batches {
public:
    /// False once the writer has failed: the reader stops. Frees the batches written meanwhile.
    bool push(std::vector<Row> batch) {
        std::deque<std::vector<Row>> freed;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queued_.size() < 2 || failed_; });
        freed.swap(written_);
        if (failed_)
            return false;
        queued_.push_back(std::move(batch));
        changed_.notify_all();
        lock.unlock();
        return true;
    }

    /// Nothing once every batch has been taken and the reader has ended.
    std::optional<std::vector<Row>> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !queued_.empty() || ended_; });
        if (queued_.empty())
            return std::nullopt;
        std::vector<Row> batch = std::move(queued_.front());
        queued_.pop_front();
        changed_.notify_all();
        return batch;
    }

    /// Gives a batch back to the reader.
    void written(std::vector<Row> batch) {
        const std::scoped_lock lock(mutex_);
        written_.push_back(std::move(batch));
    }

    void end() {
        const std::scoped_lock lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    void fail() {
        const std::scoped_lock lock(mutex_);
        failed_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<Row>> queued_;
    std::deque<std::vector<Row>> written_;
    bool ended_ = false;
    bool failed_ = false;
};

} // namespace

void writeDbf(os::Replacement& replacement, const QString& path, const RowList& rows) {
    const QByteArray beginning = reporting(unwritable, path, 0, [&] { return DbfHeader::describe(rows.columns()); });
    const DbfHeader header = DbfHeader::parse(beginning);
    std::unique_ptr<MemoFile> memos;
    if (header.hasMemos())
        memos = std::make_unique<MemoFile>(replacement.aside(MemoFile::pathBeside(path)), Access::Create);
    BinaryFile file(replacement.aside(path), Access::Create);
    file.write(0, beginning);

    // The records are made and written on a thread of their own while the next rows are read from the store: at a
    // million rows of a hundred fields each, the reading and the writing take about as long.
    Batches batches;
    std::exception_ptr failure;
    std::jthread writer([&] {
        try {
            DbfRecord record = DbfRecord::blank(header, memos.get());
            // Records go to the file a few hundred kilobytes at a time, not one write each.
            constexpr qsizetype pieceBytes = 256 * 1024;
            QByteArray piece;
            piece.reserve(pieceBytes + header.recordLength + 1);
            qint64 number = 0;
            qint64 pieceStart = 1;
            while (auto batch = batches.pop()) {
                for (const Row& row : *batch) {
                    ++number;
                    reporting(unwritable, path, number, [&] {
                        for (int index = 0; index < header.columns->count(); ++index)
                            record.set(index, row.at(index));
                    });
                    piece += record.bytes();
                    if (piece.size() >= pieceBytes) {
                        file.write(header.offsetOf(pieceStart), piece);
                        file.written(header.offsetOf(number + 1));
                        piece.resize(0);
                        pieceStart = number + 1;
                    }
                }
                batches.written(std::move(*batch));
            }
            file.write(header.offsetOf(pieceStart), piece + QByteArray(1, endOfFile));
            writeCount(file, number);
            file.sync();
            if (memos)
                memos->finish();
        } catch (...) {
            failure = std::current_exception();
            batches.fail();
        }
    });
    {
        // However the reading ends, the writer ends with it.
        const auto ended = qScopeGuard([&] { batches.end(); });
        // A batch a chunk, which a list read in chunks hands over without keeping it.
        constexpr int batchRows = ChunkedRows::chunkRows;
        for (int first = 0; first < rows.count(); first += batchRows)
            if (!batches.push(rows.copies(first, std::min(batchRows, rows.count() - first))))
                break;
    }
    writer.join();
    if (failure)
        std::rethrow_exception(failure);
}

struct DbfTable::Locked {
    static os::FileLock lockOf(const QString& path) {
        // A lock would make the file, which is its owner's to make.
        if (!QFile::exists(path))
            throw FileError("找不到檔案", path);
        os::FileLock lock(path, lockRange);
        if (!lock.acquire(os::LockMode::Exclusive, lockPatience))
            throw FileError("檔案被鎖定", path);
        return lock;
    }

    explicit Locked(const QString& path) : lock(lockOf(path)), table(path, Access::Change) {}

    void change(const Row& row, const std::function<void(DbfRecord&)>& edit) {
        reporting(unwritable, table.path, row.id(), [&] {
            if (row.id() < 1 || row.id() > table.header.recordCount)
                throw ValueError("此資料不在檔內");
            DbfRecord record = table.record(row.id());
            edit(record);
            table.store(row.id(), record.bytes());
        });
    }

    os::FileLock lock;
    DbfFile table;
};

DbfTable::DbfTable(const QString& path) : locked_(std::make_unique<Locked>(path)) {}

DbfTable::~DbfTable() = default;

const Columns& DbfTable::columns() const {
    return *locked_->table.header.columns;
}

Cursor DbfTable::read() {
    return locked_->table.allRows();
}

void DbfTable::append(const Row& row) {
    DbfFile& table = locked_->table;
    const qint64 number = table.header.recordCount + 1;
    reporting(unwritable, table.path, number, [&] {
        DbfRecord record = DbfRecord::blank(table.header, table.memos.get());
        for (int index = 0; index < columns().count(); ++index)
            if (const QString& name = columns().at(index).name; row.has(name))
                record.set(index, row[name]);
        table.store(number, record.bytes() + endOfFile);
    });
    // The count comes last, so that a reader never meets half a record.
    writeCount(table.file, number);
    table.file.sync();
    table.header.recordCount = number;
}

void DbfTable::rewrite(const Row& row) {
    locked_->change(row, [&](DbfRecord& record) {
        for (int index = 0; index < columns().count(); ++index)
            if (const QString& name = columns().at(index).name; row.isChanged(name))
                record.set(index, row[name]);
    });
}

void DbfTable::remove(const Row& row) {
    locked_->change(row, [](DbfRecord& record) { record.markDeleted(); });
}

} // namespace nv
