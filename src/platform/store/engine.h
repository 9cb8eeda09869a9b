#pragma once

#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/store.h"

#include <chrono>
#include <functional>
#include <span>

namespace nv::sql {

/// How a connection waits for the locks of other stations: each try ends after `patience` (outside a transaction
/// after a moment at most, so that no window is held still while a clerk's lock lasts). Outside a transaction
/// `onRefused` is told and answers whether the next try begins; when it answers no, or inside a transaction, the
/// statement fails with a LockError of `refusal`'s message, which is asked for when the wait ends.
struct LockPolicy {
    std::chrono::milliseconds patience = std::chrono::seconds(5);
    std::function<bool()> onRefused;
    std::function<QString()> refusal;

    /// The wait is over: the failure that ends it.
    LockError givenUp() const { return LockError(refusal ? refusal() : QString("目前檔案被鎖定,請重試")); }
};

using LockRequest = std::pair<TableLock, LockHold>;

/// The same number for a table's name at every station.
quint32 lockNumberOf(const QString& table);

/// One station's connection to the databases of a catalogue, in one kind of store: what Store asks of SQLite files
/// or of a database server. Every failure is a StoreError.
class Engine {
public:
    virtual ~Engine() = default;

    virtual Cursor select(const QString& sql, const Values& parameters) = 0;
    virtual void scan(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit) = 0;
    /// As scan(), for rows of a few short fields: a server sends more of them to each answer.
    virtual void scanNarrow(const QString& sql, const Values& parameters,
                            const std::function<bool(const Row&)>& visit) {
        scan(sql, parameters, visit);
    }
    /// The query's result for each set of parameters, in order.
    virtual std::vector<Cursor> selectEach(const QString& sql, const std::vector<Values>& parameters) {
        std::vector<Cursor> results;
        results.reserve(parameters.size());
        for (const Values& each : parameters)
            results.push_back(select(sql, each));
        return results;
    }
    /// Each query's result, in order.
    virtual std::vector<Cursor> selectTogether(const std::vector<Query>& reads) {
        std::vector<Cursor> results;
        results.reserve(reads.size());
        for (const Query& read : reads)
            results.push_back(select(read.sql, read.parameters));
        return results;
    }
    /// A query in the store's own SQL, taken as it stands: see Store::selectAsItStands().
    virtual Cursor selectAsItStands(const QString& sql, const Values& parameters) = 0;
    virtual std::optional<Row> selectFirst(const QString& sql, const Values& parameters) = 0;
    virtual Value selectValue(const QString& sql, const Values& parameters) = 0;
    /// Throws ConflictError with `whenNone` unless the query finds a row. Inside a transaction a server may send it
    /// without waiting for its answer, as changeRow() does.
    virtual void expect(const QString& sql, const Values& parameters, const QString& whenNone) {
        if (!selectFirst(sql, parameters))
            throw ConflictError(whenNone);
    }
    /// Runs one statement and answers how many rows it changed.
    virtual int execute(const QString& sql, const Values& parameters = {}) = 0;
    /// The same for a statement in the files' own SQL, run as it stands: a copy between attached files.
    virtual int executeAsItStands(const QString&) { throw StoreError("這項作業只能在資料檔上進行"); }
    /// The same, answering false, with nothing logged, where a constraint or a value refuses it.
    virtual bool tryExecuteAsItStands(const QString&) { throw StoreError("這項作業只能在資料檔上進行"); }
    /// Runs an UPDATE or DELETE of one row by its id. Unless `whenGone` is empty, changing no row is a ConflictError
    /// with that message. Inside a transaction a server may send it without waiting for its answer: its failure then
    /// comes from the next statement that is waited for, at the latest the commit.
    virtual void changeRow(const QString& sql, const Values& parameters, const QString& whenGone) {
        if (execute(sql, parameters) == 0 && !whenGone.isEmpty())
            throw ConflictError(whenGone);
    }
    /// Stores one value for each of the table's fields, in order, and gives the new row's id. Inside a transaction a
    /// server may send it without waiting for its answer, as changeRow() does.
    virtual RowId insert(const TableDefinition& table, const Values& values) = 0;
    /// Stores many rows of one table, each as insert() does, and gives their ids in the same order. It is called
    /// inside a transaction.
    virtual std::vector<RowId> insertAll(const TableDefinition& table, const std::vector<Values>& rows) {
        std::vector<RowId> ids;
        ids.reserve(rows.size());
        for (const Values& values : rows)
            ids.push_back(insert(table, values));
        return ids;
    }

    /// Opens the outermost transaction and takes the write lock, waiting as the lock policy says.
    virtual void begin() = 0;
    /// Whether a transaction is open. After some failures it has rolled back, or can do nothing but roll back.
    virtual bool isInTransaction() const = 0;

    /// The term as ORDER BY and comparisons must take it to put texts in Big5 order.
    virtual QString inBig5Order(const QString& term) const = 0;
    /// Whether a read's condition that holds of no row goes in its WHERE, or in its limit, as one of 1 or 0: a server
    /// tests such a condition once, before it reads, and plans by a limit only when it knows it; SQLite skips the read
    /// for a limit of 0, and chooses its index worse with the condition beside the others.
    virtual bool testsRowlessConditionsFirst() const { return false; }

    virtual void snapshot(const QString& folder) = 0;
    virtual void reindex() = 0;
    virtual void pack() = 0;

    /// How long a lock is waited for, and what is done when that time has passed.
    virtual void setLockPolicy(const LockPolicy& policy) = 0;

    /// Takes all of the locks for this station, or none of them while another station is in the way. They are
    /// counted: letGo() gives back one of each, and a lock is free when none is left.
    virtual bool tryHold(std::span<const LockRequest> locks) = 0;
    virtual void letGo(std::span<const LockRequest> locks) noexcept = 0;
    /// Takes a shared lock with the next statement, where that spares a wait for the server; a refusal then fails that
    /// statement as a lock does. False where it cannot wait so and was refused now.
    virtual bool holdWithNext(const TableLock& lock) {
        const LockRequest shared{lock, LockHold::Shared};
        return tryHold({&shared, 1});
    }
    /// Inside a transaction: keeps the locks from other stations until it ends, or throws HeldLockError with `message`
    /// where another holds one of them in the way. A server may send it without waiting, as changeRow() does.
    virtual void guard(std::span<const LockRequest> locks, const QString& message) = 0;
    /// The transaction has ended.
    virtual void endGuards() noexcept {}
    /// Whether another station holds a lock in the way of one of these.
    virtual bool isInTheWay(std::span<const LockRequest> locks) = 0;

    /// What the databases lacked of the catalogue when they were opened, as lackedStructure() names it.
    QStringList lackedStructure;
    /// Called once a lost connection is made again, outside a transaction: the server has dropped this station's
    /// locks with the old one.
    std::function<void()> reconnected;
    int transactionDepth = 0;                     ///< How many Transaction objects are open.
    std::vector<std::function<void()>> undoSteps; ///< Theirs, oldest first.
};

} // namespace nv::sql
