#include "platform/store/sql/connection.h"

#include "platform/os/replace_file.h"
#include "platform/store/sql/extensions.h"
#include "platform/store/sql/folder_vfs.h"
#include "platform/store/sql/statement.h"
#include "platform/store/sql/syntax.h"
#include "platform/store/sql/text.h"
#include "platform/store/sql/written_pages.h"
#include "platform/store/store.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QtEndian>
#include <sqlite3.h>

#include <optional>
#include <set>
#include <thread>

namespace nv::sql {
namespace {

constexpr std::size_t cachedStatements = 256;
constexpr int longestPauseMilliseconds = 10;

int openFlags(Connection::Mode mode) {
    if (mode == Connection::Mode::ReadOnly)
        return SQLITE_OPEN_READONLY;
    return mode == Connection::Mode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
}

QString explanation(int code) {
    if (code == SQLITE_CONSTRAINT_UNIQUE)
        return "編號重複,資料未存入";
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return "磁碟空間不足,資料未存入";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "資料夾或資料檔為唯讀,無法寫入";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "資料檔已損壞,請由備份還原";
    case SQLITE_CANTOPEN:
        return "無法開啟資料檔,請檢查檔案是否存在及資料夾的權限";
    case SQLITE_IOERR:
        return "讀寫資料檔失敗,請檢查磁碟空間及網路連線";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "資料檔正被其他工作站使用,請稍後再試";
    default:
        return "資料庫作業失敗";
    }
}

/// Absolute, so that SQLite never takes it for a URI or for one of its special names.
QString plainPath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

Connection::Connection(const QString& path, Mode mode, LockPolicy policy)
    : lockPolicy(std::move(policy)), files_(std::make_unique<FolderVfs>(path)), handle_(nullptr, sqlite3_close_v2),
      subject_(path) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(plainPath(path).toUtf8().constData(), &opened,
                                       openFlags(mode) | SQLITE_OPEN_NOMUTEX, files_->name());
    handle_.reset(opened);
    if (result != SQLITE_OK)
        fail();
    addExtensions(opened);
    sqlite3_busy_handler(opened, waitForLock, this);
    // Otherwise the quoted name of a field that is missing would be read as a piece of text.
    sqlite3_db_config(opened, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    makeDurable("main");
}

Connection::~Connection() = default;

void Connection::attach(const QString& path, const QString& name) {
    subject_ = path;
    execute("ATTACH ? AS " + quoted(name), {plainPath(path)});
    makeDurable(name);
    subject_ = QFileInfo(path).path();
}

void Connection::makeDurable(const QString& name) {
    execute("PRAGMA " + quoted(name) + ".synchronous = EXTRA");
}

namespace {

/// Runs the statement to its end and answers how many rows it changed.
int runToEnd(sqlite3* handle, Statement&& statement) {
    const auto changesBefore = sqlite3_total_changes64(handle);
    while (statement.step()) {
    }
    return static_cast<int>(sqlite3_total_changes64(handle) - changesBefore);
}

} // namespace

int Connection::execute(const QString& sql, const Values& parameters) {
    return runToEnd(handle_.get(), Statement(*this, sql, parameters));
}

int Connection::executeAsItStands(const QString& sql) {
    return runToEnd(handle_.get(), Statement(*this, sql, Statement::Written::AsItStands));
}

namespace {

/// A statement refused by a constraint or a value, within a try: a StoreError made without its detail, which
/// would be logged.
class RefusedStatement : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace

bool Connection::tryExecuteAsItStands(const QString& sql) {
    const QScopedValueRollback trying(answeringRefusals_, true);
    try {
        executeAsItStands(sql);
        return true;
    } catch (const RefusedStatement&) {
        return false;
    }
}

RowId Connection::lastInsertedId() const {
    return sqlite3_last_insert_rowid(handle_.get());
}

bool Connection::isInTransaction() const {
    return sqlite3_get_autocommit(handle_.get()) == 0;
}

namespace {

/// A database file's header, big-endian: where its change counter is, and the first page, which holds it.
constexpr qint64 changeCounterAt = 24;

/// A copy of one database made page by page from its file, while its writers note what they write.
struct PageCopy {
    QString schema;
    std::unique_ptr<WrittenPages> written; ///< None where another station's copy holds the list, or none can be made.
    sqlite3_file* source = nullptr;
    QFile target;
    qint64 pageSize = 0;
    qint64 pages = 0;             ///< The database's pages at the last read.
    qint64 copied = 0;            ///< Pages 1 to this are copied.
    std::set<qint64> copiedAgain; ///< Copied pages written since.
    qint64 unsynced = 0;          ///< Bytes written to the copy since it was last put on the disk.
    /// The pages read in this read, each run with the first of its pages, to be written once the read has ended.
    std::vector<std::pair<qint64, QByteArray>> read;
    quint32 changeCounter = 0; ///< The database's change counter, as its last noted write left it.
    qint64 version = 0;        ///< SQLite's data version at the last read, which any other's commit changes.

    /// Whether what was copied still holds at this read, which found the database's change counter, data version and
    /// page size so; then the writes noted since the last read are to be copied again.
    bool holdsSince(quint32 counterNow, qint64 versionNow, qint64 pageSizeNow) {
        if (pageSizeNow != pageSize)
            return false;
        if (!written)
            return versionNow == version;
        return takeWrites(counterNow);
    }

    /// Nothing copied holds: the copy begins again.
    void beginAgain() {
        copied = 0;
        copiedAgain.clear();
        // Writes are noted under the write lock, which this read keeps out: the list holds none after the read's.
        if (written)
            written->writesSince();
    }

    /// Notes the writes made since the last read. False where a commit was made that was not noted.
    bool takeWrites(quint32 counterNow) {
        for (const WrittenPages::Write& write : written->writesSince()) {
            for (qint64 page = write.offset / pageSize + 1; page <= (write.offset + write.length - 1) / pageSize + 1;
                 ++page)
                if (page <= copied)
                    copiedAgain.insert(page);
            // A commit raises the counter by one, a rolled back one puts it back: any other step is a commit that was
            // not noted.
            if (write.changeCounter) {
                const quint32 step = *write.changeCounter - changeCounter;
                if (step > 1 && step != ~quint32(0))
                    return false;
                changeCounter = *write.changeCounter;
            }
        }
        return counterNow == changeCounter;
    }

    /// Reads `count` pages from `first` on, to be written by writeRead(); answers the bytes read.
    qint64 copy(qint64 first, qint64 count) {
        // The page of the lock bytes holds no data, and a system that locks by force refuses to read it.
        const qint64 lockPage = 0x40000000 / pageSize + 1;
        if (first <= lockPage && lockPage < first + count) {
            qint64 bytes = 0;
            if (first < lockPage)
                bytes += copy(first, lockPage - first);
            read.emplace_back(lockPage, QByteArray(pageSize, '\0'));
            if (lockPage + 1 < first + count)
                bytes += copy(lockPage + 1, first + count - lockPage - 1);
            return bytes + pageSize;
        }
        QByteArray content(count * pageSize, Qt::Uninitialized);
        const int result =
            source->pMethods->xRead(source, content.data(), static_cast<int>(content.size()), (first - 1) * pageSize);
        if (result != SQLITE_OK)
            throw StoreError(explanation(result), schema + ": " + QString::number(result));
        read.emplace_back(first, std::move(content));
        return count * pageSize;
    }

    /// Writes what the last read read, in the order read, so that a page read again later is written last.
    void writeRead() {
        for (const auto& [page, content] : read) {
            if (!target.seek((page - 1) * pageSize) || target.write(content) != content.size())
                throw os::writeFailure(target.fileName(), target.errorString());
            unsynced += content.size();
        }
        read.clear();
    }

    /// A station's commit puts its files on the disk, and the system may first write out whatever waits to be
    /// written, the whole copy so far among it: the copy is put on the disk between reads, a little at a time.
    void syncBetweenReads() {
        constexpr qint64 mostUnsynced = 4 << 20;
        if (unsynced < mostUnsynced)
            return;
        os::syncToDisk(target);
        unsynced = 0;
    }
};

} // namespace

void Connection::copyTo(const std::vector<std::pair<QString, QString>>& copies) {
    // Each read of this copy is a short read transaction, so that a commit waits for one at most; each read first
    // takes the writes noted since the last, and copies again what they wrote of what was copied. A commit that was
    // not noted (by a program that notes nothing, or into the list of another station's copy, where this copy has
    // none) may have written any page: that database's copy begins again, and the reads grow twice as long, so that
    // a database written more often than it can be copied is still copied, in one read at the longest. The copies are
    // one moment when a read leaves every database copied whole.
    std::vector<PageCopy> made(copies.size());
    QStringList asked;
    Values schemas;
    for (std::size_t at = 0; at < copies.size(); ++at) {
        PageCopy& copy = made[at];
        copy.schema = copies[at].first;
        const QByteArray schema = copy.schema.toUtf8();
        copy.written = WrittenPages::begin(QString::fromUtf8(sqlite3_db_filename(handle_.get(), schema.constData())));
        if (sqlite3_file_control(handle_.get(), schema.constData(), SQLITE_FCNTL_FILE_POINTER, &copy.source) !=
                SQLITE_OK ||
            !copy.source || !copy.source->pMethods)
            fail();
        copy.target.setFileName(copies[at].second);
        if (!copy.target.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw os::writeFailure(copy.target.fileName(), copy.target.errorString());
        // A pragma's table takes its schema as an argument, the schema's name before it being passed by; but the data
        // version's, which takes none.
        asked << "(SELECT page_count FROM pragma_page_count(?)), (SELECT page_size FROM pragma_page_size(?)), "
                 "(SELECT data_version FROM " +
                     quoted(copy.schema) + ".pragma_data_version)";
        schemas.insert(schemas.end(), {copy.schema, copy.schema});
    }
    // A read copies for this long at first; a station's commit waits for it, and then for its next try.
    std::chrono::milliseconds readTime{40};
    constexpr qint64 pagesAtOnce = 64;
    // A read takes the pages into memory alone, and they are written to the copies once it has ended: a write may
    // wait for the system to put other files on the disk, hundreds of milliseconds on a busy machine, and a commit
    // would wait with it. A read holds this many bytes at most, a read's worth at the speed of the system's cache;
    // a read that has grown longer, after a commit that was not noted, writes what it holds as it goes on.
    constexpr qint64 bytesHeld = 32 << 20;
    bool grown = false;
    for (bool first = true;; first = false) {
        bool whole = false;
        {
            // While this statement stands on its row it holds the read lock of every database.
            Statement readLock(*this, "SELECT " + asked.join(", "), schemas, Statement::Written::AsItStands);
            readLock.step();
            const Row found = readLock.row();
            bool begunAgain = false;
            for (std::size_t at = 0; at < made.size(); ++at) {
                PageCopy& copy = made[at];
                const auto value = [&](int column) { return found.at(static_cast<int>(3 * at) + column).integer(); };
                char counter[4] = {};
                if (value(0) > 0 &&
                    copy.source->pMethods->xRead(copy.source, counter, sizeof counter, changeCounterAt) != SQLITE_OK)
                    fail();
                const quint32 counterNow = qFromBigEndian<quint32>(counter);
                if (first) {
                    // Made before the first read, which finds what they wrote.
                    if (copy.written)
                        copy.written->writesSince();
                } else if (!copy.holdsSince(counterNow, value(2), value(1))) {
                    copy.beginAgain();
                    begunAgain = true;
                }
                copy.pages = value(0);
                copy.pageSize = value(1);
                copy.changeCounter = counterNow;
                copy.version = value(2);
            }
            if (begunAgain) {
                readTime *= 2;
                grown = true;
            }
            const auto until = std::chrono::steady_clock::now() + readTime;
            qint64 bytes = 0;
            for (PageCopy& copy : made) {
                while (std::chrono::steady_clock::now() < until) {
                    if (bytes >= bytesHeld) {
                        if (!grown)
                            break;
                        for (PageCopy& each : made)
                            each.writeRead();
                        bytes = 0;
                    }
                    if (!copy.copiedAgain.empty()) {
                        const qint64 page = copy.copiedAgain.extract(copy.copiedAgain.begin()).value();
                        if (page <= copy.pages)
                            bytes += copy.copy(page, 1);
                    } else if (copy.copied < copy.pages) {
                        const qint64 count = std::min(pagesAtOnce, copy.pages - copy.copied);
                        bytes += copy.copy(copy.copied + 1, count);
                        copy.copied += count;
                    } else {
                        break;
                    }
                }
            }
            whole = std::ranges::all_of(
                made, [](const PageCopy& copy) { return copy.copiedAgain.empty() && copy.copied >= copy.pages; });
        }
        for (PageCopy& copy : made)
            copy.writeRead();
        if (!whole) {
            for (PageCopy& copy : made)
                copy.syncBetweenReads();
            continue;
        }
        // Whole at one read: each copy is the database as that read found it.
        for (PageCopy& copy : made) {
            if (!copy.target.resize(copy.pages * copy.pageSize))
                throw os::writeFailure(copy.target.fileName(), copy.target.errorString());
            os::syncToDisk(copy.target);
            copy.target.close();
        }
        return;
    }
}

Connection::Cache::node_type Connection::checkOut(const QString& sql, bool asItStands) {
    Cache& cache = asItStands ? standing_ : cache_;
    if (auto cached = cache.extract(sql))
        return cached;
    Prepared prepared = prepare(sql, asItStands);
    return cache.extract(cache.emplace(sql, std::move(prepared)).first);
}

void Connection::checkIn(Cache::node_type statement, bool asItStands) noexcept {
    Cache& cache = asItStands ? standing_ : cache_;
    if (cache.size() >= cachedStatements)
        cache.clear();
    cache.insert(std::move(statement));
}

Prepared Connection::prepare(const QString& sql, bool asItStands) {
    // A store's statements are read once and written in the SQL of the files, which compares texts as the store
    // does, also where a side is no field.
    std::optional<Written> written = schema && !asItStands ? rewritten(sql, *schema, false) : std::nullopt;
    const QByteArray text = (written ? written->sql : sql).toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    int result = SQLITE_OK;
    while ((result = sqlite3_prepare_v2(handle_.get(), text.constData(), -1, &statement, &rest)) == SQLITE_BUSY)
        lockWasRefused();
    if (result != SQLITE_OK)
        fail();
    Prepared prepared{{statement, sqlite3_finalize}};
    if (written)
        prepared.parameterFields = std::move(written->parameterFields);
    if (!statement || !QByteArray(rest).trimmed().isEmpty())
        throw StoreError("一次只能執行一個 SQL 指令: " + sql);
    return prepared;
}

int Connection::waitForLock(void* connection, int attempts) {
    auto& self = *static_cast<Connection*>(connection);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0)
        self.waitingSince_ = now;
    // Short pauses: a station that sleeps long loses every turn to one that saves in a loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempts + 1, longestPauseMilliseconds)));
    return now - self.waitingSince_ < self.lockPolicy.patience;
}

void Connection::lockWasRefused() {
    // The write lock is ours, so only readers are in the way. They finish by themselves, unless a lock is lost on the
    // way, as over a network share: the transaction then fails and is rolled back, and gives up the locks that it
    // holds, since every other station would wait for them.
    if (isInTransaction())
        throw lockPolicy.givenUp();
    // The station that we would wait for is waiting for our reading to end.
    if (readers_ > 0)
        fail();
    // The handler's dialog runs the event loop, from which the store may be used again.
    if (lockPolicy.onRefused && !reportingLock_) {
        const QScopedValueRollback reporting(reportingLock_, true);
        if (!lockPolicy.onRefused())
            throw lockPolicy.givenUp();
    }
}

void Connection::fail() const {
    const int code = sqlite3_extended_errcode(handle_.get());
    if (answeringRefusals_ && (code & 0xFF) == SQLITE_CONSTRAINT)
        throw RefusedStatement(explanation(code));
    const QString said = QString::fromUtf8(sqlite3_errmsg(handle_.get()));
    // A divisor of 0 is the statement's fault, not the store's, and the server says so alike.
    throw StoreError(said == divisionByZero ? said : explanation(code), subject_ + ": " + said);
}

} // namespace nv::sql
