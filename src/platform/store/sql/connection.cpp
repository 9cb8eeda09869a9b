#include "platform/store/sql/connection.h"

#include "platform/store/sql/extensions.h"
#include "platform/store/sql/folder_vfs.h"
#include "platform/store/sql/statement.h"
#include "platform/store/sql/syntax.h"
#include "platform/store/sql/text.h"
#include "platform/store/store.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <sqlite3.h>

#include <optional>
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

int Connection::execute(const QString& sql, const Values& parameters) {
    const auto changesBefore = sqlite3_total_changes64(handle_.get());
    Statement statement(*this, sql, parameters);
    while (statement.step()) {
    }
    return static_cast<int>(sqlite3_total_changes64(handle_.get()) - changesBefore);
}

RowId Connection::lastInsertedId() const {
    return sqlite3_last_insert_rowid(handle_.get());
}

bool Connection::isInTransaction() const {
    return sqlite3_get_autocommit(handle_.get()) == 0;
}

void Connection::copyTo(const std::vector<std::pair<QString, QString>>& copies) {
    // A rollback journal lets no commit in while a reader holds its lock, so no read lasts longer than a step. Each
    // step reads the schemas' versions in its own read transaction: SQLite starts a copy again by itself where its
    // schema has changed since its last step, and a copy that is whole stays the schema as it stood at its last step
    // while the versions read in a later step are still the ones read then. The copies are one moment when every
    // version read in one step is the one of its copy's last step.
    struct Copy {
        std::unique_ptr<Connection> target;
        std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup*)> backup{nullptr, sqlite3_backup_finish};
        std::optional<qint64> wholeAt; ///< The version that the whole copy holds.
    };
    std::vector<Copy> made(copies.size());
    QStringList versions;
    for (std::size_t at = 0; at < copies.size(); ++at) {
        made[at].target = std::make_unique<Connection>(copies[at].second, Mode::Create);
        versions << "(SELECT data_version FROM " + quoted(copies[at].first) + ".pragma_data_version)";
    }
    const auto begin = [&](std::size_t at) {
        Copy& copy = made[at];
        // Its copy before, if any, ends before the next begins.
        copy.backup.reset();
        copy.wholeAt.reset();
        copy.backup.reset(sqlite3_backup_init(copy.target->handle_.get(), "main", handle_.get(),
                                              copies[at].first.toUtf8().constData()));
        if (!copy.backup)
            copy.target->fail();
    };
    for (std::size_t at = 0; at < copies.size(); ++at)
        begin(at);
    // A step copies pages for this long; a station's commit waits for it, and then for its next try.
    std::chrono::milliseconds stepTime{40};
    constexpr int pagesAtOnce = 64;
    while (true) {
        // While this statement stands on its row it holds the read lock of every database.
        Statement readLock(*this, "SELECT " + versions.join(", "), Statement::Written::AsItStands);
        readLock.step();
        const Row read = readLock.row();
        const auto versionOf = [&](std::size_t at) { return read.at(static_cast<int>(at)).integer(); };
        for (std::size_t at = 0; at < copies.size(); ++at) {
            if (made[at].wholeAt && *made[at].wholeAt != versionOf(at)) {
                begin(at);
                stepTime *= 2;
            }
        }
        const auto until = std::chrono::steady_clock::now() + stepTime;
        for (std::size_t at = 0; at < copies.size() && std::chrono::steady_clock::now() < until; ++at) {
            Copy& copy = made[at];
            if (copy.wholeAt)
                continue;
            const auto copied = [&] {
                return sqlite3_backup_pagecount(copy.backup.get()) - sqlite3_backup_remaining(copy.backup.get());
            };
            const int before = copied();
            int result = SQLITE_OK, calls = 0;
            do {
                result = sqlite3_backup_step(copy.backup.get(), pagesAtOnce);
                ++calls;
            } while (result == SQLITE_OK && std::chrono::steady_clock::now() < until);
            if (result == SQLITE_DONE)
                copy.wholeAt = versionOf(at);
            else if (result != SQLITE_OK)
                copy.target->fail();
            // Begun again, as the schema changed since the last step. So that a schema that changes more often than
            // it can be copied is still copied, each such start makes the steps twice as long.
            else if (copied() < before + calls * pagesAtOnce)
                stepTime *= 2;
        }
        if (std::ranges::all_of(made, [](const Copy& copy) { return copy.wholeAt.has_value(); }))
            break;
    }
    for (Copy& copy : made)
        if (sqlite3_backup_finish(copy.backup.release()) != SQLITE_OK)
            copy.target->fail();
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
    throw StoreError(explanation(sqlite3_extended_errcode(handle_.get())),
                     subject_ + ": " + QString::fromUtf8(sqlite3_errmsg(handle_.get())));
}

} // namespace nv::sql
