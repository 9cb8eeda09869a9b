#include "platform/store/pg/server_engine.h"

#include "platform/store/pg/definitions.h"
#include "platform/store/pg/rows.h"
#include "platform/store/sql/text.h"
#include "platform/store/store.h"

#include <QScopedValueRollback>
#include <libpq-fe.h>

#include <numeric>
#include <thread>

namespace nv::pg {
namespace {

// The advisory locks of a catalogue's databases: the first number says which lock, the second whose.
constexpr int presenceLock = 0x4E56, writeLock = 0x4E57, creationLock = 0x4E58;
constexpr char lockRefused[] = "55P03";
using std::chrono::milliseconds;
/// How long after the server's lock_timeout its refusal may take to come back over a slow network.
constexpr milliseconds lockAnswerGrace = std::chrono::seconds(3);
/// "COPY t (rid, a, b) FROM STDIN": the table's rows with their ids, in the server's own text format.
QString copyingOf(const TableDefinition& table) {
    QStringList names{"rid"};
    for (const Field& field : *table.columns)
        names << sql::quoted(field.name);
    return QString("COPY %1 (%2) FROM STDIN").arg(sql::quoted(table.name), names.join(", "));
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

QString lockExpression(const char* function, int which, const Catalogue& catalogue) {
    return QString("%1(%2, %3)").arg(function).arg(which).arg(keyOf(catalogue));
}

QString lockCall(const char* function, int which, const Catalogue& catalogue) {
    return "SELECT " + lockExpression(function, which, catalogue);
}

/// The server's lock_timeout for the policy: every wait for a lock ends after the patience, as a refusal that the
/// policy answers.
qint64 lockTimeoutOf(const sql::LockPolicy& policy) {
    return std::max<qint64>(1, policy.patience.count());
}

bool answer(const Result& result) {
    return PQntuples(result.get()) > 0 && PQgetvalue(result.get(), 0, 0)[0] == 't';
}

/// Whether a parameter compared with a whole-number field holds a fraction, which the server would refuse as a
/// value of the field's type: the files compare it as the number it is.
bool holdsFraction(const std::vector<int>& wholeParameters, const Values& parameters) {
    return std::ranges::any_of(wholeParameters, [&](int index) {
        if (index >= std::ssize(parameters))
            return false;
        const Value& value = parameters[index];
        if (value.kind() == Value::Kind::Number)
            return !value.number().isWhole();
        const auto number = Decimal::parse(value.text().trimmed());
        return number && !number->isWhole();
    });
}

/// The statements whose writings are kept; a site program that writes its values into its statements makes new
/// ones without end.
constexpr std::size_t keptWritings = 1024;

QString searchPath(const Catalogue& catalogue) {
    QStringList schemas;
    for (const DatabaseDefinition& database : catalogue.databases)
        schemas << sql::quoted(schemaOf(database));
    // The server's own schema last, so that the comparisons of texts in the function schema take the place of its own.
    return schemas.join(", ") + ", " + functionSchema + ", pg_catalog";
}

} // namespace

ServerEngine::ServerEngine(const Catalogue& catalogue, const ServerAddress& address, const sql::LockPolicy& policy)
    : catalogue_(catalogue), policy_(policy), link_(address), silence_(address.silence), measurer_(address) {
    startSession();
    makeAbsentSchemas();
}

void ServerEngine::startSession() {
    // One wait for the server: the session's settings, its encoding, and the lock that tells other stations it is
    // there. A station that finds the wrong encoding gives the lock back as it disconnects.
    const qint64 timeout = lockTimeoutOf(policy_);
    const Result started = link_.command(
        QString("SET search_path = %1; SET client_min_messages = warning; SET lock_timeout = %2; %3; "
                "SELECT current_setting('server_encoding'), %4, current_setting('lc_ctype')")
            .arg(searchPath(catalogue_))
            .arg(timeout)
            .arg(Link::watchSettings(), lockExpression("pg_try_advisory_lock_shared", presenceLock, catalogue_)));
    lockTimeout_ = timeout;
    if (QByteArray(PQgetvalue(started.get(), 0, 0)) != "UTF8")
        throw StoreError(QString("資料庫 %1 的編碼必須是 UTF8").arg(link_.subject()));
    if (PQgetvalue(started.get(), 0, 1)[0] != 't')
        throw StoreError("其他工作站正在維護資料檔,請稍後再進入系統");
    // The character classes of any other locale make lower() and upper() of a parameter change letters beyond
    // ASCII, which those of a field, and the files, leave as they are.
    if (const QByteArray ctype = PQgetvalue(started.get(), 0, 2); ctype != "C" && ctype != "POSIX")
        throw StoreError(QString("資料庫 %1 的字元分類 LC_CTYPE 是 %2,必須是 C: 請以 CREATE DATABASE 名稱 TEMPLATE "
                                 "template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' 重新建立")
                             .arg(link_.subject(), QString::fromUtf8(ctype)));
}

void ServerEngine::makeAbsentSchemas() {
    QStringList wanted;
    for (const DatabaseDefinition& database : catalogue_.databases)
        wanted << '\'' + schemaOf(database) + '\'';
    // Each schema is marked with the design of its indexes.
    QString designs;
    for (const DatabaseDefinition& database : catalogue_.databases)
        designs += QString(" WHEN '%1' THEN '%2'").arg(schemaOf(database), indexDesignOf(schemaOf(database), database));
    // With the same wait, the fields that the schemas' tables have, to find what those of an earlier version lack.
    const QString count =
        QString("SELECT (SELECT count(*) = %1 FROM pg_namespace WHERE nspname IN (%2) AND coalesce(obj_description("
                "oid, 'pg_namespace'), '') OPERATOR(pg_catalog.=) CASE nspname%3 END AND %4), (SELECT "
                "string_agg(c.relname || '.' || a.attname, ',') FROM pg_attribute AS a JOIN pg_class AS c ON c.oid = "
                "a.attrelid JOIN pg_namespace AS n ON n.oid = c.relnamespace WHERE n.nspname IN (%2) AND c.relkind "
                "IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped)")
            .arg(wanted.size())
            .arg(wanted.join(", "), designs, functionsAreCurrent());
    const Result found = link_.command(count);
    std::set<QString> present;
    for (const QString& field : QString::fromUtf8(PQgetvalue(found.get(), 0, 1)).split(',', Qt::SkipEmptyParts)) {
        present.insert(field.section('.', 0, 0).toLower());
        present.insert(field.toLower());
    }
    lackedStructure = nv::lackedStructure(catalogue_, present);
    if (answer(found))
        return;
    // Several stations may start at once on a new database: one makes what is missing, the others find it.
    link_.command("BEGIN; " + lockCall("pg_advisory_xact_lock", creationLock, catalogue_));
    try {
        if (!answer(link_.command("SELECT " + functionsAreCurrent())))
            makeFunctions();
        for (const DatabaseDefinition& database : catalogue_.databases) {
            const QString schema = schemaOf(database);
            if (answer(link_.command("SELECT count(*) > 0 FROM pg_namespace WHERE nspname = '" + schema + "'"))) {
                updateIndexes(schema, database);
                continue;
            }
            link_.command("CREATE SCHEMA " + sql::quoted(schema));
            for (const TableDefinition& table : database.tables) {
                for (const QString& statement : tableCreation(schema, table))
                    link_.command(statement);
                // Made now, it lacks nothing.
                lackedStructure.removeIf(
                    [&](const QString& lacked) { return lacked.section('.', 0, 0) == table.name; });
            }
            markIndexDesign(schema, database);
        }
        link_.command("COMMIT");
    } catch (const StoreError&) {
        if (link_.isInTransaction())
            link_.command("ROLLBACK");
        throw;
    }
}

void ServerEngine::markIndexDesign(const QString& schema, const DatabaseDefinition& database) {
    link_.command(QString("COMMENT ON SCHEMA %1 IS '%2'").arg(sql::quoted(schema), indexDesignOf(schema, database)));
}

void ServerEngine::updateIndexes(const QString& schema, const DatabaseDefinition& database) {
    const QString design = indexDesignOf(schema, database);
    const Result marked =
        link_.run("SELECT coalesce(obj_description(to_regnamespace(?)::oid, 'pg_namespace'), '')", {schema});
    if (QString::fromUtf8(PQgetvalue(marked.get(), 0, 0)) == design)
        return;
    QHash<QString, QSet<QString>> held;
    const Result listed = link_.run("SELECT tablename, indexname FROM pg_indexes WHERE schemaname = ?", {schema});
    for (int row = 0; row < PQntuples(listed.get()); ++row)
        held[QString::fromUtf8(PQgetvalue(listed.get(), row, 0))].insert(
            QString::fromUtf8(PQgetvalue(listed.get(), row, 1)));
    // A station that may not change the tables, or that finds them in use, works on with the indexes that they have,
    // which answer alike; the next station to start tries again.
    link_.command("SAVEPOINT indexes");
    try {
        const Link::Patience patience(link_, maintenanceBound);
        for (const TableDefinition& table : database.tables) {
            // A table that the server lacks has no key either; a structure update makes it whole.
            const QSet<QString> present = held.value(table.name);
            if (!present.contains(table.name + "_pkey"))
                continue;
            // Only an index by a name that the table's tags would give goes: one that the site made stays.
            QSet<QString> unwanted = present & namesOfTagIndexes(table);
            for (const ServerIndex& index : indexesOf(schema, table))
                if (!unwanted.remove(index.name) && !present.contains(index.name))
                    link_.command(index.creation);
            for (const QString& index : unwanted)
                link_.command(QString("DROP INDEX %1.%2").arg(sql::quoted(schema), sql::quoted(index)));
        }
        markIndexDesign(schema, database);
        link_.command("RELEASE SAVEPOINT indexes");
    } catch (const StoreError& error) {
        if (link_.lastState() != "42501" && link_.lastState() != lockRefused)
            throw;
        qWarning("%s", error.what());
        link_.command("ROLLBACK TO SAVEPOINT indexes");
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
        // The indexes on the keys are built again only when the key itself has changed: rebuilding those of a
        // million customers takes minutes, and a change of another function changes no key.
        const auto keyNow = [&] {
            const Result key = link_.command(keyDefinition());
            return QByteArray(PQgetvalue(key.get(), 0, 0));
        };
        const QByteArray keyBefore = keyNow();
        for (const QString& statement : functionCreation())
            link_.command(statement);
        if (keyNow() != keyBefore)
            link_.command(keyedIndexRebuilding());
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
    // A policy whose handlers alone changed leaves the session as it is, without a wait for the server.
    const qint64 timeout = lockTimeoutOf(policy);
    if (lockTimeout_ == timeout)
        return;
    link_.command(QString("SET lock_timeout = %1").arg(timeout));
    lockTimeout_ = timeout;
}

void ServerEngine::refuseIfFailed(const QString& sql) const {
    if (link_.isInFailedTransaction() && !sql.startsWith("ROLLBACK", Qt::CaseInsensitive))
        throw StoreError("先前的錯誤已取消這次存檔,資料未存入");
}

bool ServerEngine::maySend() const {
    return link_.isInTransaction() && !link_.isInFailedTransaction();
}

template <typename Work>
auto ServerEngine::retried(const QString& sql, Work work) {
    refuseIfFailed(sql);
    if (link_.isBroken() && transactionDepth == 0) {
        link_.reconnect();
        startSession();
        heldAgain();
    }
    for (;;) {
        // The count of statements done that the first of these locks makes up, once done.
        const quint64 before = link_.statementsDone() + link_.statementsAwaited();
        try {
            for (const TableLock& lock : holdsWithNext_)
                link_.send("SELECT pg_advisory_lock_shared(?::bigint)", {Decimal(numberOf(lock))});
            auto result = work();
            holdsWithNext_.clear();
            return result;
        } catch (const StoreError&) {
            // A failed statement may have been an insertion whose id was foreseen.
            nextIds_.clear();
            // The locks that went before the statement that failed were taken, and only those: a retry that sent
            // them again would take them twice, and a closing would then leave one held.
            const quint64 done = link_.statementsDone();
            const auto taken = static_cast<std::ptrdiff_t>(
                std::min<quint64>(done > before ? done - before : 0, holdsWithNext_.size()));
            holdsWithNext_.erase(holdsWithNext_.begin(), holdsWithNext_.begin() + taken);
            if (link_.lastState() != lockRefused) {
                dropHoldsWithNext();
                throw;
            }
            // Inside a transaction the wait ends: the save fails whole, and the clerk may try again. A lock that was to
            // go with the statement goes with it.
            if (link_.isInTransaction()) {
                dropHoldsWithNext();
                throw policy_.givenUp();
            }
            try {
                lockWasRefused();
            } catch (const LockError&) {
                dropHoldsWithNext();
                throw;
            }
        }
    }
}

void ServerEngine::dropHoldsWithNext() {
    notTaken_.insert(notTaken_.end(), holdsWithNext_.begin(), holdsWithNext_.end());
    holdsWithNext_.clear();
}

Result ServerEngine::run(const QString& sql, const Values& parameters, Link::Planning planning) {
    return retried(sql, [&] { return link_.run(sql, parameters, planning); });
}

ServerEngine::Writing& ServerEngine::writingOf(const QString& sql) {
    if (const auto found = writings_.find(sql); found != writings_.end())
        return found->second;
    if (writings_.size() >= keptWritings)
        writings_.clear();
    Writing made;
    if (std::optional<sql::Written> written = sql::rewritten(sql, schema_, true)) {
        made.sql = std::move(written->sql);
        made.parameterFields = std::move(written->parameterFields);
        made.wholeParameters = std::move(written->wholeParameters);
        made.planning = written->planning;
    } else {
        made.sql = sql;
    }
    return writings_.emplace(sql, std::move(made)).first->second;
}

const QString& ServerEngine::textFor(const QString& sql, Writing& writing, bool exact) {
    if (!exact)
        return writing.sql;
    if (!writing.exact)
        writing.exact = sql::rewritten(sql, schema_, true, true).value().sql;
    return *writing.exact;
}

Values ServerEngine::fittedFor(const Writing& writing, const Values& parameters) const {
    Values fitted = parameters;
    const auto& fields = writing.parameterFields;
    for (std::size_t index = 0; index < fitted.size() && index < fields.size(); ++index)
        if (fields[index])
            fitted[index] = sql::fittedForStatement(*fields[index], fitted[index]);
    return fitted;
}

Link::Statement ServerEngine::forServer(const QString& sql, const Values& parameters) {
    Writing& writing = writingOf(sql);
    const bool exact = holdsFraction(writing.wholeParameters, parameters);
    return {textFor(sql, writing, exact), writing.parameterFields.empty() ? parameters : fittedFor(writing, parameters),
            writing.planning};
}

Link::Statement ServerEngine::forServer(const QString& sql, const std::vector<Values>& parameters,
                                        std::vector<Values>& fitted) {
    Writing& writing = writingOf(sql);
    const bool exact = std::ranges::any_of(
        parameters, [&](const Values& each) { return holdsFraction(writing.wholeParameters, each); });
    fitted.clear();
    fitted.reserve(parameters.size());
    for (const Values& each : parameters)
        fitted.push_back(writing.parameterFields.empty() ? each : fittedFor(writing, each));
    return {textFor(sql, writing, exact), {}, writing.planning};
}

void ServerEngine::lockWasRefused() {
    // The handler's dialog runs the event loop, from which the store may be used again.
    if (policy_.onRefused && !reportingLock_) {
        const QScopedValueRollback reporting(reportingLock_, true);
        if (!policy_.onRefused())
            throw policy_.givenUp();
    }
}

qint64 ServerEngine::numberOf(const TableLock& lock) const {
    const quint64 table = sql::lockNumberOf(lock.table) ^ static_cast<quint32>(keyOf(catalogue_));
    const quint64 part = lock.part == TableLock::open ? 0xFFFFFFFFu : static_cast<quint64>(lock.part) & 0xFFFFFFFFu;
    return static_cast<qint64>(table << 32 | part);
}

QString ServerEngine::lockCalls(const char* function, std::span<const sql::LockRequest> locks, const char* joint,
                                Values& keys) const {
    QStringList calls;
    for (const auto& [lock, hold] : locks) {
        calls << QString("%1%2(?::bigint)").arg(function, hold == LockHold::Shared ? "_shared" : "");
        keys.push_back(Decimal(numberOf(lock)));
    }
    return calls.join(joint);
}

bool ServerEngine::tryHold(std::span<const sql::LockRequest> locks) {
    if (locks.empty())
        return true;
    Values keys;
    const Result answer = run("SELECT " + lockCalls("pg_try_advisory_lock", locks, ", ", keys), keys);
    std::vector<sql::LockRequest> taken;
    for (int column = 0; column < std::ssize(locks); ++column)
        if (PQgetvalue(answer.get(), 0, column)[0] == 't')
            taken.push_back(locks[column]);
    if (taken.size() == locks.size())
        return true;
    unlock(taken);
    return false;
}

void ServerEngine::letGo(std::span<const sql::LockRequest> requests) noexcept {
    // A lock still to go with the next statement, or one that was never taken, is only forgotten: an unlock sent
    // now would come before the lock, which would then stay.
    std::vector<sql::LockRequest> locks;
    for (const sql::LockRequest& request : requests) {
        const auto forgotten = [&](std::vector<TableLock>& list) {
            const auto found = std::ranges::find(list, request.first);
            if (request.second != LockHold::Shared || found == list.end())
                return false;
            list.erase(found);
            return true;
        };
        if (!forgotten(holdsWithNext_) && !forgotten(notTaken_))
            locks.push_back(request);
    }
    unlock(locks);
}

void ServerEngine::unlock(std::span<const sql::LockRequest> locks) noexcept {
    if (locks.empty())
        return;
    try {
        Values keys;
        const QString sql = "SELECT " + lockCalls("pg_advisory_unlock", locks, ", ", keys);
        // Another station may be waiting for them: they go at once, unless a transaction is under way, and their
        // answer is read with the next statement.
        if (maySend())
            link_.send(sql, keys);
        else if (!link_.isInTransaction() && !link_.isBroken())
            link_.post(sql, keys);
        else if (!link_.isBroken())
            link_.run(sql, keys);
    } catch (const StoreError& error) {
        qWarning("%s", error.what());
    }
}

bool ServerEngine::holdWithNext(const TableLock& lock) {
    holdsWithNext_.push_back(lock);
    return true;
}

void ServerEngine::guard(std::span<const sql::LockRequest> locks, const QString& message) {
    QStringList shared, exclusive;
    std::vector<sql::LockRequest> wanted;
    for (const sql::LockRequest& lock : locks) {
        const qint64 number = numberOf(lock.first);
        const auto done = guarded_.find(number);
        if (done != guarded_.end() && (done->second == LockHold::Exclusive || lock.second == LockHold::Shared))
            continue;
        (lock.second == LockHold::Shared ? shared : exclusive) << QString::number(number);
        wanted.push_back(lock);
    }
    if (wanted.empty())
        return;
    const QString sql = "SELECT 1 / ((SELECT coalesce(bool_and(pg_try_advisory_xact_lock_shared(k)), true) "
                        "FROM unnest(?::bigint[]) AS k) AND (SELECT coalesce(bool_and(pg_try_advisory_xact_lock(k)), "
                        "true) FROM unnest(?::bigint[]) AS k))::integer";
    const Values keys{'{' + shared.join(',') + '}', '{' + exclusive.join(',') + '}'};
    if (maySend()) {
        // The server divides by whether all were granted, and so fails the transaction where one was not.
        link_.send(sql, keys, [message, wanted](const QString&) { throw HeldLockError(message, wanted); });
    } else {
        try {
            run(sql, keys);
        } catch (const StoreError& error) {
            if (link_.lastState() != "22012")
                throw;
            throw HeldLockError(message, wanted);
        }
    }
    for (const sql::LockRequest& lock : wanted) {
        LockHold& hold = guarded_[numberOf(lock.first)];
        hold = std::max(hold, lock.second);
    }
}

bool ServerEngine::isInTheWay(std::span<const sql::LockRequest> locks) {
    // Outside a transaction each goes again as soon as it is granted.
    Values keys;
    return !answer(run("SELECT " + lockCalls("pg_try_advisory_xact_lock", locks, " AND ", keys), keys));
}

template <typename Write>
auto ServerEngine::written(Write write) {
    if (link_.isInTransaction() && !scanAlone_)
        return write();
    // Alone, a write takes the write lock as a transaction does, so that it never falls between another's reading
    // and writing.
    begin();
    try {
        auto result = write();
        link_.command("COMMIT");
        committed();
        return result;
    } catch (const StoreError&) {
        if (link_.isInTransaction() && !link_.isBroken())
            link_.command("ROLLBACK");
        throw;
    }
}

void ServerEngine::begin() {
    refuseWhileScanningAlone("BEGIN");
    nextIds_.clear();
    insertedInto_.clear();
    insertedRows_.clear();
    guarded_.clear();
    for (;;) {
        // A link lost between saves, or cut in a wait for the lock that the clerk chose to wait for again.
        if (link_.isBroken())
            reconnectForSave();
        // Once the write lock is held no other station takes a row id, so the last ids of the tables that the
        // station inserted into last time, read with the lock, tell the ids of its next insertions.
        QStringList lastIds;
        if (foreseesIds_) {
            for (const TableDefinition* table : recentTables_) {
                const QString name = sql::quoted(table->name).replace('\'', "''");
                lastIds << QString("CASE WHEN to_regclass('%1') IS NOT NULL THEN "
                                   "pg_sequence_last_value(pg_get_serial_sequence('%1', 'rid')::regclass) END")
                               .arg(name);
            }
        }
        const QString start = "BEGIN; " + lockCall("pg_advisory_xact_lock", writeLock, catalogue_) +
                              (lastIds.isEmpty() ? QString() : "; SELECT " + lastIds.join(", "));
        try {
            // The server ends the wait for the lock after its lock_timeout; an answer that has not come a moment
            // after that never will, and the clerk is asked again, as for a lock still held.
            const Link::Patience lockWait(link_, milliseconds(lockTimeout_.value_or(lockTimeoutOf(policy_))) +
                                                     std::min(lockAnswerGrace, silence_));
            const Result answer = link_.command(start);
            if (!lastIds.isEmpty())
                for (int column = 0; column < std::ssize(recentTables_); ++column)
                    if (!PQgetisnull(answer.get(), 0, column))
                        nextIds_[recentTables_[column]] =
                            QByteArray(PQgetvalue(answer.get(), 0, column)).toLongLong() + 1;
            return;
        } catch (const StoreError&) {
            const bool refused = link_.lastState() == lockRefused || link_.wasCut();
            if (link_.isInTransaction() && !link_.isBroken())
                link_.command("ROLLBACK");
            if (refused) {
                lockWasRefused();
            } else if (!lastIds.isEmpty() && !link_.isBroken()) {
                // The ids are only a saving: a server that will not tell them is asked for each as it comes.
                foreseesIds_ = false;
            } else {
                throw;
            }
        }
    }
}

void ServerEngine::reconnectForSave() {
    try {
        link_.reconnect();
        startSession();
    } catch (const StoreError& error) {
        // Nothing of the save has reached the server.
        throw StoreError("與資料庫伺服器的連線中斷,資料未存入", error.detail());
    }
    heldAgain();
}

void ServerEngine::heldAgain() {
    // The marks that were to go with the next statement, or were not taken, are among those taken again.
    holdsWithNext_.clear();
    notTaken_.clear();
    if (reconnected)
        reconnected();
}

void ServerEngine::insertingInto(const TableDefinition& table, std::size_t rows) {
    insertedRows_[&table] += rows;
    // A station mostly saves the same things again, such as a payment with its lines: the first few tables are those
    // whose ids the next transaction asks for.
    constexpr std::size_t mostTables = 8;
    if (insertedInto_.size() < mostTables && std::ranges::find(insertedInto_, &table) == insertedInto_.end())
        insertedInto_.push_back(&table);
}

void ServerEngine::committed() {
    if (!insertedInto_.empty())
        recentTables_ = std::exchange(insertedInto_, {});
    nextIds_.clear();
    // The server learns what a table holds only a while after it has grown, and until then plans its reads as if it
    // were small: after a batch of rows one index can look as good as another, and a member's lines be sought
    // through every row of a date. A table that has grown enough is therefore measured as soon as the commit is
    // done, beside the station rather than on its way.
    for (const auto& [table, rows] : std::exchange(insertedRows_, {}))
        measurer_.grew(qualifiedName(*table), rows);
}

QString ServerEngine::qualifiedName(const TableDefinition& table) const {
    for (const DatabaseDefinition& database : catalogue_.databases)
        for (const TableDefinition& each : database.tables)
            if (&each == &table)
                return sql::quoted(schemaOf(database)) + '.' + sql::quoted(table.name);
    return sql::quoted(table.name);
}

bool ServerEngine::isInTransaction() const {
    return link_.isInTransaction();
}

void ServerEngine::awaitMeasures() {
    // Within a transaction the station may hold what a measure waits for.
    if (!link_.isInTransaction())
        measurer_.awaitRenewed();
}

Cursor ServerEngine::select(const QString& sql, const Values& parameters) {
    const Link::Statement written = forServer(sql, parameters);
    return Rows(run(written.sql, written.parameters, written.planning), &expressionFields_, sql).all();
}

Cursor ServerEngine::selectAsItStands(const QString& sql, const Values& parameters) {
    // No tree tells where its values stand, as in a step's seek written in the server's own terms: it is planned
    // for them each time, whatever the statement before it asked.
    return Rows(run(sql, parameters, Link::Planning::EachTime)).all();
}

void ServerEngine::scan(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit) {
    scanFetching(sql, parameters, visit, 2000);
}

void ServerEngine::scanNarrow(const QString& sql, const Values& parameters,
                              const std::function<bool(const Row&)>& visit) {
    // Some 50 bytes a row in the client's result: a batch of a megabyte or two.
    scanFetching(sql, parameters, visit, 25'000);
}

void ServerEngine::scanFetching(const QString& sql, const Values& parameters,
                                const std::function<bool(const Row&)>& visit, int rowsFetched) {
    // The client library holds a result whole, so a scan of a million rows reads them through a cursor, a batch at
    // a time; the first batch comes with its declaration in one wait. Outside a transaction the scan reads in a
    // read-only transaction of its own, which holds the cursor for as long as it reads: the server sends each batch
    // as soon as it has it, where a cursor that outlives its transaction is filled with the whole result before the
    // first answer. A reader holds up no other station's save. Inside the caller's transaction the cursor is held
    // as the transaction's own. One name for each depth, as a visit may scan in turn.
    // A scan reads many rows, and planned without the measures of a load's tables it may read them many times over
    // (a list over a million customers ran for many minutes); a look-up by key is planned alike either way.
    awaitMeasures();
    const QString name = QString("scanned%1").arg(scansOpen_);
    const QString fetch = QString("FETCH %1 FROM ").arg(rowsFetched) + name;
    const Link::Statement written = forServer(sql, parameters);
    const bool alone = !link_.isInTransaction();
    const QString declaration =
        "DECLARE " + name + " NO SCROLL CURSOR " + (alone ? "" : "WITH HOLD ") + "FOR " + written.sql;
    Result first = retried(sql, [&] {
        if (!alone) {
            link_.send(declaration, written.parameters, {}, written.planning);
            return link_.run(fetch);
        }
        try {
            link_.send("BEGIN READ ONLY", {});
            link_.send(declaration, written.parameters, {}, written.planning);
            return link_.run(fetch);
        } catch (const StoreError&) {
            // Ended without a wait, so that the failure is still the one that a refused lock is asked about.
            if (!link_.isBroken() && link_.isInTransaction())
                link_.post("ROLLBACK", {});
            throw;
        }
    });
    ++scansOpen_;
    if (alone)
        scanAlone_ = true;
    const auto close = [&] {
        --scansOpen_;
        if (alone)
            scanAlone_ = false;
        if (link_.isBroken())
            return;
        // The transaction's end closes its cursor; a failed one ends as a rollback.
        if (alone) {
            if (link_.isInTransaction())
                link_.post("COMMIT", {});
        } else if (link_.isInFailedTransaction())
            return;
        else if (link_.isInTransaction())
            link_.send("CLOSE " + name, {});
        else
            link_.post("CLOSE " + name, {});
    };
    try {
        for (;;) {
            const Rows rows(first ? std::move(first) : run(fetch, {}), &expressionFields_, sql);
            int index = 0;
            while (index < rows.count() && visit(rows.at(index)))
                ++index;
            if (index < rows.count() || rows.count() < rowsFetched)
                break;
        }
    } catch (...) {
        close();
        throw;
    }
    close();
}

void ServerEngine::refuseWhileScanningAlone(const QString& sql) const {
    if (scanAlone_)
        throw StoreError("資料庫作業失敗",
                         QString("%1: a write while a scan outside a transaction reads, in a read-only transaction of "
                                 "its own: %2")
                             .arg(link_.subject(), sql));
}

std::vector<Cursor> ServerEngine::selectEach(const QString& sql, const std::vector<Values>& parameters) {
    std::vector<Values> fitted;
    const Link::Statement written = forServer(sql, parameters, fitted);
    std::vector<Result> answers = retried(sql, [&] { return link_.runEach(written.sql, fitted, written.planning); });
    std::vector<Cursor> results;
    results.reserve(answers.size());
    for (Result& answer : answers)
        results.push_back(Rows(std::move(answer), &expressionFields_, sql).all());
    return results;
}

std::vector<Cursor> ServerEngine::selectTogether(const std::vector<Query>& reads) {
    if (reads.empty())
        return {};
    std::vector<Link::Statement> written;
    written.reserve(reads.size());
    for (const Query& read : reads)
        written.push_back(forServer(read.sql, read.parameters));
    std::vector<Result> answers = retried(reads.front().sql, [&] { return link_.runTogether(written); });
    std::vector<Cursor> results;
    results.reserve(answers.size());
    for (std::size_t index = 0; index < answers.size(); ++index)
        results.push_back(Rows(std::move(answers[index]), &expressionFields_, reads[index].sql).all());
    return results;
}

std::optional<Row> ServerEngine::selectFirst(const QString& sql, const Values& parameters) {
    const Link::Statement written = forServer(sql, parameters);
    const Rows rows(run(written.sql, written.parameters, written.planning), &expressionFields_, sql);
    return rows.count() > 0 ? std::optional(rows.at(0)) : std::nullopt;
}

Value ServerEngine::selectValue(const QString& sql, const Values& parameters) {
    const Link::Statement written = forServer(sql, parameters);
    return Rows(run(written.sql, written.parameters, written.planning), &expressionFields_, sql).firstValue();
}

void ServerEngine::expect(const QString& sql, const Values& parameters, const QString& whenNone) {
    if (!maySend()) {
        Engine::expect(sql, parameters, whenNone);
        return;
    }
    // The server divides by the number of rows found, and so fails the transaction where it is none.
    const Link::Statement written = forServer(sql, parameters);
    link_.send(
        "SELECT 1 / count(*) FROM (" + written.sql + ") AS found", written.parameters,
        [whenNone](const QString& detail) { throw ConflictError(whenNone, detail); }, written.planning);
}

int ServerEngine::execute(const QString& sql, const Values& parameters) {
    const bool ends = sql.startsWith("ROLLBACK") || sql.startsWith("COMMIT");
    const bool ownStep = ends || sql.startsWith("SAVEPOINT") || sql.startsWith("RELEASE");
    // A statement of the business may take row ids of its own; a rollback or commit ends what was foreseen.
    if (!ownStep || ends)
        nextIds_.clear();
    if (ends || sql.startsWith("ROLLBACK"))
        guarded_.clear();
    // What was sent before a rollback is rolled back with it, failed or not; a failure skipped on the server would
    // skip the rollback too.
    if (sql.startsWith("ROLLBACK")) {
        try {
            link_.settle();
        } catch (const StoreError& error) {
            qWarning("%s", error.what());
        }
    }
    if ((sql.startsWith("SAVEPOINT") || sql.startsWith("RELEASE")) && parameters.empty() && maySend() &&
        !link_.awaitsFallible()) {
        link_.sendStep(sql);
        return 0;
    }
    const auto changed = [&] {
        const Link::Statement written = forServer(sql, parameters);
        return QByteArray(PQcmdTuples(run(written.sql, written.parameters, written.planning).get())).toInt();
    };
    if (!ownStep)
        return written(changed);
    const int count = changed();
    if (sql == "COMMIT")
        committed();
    return count;
}

void ServerEngine::changeRow(const QString& sql, const Values& parameters, const QString& whenGone) {
    if (!maySend()) {
        Engine::changeRow(sql, parameters, whenGone);
        return;
    }
    const Link::Statement written = forServer(sql, parameters);
    if (whenGone.isEmpty()) {
        link_.send(written.sql, written.parameters, {}, written.planning);
        return;
    }
    // The server divides by the number of rows changed, and so fails the transaction where it is none.
    link_.send(
        "WITH changed AS (" + written.sql + " RETURNING 1) SELECT 1 / count(*) FROM changed", written.parameters,
        [whenGone](const QString& detail) { throw ConflictError(whenGone, detail); }, written.planning);
}

const QString& ServerEngine::rowInsertion(const TableDefinition& table) {
    QString& insertion = insertions_[&table];
    if (insertion.isEmpty())
        insertion = sql::insertion(table) + " RETURNING rid";
    return insertion;
}

RowId ServerEngine::insert(const TableDefinition& table, const Values& values) {
    return written([&] {
        insertingInto(table);
        if (const auto next = nextIds_.find(&table); next != nextIds_.end() && maySend()) {
            const RowId id = next->second++;
            Values checked = values;
            checked.push_back(id);
            QString& insertion = checkedInsertions_[&table];
            if (insertion.isEmpty())
                insertion = sql::insertion(table) + " RETURNING 1 / (rid = ?)::integer";
            link_.send(insertion, checked, [id, name = table.name](const QString& detail) {
                throw StoreError("資料庫作業失敗",
                                 QString("%1 (%2: row id %3 was foreseen)").arg(detail, name).arg(id));
            });
            return id;
        }
        const RowId id = Rows(run(rowInsertion(table), values)).firstValue().number().toInteger();
        nextIds_[&table] = id + 1;
        return id;
    });
}

std::vector<RowId> ServerEngine::insertAll(const TableDefinition& table, const std::vector<Values>& rows) {
    insertingInto(table, rows.size());
    const std::vector<RowId> ids = takeRowIds(table, static_cast<int>(rows.size()));
    // The rows go as one stream that the server reads as it stores them, without a statement to plan or values to
    // bind for each: most of a batch's time on the server is its indexes then.
    QByteArray data;
    data.reserve(static_cast<qsizetype>(rows.size()) * 32 * (table.columns->count() + 1));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        data += QByteArray::number(ids[index]);
        for (const Value& value : rows[index]) {
            data += '\t';
            appendCopied(data, value);
        }
        data += '\n';
    }
    const QString copying = copyingOf(table);
    retried(copying, [&] { return link_.copyIn(copying, data); });
    if (!ids.empty() && maySend())
        nextIds_[&table] = ids.back() + 1;
    return ids;
}

std::vector<RowId> ServerEngine::takeRowIds(const TableDefinition& table, int count) {
    // The write lock is held, so no other station takes ids in between: the sequence is moved on past all of them at
    // once, which costs the server one step where taking each would cost one for every row. Those taken follow every
    // stored one.
    const QString sequence = sql::quoted(table.name);
    const Result taken = run("SELECT setval(pg_get_serial_sequence(?, 'rid'), "
                             "nextval(pg_get_serial_sequence(?, 'rid')) + ? - 1)",
                             {sequence, sequence, count});
    const RowId last = PQntuples(taken.get()) == 1 ? QByteArray(PQgetvalue(taken.get(), 0, 0)).toLongLong() : 0;
    if (last < count)
        throw StoreError(
            "資料庫作業失敗",
            QString("%1: no row ids taken for %2 rows of %3").arg(link_.subject()).arg(count).arg(table.name));
    std::vector<RowId> ids(static_cast<std::size_t>(count));
    std::iota(ids.begin(), ids.end(), last - count + 1);
    return ids;
}

QString ServerEngine::inBig5Order(const QString& term) const {
    // The function schema is on the session's search path, and a statement that names the key so is read whole.
    return QString("big5key(%1)").arg(term);
}

void ServerEngine::reindex() {
    const Link::Patience patience(link_, maintenanceBound);
    for (const DatabaseDefinition& database : catalogue_.databases)
        for (const TableDefinition& table : database.tables)
            link_.command("REINDEX TABLE " + sql::quoted(schemaOf(database)) + '.' + sql::quoted(table.name));
}

void ServerEngine::pack() {
    // VACUUM gives the room back to the table without locking it; FULL would give it back to the disk.
    const Link::Patience patience(link_, maintenanceBound);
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
