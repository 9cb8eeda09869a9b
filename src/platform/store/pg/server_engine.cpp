#include "platform/store/pg/server_engine.h"

#include "platform/store/pg/definitions.h"
#include "platform/store/pg/rows.h"
#include "platform/store/sql/text.h"
#include "platform/store/store.h"

#include <QScopedValueRollback>
#include <libpq-fe.h>

#include <thread>

namespace nv::pg {
namespace {

// The advisory locks of a catalogue's databases: the first number says which lock, the second whose.
constexpr int presenceLock = 0x4E56, writeLock = 0x4E57, creationLock = 0x4E58;
constexpr char lockRefused[] = "55P03";
/// How many rows one statement inserts at most, and how many values the server takes in one statement.
constexpr int rowsAtOnce = 200, mostParameters = 65535;

/// "INSERT INTO t (rid, a, b) VALUES (?, ?, ?), ..." for `rows` rows of the table.
QString insertionOf(const TableDefinition& table, int rows) {
    QStringList names{"rid"};
    for (const Field& field : *table.columns)
        names << sql::quoted(field.name);
    const QString one = '(' + sql::placeholders(static_cast<int>(names.size())) + ')';
    return QString("INSERT INTO %1 (%2) VALUES %3")
        .arg(sql::quoted(table.name), names.join(", "), QStringList(rows, one).join(", "));
}

/// The same for every station: the server keeps the locks by number.
qint32 keyOf(const Catalogue& catalogue) {
    quint32 hash = 2166136261u;
    for (const DatabaseDefinition& database : catalogue.databases)
        for (const char c : schemaOf(database).toUtf8() + '/') {
            hash ^= static_cast<quint8>(c);
            hash *= 16777619u;
        }
    return static_cast<qint32>(hash);
}

QString lockCall(const char* function, int which, const Catalogue& catalogue) {
    return QString("SELECT %1(%2, %3)").arg(function).arg(which).arg(keyOf(catalogue));
}

bool answer(const Result& result) {
    return PQntuples(result.get()) > 0 && PQgetvalue(result.get(), 0, 0)[0] == 't';
}

QString searchPath(const Catalogue& catalogue) {
    QStringList schemas;
    for (const DatabaseDefinition& database : catalogue.databases)
        schemas << sql::quoted(schemaOf(database));
    return schemas.join(", ") + ", " + functionSchema;
}

} // namespace

ServerEngine::ServerEngine(const Catalogue& catalogue, const ServerAddress& address, const sql::LockPolicy& policy)
    : catalogue_(catalogue), policy_(policy), link_(address) {
    startSession();
    makeAbsentSchemas();
}

void ServerEngine::startSession() {
    const Result encoding = link_.command("SHOW server_encoding");
    if (QByteArray(PQgetvalue(encoding.get(), 0, 0)) != "UTF8")
        throw StoreError(QString("資料庫 %1 的編碼必須是 UTF8").arg(link_.subject()));
    link_.command("SET search_path = " + searchPath(catalogue_) + "; SET client_min_messages = warning");
    setLockPolicy(policy_);
    if (!answer(link_.command(lockCall("pg_try_advisory_lock_shared", presenceLock, catalogue_))))
        throw StoreError("其他工作站正在維護資料檔,請稍後再進入系統");
}

void ServerEngine::makeAbsentSchemas() {
    QStringList wanted;
    for (const DatabaseDefinition& database : catalogue_.databases)
        wanted << '\'' + schemaOf(database) + '\'';
    const QString count = QString("SELECT count(*) = %1 FROM pg_namespace WHERE nspname IN (%2) AND %3")
                              .arg(wanted.size())
                              .arg(wanted.join(", "), functionsAreCurrent());
    if (answer(link_.command(count)))
        return;
    // Several stations may start at once on a new database: one makes what is missing, the others find it.
    link_.command("BEGIN; " + lockCall("pg_advisory_xact_lock", creationLock, catalogue_));
    try {
        if (!answer(link_.command("SELECT " + functionsAreCurrent())))
            makeFunctions();
        for (const DatabaseDefinition& database : catalogue_.databases) {
            const QString schema = schemaOf(database);
            if (answer(link_.command("SELECT count(*) > 0 FROM pg_namespace WHERE nspname = '" + schema + "'")))
                continue;
            link_.command("CREATE SCHEMA " + sql::quoted(schema));
            for (const TableDefinition& table : database.tables)
                for (const QString& statement : tableCreation(schema, table))
                    link_.command(statement);
        }
        link_.command("COMMIT");
    } catch (const StoreError&) {
        if (link_.isInTransaction())
            link_.command("ROLLBACK");
        throw;
    }
}

void ServerEngine::makeFunctions() {
    const bool isUpdate =
        answer(link_.command(QString("SELECT to_regprocedure('%1.big5key(text)') IS NOT NULL").arg(functionSchema)));
    if (!isUpdate) {
        for (const QString& statement : functionCreation())
            link_.command(statement);
        return;
    }
    // An account that may use the functions but does not own them works on with those it has: they give the same
    // results, only slower.
    link_.command("SAVEPOINT functions");
    try {
        for (const QString& statement : functionCreation())
            link_.command(statement);
        link_.command("RELEASE SAVEPOINT functions");
    } catch (const StoreError& error) {
        if (link_.lastState() != "42501")
            throw;
        qWarning("%s", error.what());
        link_.command("ROLLBACK TO SAVEPOINT functions");
    }
}

void ServerEngine::setLockPolicy(const sql::LockPolicy& policy) {
    policy_ = policy;
    // Every wait for a lock ends after the patience, as a refusal that the policy answers.
    link_.command(QString("SET lock_timeout = %1").arg(std::max<qint64>(1, policy.patience.count())));
}

Result ServerEngine::run(const QString& sql, const Values& parameters) {
    if (link_.isInFailedTransaction() && !sql.startsWith("ROLLBACK", Qt::CaseInsensitive))
        throw StoreError("先前的錯誤已取消這次存檔,資料未存入");
    if (link_.isBroken() && transactionDepth == 0) {
        link_.reconnect();
        startSession();
    }
    for (;;) {
        try {
            return link_.run(sql, parameters);
        } catch (const StoreError&) {
            if (link_.lastState() != lockRefused)
                throw;
            // Inside a transaction the wait ends: the save fails whole, and the clerk may try again.
            if (link_.isInTransaction())
                throw LockError(policy_.refusal);
            lockWasRefused();
        }
    }
}

void ServerEngine::lockWasRefused() {
    // The handler's dialog runs the event loop, from which the store may be used again.
    if (policy_.onRefused && !reportingLock_) {
        const QScopedValueRollback reporting(reportingLock_, true);
        policy_.onRefused();
    }
}

template <typename Write>
auto ServerEngine::written(Write write) {
    if (link_.isInTransaction())
        return write();
    // Alone, a write takes the write lock as a transaction does, so that it never falls between another's reading
    // and writing.
    begin();
    try {
        auto result = write();
        link_.command("COMMIT");
        return result;
    } catch (const StoreError&) {
        if (link_.isInTransaction() && !link_.isBroken())
            link_.command("ROLLBACK");
        throw;
    }
}

void ServerEngine::begin() {
    if (link_.isBroken() && transactionDepth == 0) {
        link_.reconnect();
        startSession();
    }
    const QString start = "BEGIN; " + lockCall("pg_advisory_xact_lock", writeLock, catalogue_);
    for (;;) {
        try {
            link_.command(start);
            return;
        } catch (const StoreError&) {
            const bool refused = link_.lastState() == lockRefused;
            if (link_.isInTransaction() && !link_.isBroken())
                link_.command("ROLLBACK");
            if (!refused)
                throw;
            lockWasRefused();
        }
    }
}

bool ServerEngine::isInTransaction() const {
    return link_.isInTransaction();
}

Cursor ServerEngine::select(const QString& sql, const Values& parameters) {
    return Rows(run(sql, parameters)).all();
}

void ServerEngine::scan(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit) {
    const Rows rows(run(sql, parameters));
    for (int index = 0; index < rows.count() && visit(rows.at(index)); ++index) {
    }
}

std::optional<Row> ServerEngine::selectFirst(const QString& sql, const Values& parameters) {
    const Rows rows(run(sql, parameters));
    return rows.count() > 0 ? std::optional(rows.at(0)) : std::nullopt;
}

Value ServerEngine::selectValue(const QString& sql, const Values& parameters) {
    return Rows(run(sql, parameters)).firstValue();
}

int ServerEngine::execute(const QString& sql, const Values& parameters) {
    const bool ownStep = sql.startsWith("SAVEPOINT") || sql.startsWith("RELEASE") || sql.startsWith("ROLLBACK") ||
                         sql.startsWith("COMMIT");
    const auto changed = [&] { return QByteArray(PQcmdTuples(run(sql, parameters).get())).toInt(); };
    return ownStep ? changed() : written(changed);
}

const QString& ServerEngine::rowInsertion(const TableDefinition& table) {
    QString& insertion = insertions_[&table];
    if (insertion.isEmpty())
        insertion = sql::insertion(table) + " RETURNING rid";
    return insertion;
}

RowId ServerEngine::insert(const TableDefinition& table, const Values& values) {
    return written([&] { return Rows(run(rowInsertion(table), values)).firstValue().number().toInteger(); });
}

std::vector<RowId> ServerEngine::insertAll(const TableDefinition& table, const std::vector<Values>& rows) {
    const std::vector<RowId> ids = takeRowIds(table, static_cast<int>(rows.size()));
    const int width = table.columns->count() + 1;
    const auto atOnce = static_cast<std::size_t>(std::clamp(mostParameters / width, 1, rowsAtOnce));
    for (std::size_t start = 0; start < rows.size(); start += atOnce) {
        const std::size_t count = std::min(atOnce, rows.size() - start);
        Values values;
        values.reserve(count * static_cast<std::size_t>(width));
        for (std::size_t index = start; index < start + count; ++index) {
            values.push_back(ids[index]);
            values.insert(values.end(), rows[index].begin(), rows[index].end());
        }
        run(insertionOf(table, static_cast<int>(count)), values);
    }
    return ids;
}

std::vector<RowId> ServerEngine::takeRowIds(const TableDefinition& table, int count) {
    // The write lock is held, so no other station takes ids in between, and those taken follow every stored one.
    const Result taken = run("SELECT nextval(pg_get_serial_sequence(?, 'rid')) FROM generate_series(1, ?)",
                             {sql::quoted(table.name), count});
    std::vector<RowId> ids;
    ids.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < PQntuples(taken.get()); ++index)
        ids.push_back(QByteArray(PQgetvalue(taken.get(), index, 0)).toLongLong());
    if (std::ssize(ids) != count)
        throw StoreError("資料庫作業失敗", QString("%1: %2 row ids taken for %3 rows of %4")
                                               .arg(link_.subject())
                                               .arg(ids.size())
                                               .arg(count)
                                               .arg(table.name));
    std::ranges::sort(ids);
    return ids;
}

QString ServerEngine::inBig5Order(const QString& term) const {
    return QString("%1.big5key(%2)").arg(functionSchema, term);
}

void ServerEngine::reindex() {
    for (const DatabaseDefinition& database : catalogue_.databases)
        for (const TableDefinition& table : database.tables)
            link_.command("REINDEX TABLE " + sql::quoted(schemaOf(database)) + '.' + sql::quoted(table.name));
}

void ServerEngine::pack() {
    // VACUUM gives the room back to the table without locking it; FULL would give it back to the disk.
    for (const DatabaseDefinition& database : catalogue_.databases)
        for (const TableDefinition& table : database.tables)
            link_.command("VACUUM " + sql::quoted(schemaOf(database)) + '.' + sql::quoted(table.name));
}

bool ServerEngine::Stations::isAlone() const {
    const QString others =
        QString("SELECT count(*) = 0 FROM pg_locks WHERE locktype = 'advisory' AND classid = %1 AND objid = %2 AND "
                "objsubid = 2 AND pid <> pg_backend_pid() AND database = "
                "(SELECT oid FROM pg_database WHERE datname = current_database())")
            .arg(presenceLock)
            .arg(static_cast<quint32>(keyOf(engine_.catalogue_)));
    return answer(engine_.link_.command(others));
}

bool ServerEngine::Stations::enterAlone() {
    // The server drops the lock of a station that has just closed a moment after it has gone.
    constexpr int tries = 20;
    for (int tried = 1;; ++tried) {
        if (answer(engine_.link_.command(lockCall("pg_try_advisory_lock", presenceLock, engine_.catalogue_))))
            return true;
        if (tried == tries)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void ServerEngine::Stations::leaveAlone() noexcept {
    try {
        engine_.link_.command(lockCall("pg_advisory_unlock", presenceLock, engine_.catalogue_));
    } catch (const StoreError& error) {
        qWarning("%s", error.what());
    }
}

} // namespace nv::pg
