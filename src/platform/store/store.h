#pragma once

#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/server_address.h"
#include "platform/values/error.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace nv {

namespace sql {
class Engine;
}
class Occupancy;
struct TableHolding;

/// A store could not do what it was asked. Its message is the system's own words, fit for the clerk; the file or
/// server and the engine's own words are its detail, which goes to standard error and never to the screen.
class StoreError : public Error {
public:
    using Error::Error;
    StoreError(const QString& message, const QString& detail);

    const QString& detail() const { return detail_; }

private:
    QString detail_;
};

/// Another station has changed or deleted the row that was to be written.
class ConflictError : public StoreError {
public:
    using StoreError::StoreError;
};

/// Inside a transaction, a lock that another station kept beyond the lock policy's patience.
class LockError : public StoreError {
public:
    using StoreError::StoreError;
};

/// One of the locks that stations hold on the office's tables: the whole table, one of its rows, or the mark of a
/// station that has it open. Every station names a lock alike, so that they meet on it.
struct TableLock {
    static constexpr RowId whole = 0;
    static constexpr RowId open = -1;

    QString table;      ///< In lower case.
    RowId part = whole; ///< A row id, or one of the above.

    friend bool operator==(const TableLock&, const TableLock&) = default;
    bool isRecord() const { return part > 0; }
};

enum class LockHold { Shared, Exclusive };

/// Inside a transaction, a write that meets a lock which another station holds on what it writes. The transaction
/// fails whole, without waiting there, so that the station holding the lock can still write; Store::awaitRelease()
/// then waits outside it, and the save may run again.
class HeldLockError : public LockError {
public:
    HeldLockError(const QString& message, std::vector<std::pair<TableLock, LockHold>> locks)
        : LockError(message), locks_(std::move(locks)) {}
    /// Every lock that the write asked for, of which one at least was in the way.
    const std::vector<std::pair<TableLock, LockHold>>& locks() const { return locks_; }

private:
    std::vector<std::pair<TableLock, LockHold>> locks_;
};

/// A query and its parameters, one of several reads sent together.
struct Query {
    QString sql;
    Values parameters;
};

/// What lookUp() finds for a key: the field `wanted` of the first row of `table`, in stored order, whose `field` holds
/// the key.
struct LookUp {
    QString table;
    QString field;
    QString wanted;

    friend bool operator==(const LookUp&, const LookUp&) = default;
};

/// A value of a row's field `own` as the table's field `stored` of the same name keeps it, on every way in: converted
/// where the two differ, a key (`isKey`) never cut, and a text that holds a NUL refused. Throws ValueError.
Value storedValue(const Value& value, const Field& own, const Field& stored, bool isKey);

/// What a write does when another station has changed the row since it was read.
enum class OnConflict { Overwrite, Fail };

/// One station's connection to the databases of a catalogue.
///
/// SQL selects, joins, filters and orders; amounts are added and multiplied in C++, as Decimal. Text and amounts
/// compare rightly in SQL (`ctmname >= ?`, `amount > payamo`, `BETWEEN`, `min()`, `max()`: texts in Big5 order and
/// without trailing blanks, on both stores; an ORDER BY of a text field too), and `instr(field, ?)` is "contains", and
/// `cut(text, bytes)` cuts at a Big5 width, and `undashed_instr(field, ?)` is "contains, with every '-' of the field
/// left out". `LIKE` ignores the case of ASCII letters alone; a pattern with a backslash names its escape sign
/// (`ESCAPE '\'`), which a server would otherwise take for one. A result that SQL worked out in floating point is
/// refused. Every value reaches SQL as a parameter; every failure
/// throws.
class Store {
public:
    /// Creates the catalogue's database `database`, with every table empty, as the new file `path`, and checks
    /// each view's query against it. `onStep` is told "table" or "view" and the name before each.
    static void create(const DatabaseDefinition& database, const QString& path,
                       const std::function<void(const QString& kind, const QString& name)>& onStep = {});
    static QString fileOf(const DatabaseDefinition& database, const QString& folder);
    /// Connects to the server and checks what an office needs of it: a database in UTF-8 and the right to make
    /// schemas in it. Throws StoreError that says what is wrong.
    static void probe(const ServerAddress& server);
    /// What tells one whole load of the catalogue's databases onto `server` from the next: the server's numbers of
    /// their schemas, which each load makes anew in its one transaction. Throws StoreError.
    static QString generationOn(const Catalogue& catalogue, const ServerAddress& server);

    /// Opens the catalogue's files in `folder`. They must exist and be sound. The catalogue outlives the store.
    /// It is refused while another station has the folder in ExclusiveUse.
    /// With a server, the databases are the server's, each a schema of its own, and those that it lacks are made
    /// there; `folder` is then only the data folder that the office's files are kept in.
    Store(const Catalogue& catalogue, const QString& folder, std::optional<ServerAddress> server = {});
    ~Store();

    const Catalogue& catalogue() const;
    const QString& folder() const;
    /// The server whose databases these are; nothing for files.
    const std::optional<ServerAddress>& server() const;
    /// What databases made by an earlier version lacked of the catalogue when they were opened: "table" for a table,
    /// "table.field" for a field. The structure update brings them to the catalogue.
    QStringList lackedStructure();

    /// Called, outside any transaction, each time a lock has been refused for a moment (a quarter of a second, or the
    /// patience where that is shorter). While it answers true the
    /// wait goes on; false gives it up, as a refusal inside a transaction does.
    void onLockRefused(std::function<bool()> handler);
    /// Inside a transaction the wait ends there: the statement throws LockError with this message, and the
    /// transaction is rolled back. The message is asked for each time, so that it speaks the language of that moment.
    void setLockRefusal(std::function<QString()> message);
    void setLockRefusal(const QString& message) {
        setLockRefusal([message] { return message; });
    }
    /// How long a lock is waited for inside a transaction before it fails; outside one the handler is called after the
    /// patience or a moment, whichever is the shorter.
    void setLockPatience(std::chrono::milliseconds patience);

    /// This station's locks on a row of a table and on a whole table, which other stations meet in their own locks
    /// and in their writes (a write waits only for a lock on what it writes). They last until unlockTable() and go at
    /// once with a station that dies. A record lock is refused while another station holds the row or the whole
    /// table; a table lock while another holds the table or any row of it. A refused one is waited for as a lock is
    /// outside a transaction; given up, it throws LockError. Inside a transaction there is no waiting.
    void lockRecord(const QString& table, RowId row);
    void lockTable(const QString& table);
    /// Lets go of this station's record and table locks on the table.
    void unlockTable(const QString& table);
    /// Marks the table open at this station for as long as the result lives. A server is told with the next
    /// statement, so that an opening waits for nothing more, or, for a table that the store does not read, at once.
    /// While another station has the table alone, the opening waits as a lock does.
    enum class Telling { WithNextRead, AtOnce };
    std::shared_ptr<void> markOpen(const QString& table, Telling telling = Telling::WithNextRead);
    /// Has the table alone, when no other station has it open: none can open it then until endAlone(). False changes
    /// nothing.
    bool openAlone(const QString& table);
    void endAlone(const QString& table);
    /// Outside a transaction: waits, as a refused lock does, until the locks that stopped a write are free. Given up,
    /// it throws LockError.
    void awaitRelease(const HeldLockError& held);
    /// Whether what stopped the write is another station's record lock, and not its file lock: the wait speaks of
    /// the one that is in the way.
    bool isRecordInTheWay(const HeldLockError& held);
    /// For a write to a table that lies outside the store, such as a table file, which no transaction guards: keeps
    /// other stations' locks off the table and off the rows that the write changes for as long as the result lives.
    /// Throws HeldLockError where another station holds one of them, as a save in a transaction does.
    [[nodiscard]] std::shared_ptr<void> holdForWrite(const QString& table, const std::set<RowId>& rows);

    /// The result as a work table. A column that is a table's field has that field's type, and so has an expression
    /// named after a date, number or logical field, as `ifnull((SELECT day ...), '') AS day` or an unnamed
    /// `max(amount)`: the same on both stores. NULL reads as the empty value. The column `rid`, which `*` includes, is
    /// no field: it becomes the row's id.
    Cursor select(const QString& sql, const Values& parameters = {});
    /// A query in the store's own SQL, which neither the grammar reads nor the store writes: the program's own
    /// questions to one kind of store, of its catalogue or its sessions. Never a statement that a site program or a
    /// layout wrote, which select() takes. Its columns have the types that the store gives them.
    Cursor selectAsItStands(const QString& sql, const Values& parameters = {});
    /// The result of the query for each set of parameters, in order, as select() gives them; a server is sent them
    /// all before it answers, instead of one at a time.
    std::vector<Cursor> selectEach(const QString& sql, const std::vector<Values>& parameters);
    /// The results of several queries, in order, as select() gives them: a server is sent them all before it answers,
    /// so that the reads of one screen or of one save cost one wait for the server. A failure of any is the failure.
    std::vector<Cursor> selectTogether(const std::vector<Query>& reads);
    /// Checks that the query finds a row; where it finds none, ConflictError with `whenNone`. Inside a transaction a
    /// server is sent it without waiting, as writes are: its failure then comes from a later statement.
    void expect(const QString& sql, const Values& parameters, const QString& whenNone);
    /// Hands over the rows one by one without keeping them, until `visit` answers false. `visit` shows no dialog.
    /// Outside a transaction, on a server, `visit` may read but not write: the rows come in a read-only transaction
    /// of the scan's own, so that they stream, and a write in it is refused.
    void scan(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit);
    /// As scan(), for rows of a few short fields, such as the ids of a long list and its keys: a server sends many
    /// more of them to each answer, so that the waits grow with the bytes read rather than with the rows.
    void scanNarrow(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit);
    std::optional<Row> selectFirst(const QString& sql, const Values& parameters = {});
    /// The first column of the first row; with no row, that column's empty value.
    Value selectValue(const QString& sql, const Values& parameters = {});
    /// Runs one statement and answers how many rows it changed.
    int execute(const QString& sql, const Values& parameters = {});
    /// Files only: runs a statement in SQLite's own SQL as it stands, which names the files attached to the store's
    /// connection and the functions of the files' own; the store's grammar would take a table of another file for its
    /// own. It takes no lock of a table: for files that no other station knows. Throws StoreError on a server.
    int executeAsItStands(const QString& sql);
    /// The same, as a way to try: false, with nothing logged, where a constraint of a table or a value that a
    /// function of the files refuses (asitstands(), carried()) refuses the statement, which then changed nothing.
    /// Any other failure throws StoreError, as ever.
    bool tryExecuteAsItStands(const QString& sql);

    /// The first row, in stored order, whose `field` holds `key`. Table and field are checked against the catalogue.
    std::optional<Row> find(const QString& table, const QString& field, const Value& key);
    bool contains(const QString& table, const QString& field, const Value& key);
    /// The field `wanted` of the row that find() gives, or that field's empty value.
    Value lookUp(const QString& table, const QString& field, const Value& key, const QString& wanted);
    /// The read of what lookUp() finds for each key that `keys` gives, to send with other reads: `keys` is what goes
    /// inside `IN (...)`, a query of one column or a list of values. Its rows hold the key field and the wanted one,
    /// in stored order, so that a key's first row is what lookUp() gives; a key of no row has none.
    Query lookingUp(const LookUp& look, const Query& keys) const;

    /// An empty row of the table, to fill and insert.
    Row newRow(const QString& table) const;
    /// Gives `row`, a row of `table`, the fields that `source` shares with it by name, as the table stores them. A
    /// key that would not come whole throws ValueError, which names the field: rows from outside are matched and
    /// stored by the key that the table holds.
    void assign(const QString& table, Row& row, const Row& source) const;
    /// Stores the fields that `row` and the table share by name, and marks the row as stored. A rollback does not
    /// take the mark back: rows that must be saved again after a failure belong in a View.
    ///
    /// Inside a transaction a server is sent insertions, updates and removals without waiting for their answers: the
    /// failure of one then comes from a later statement, at the latest from the commit of the transaction (or of the
    /// nested one) that holds it, which it fails as it would have failed the write itself.
    void insert(const QString& table, Row& row);
    void insert(const QString& table, Row&& row) { insert(table, row); }
    /// Inserts each of the rows as insert() does, in order, all of them or none; much quicker than one by one on a
    /// server, which is sent them all before it answers.
    void insertAll(const QString& table, std::span<Row> rows);
    /// Writes the changed fields by row id and marks the row as stored. A changed row that is gone is a failure.
    void update(const QString& table, Row& row, OnConflict conflict = OnConflict::Overwrite);
    /// A row that is already gone is no failure.
    void remove(const QString& table, const Row& row, OnConflict conflict = OnConflict::Overwrite);

    bool inTransaction() const;
    /// How many outermost transactions this store has committed, every single write among them: a step that meets
    /// another station's lock may be run again only while this is as it was when the step began.
    std::uint64_t commitsMade() const;
    /// An ORDER BY term, or a side of a comparison, that puts texts in Big5 order and can use the tags' indexes.
    /// In SQL that must run on either store, `big5key(text)` gives a text's sort key.
    QString inBig5Order(const QString& term) const;
    /// Whether a read's condition that holds of no row is best put in its WHERE rather than in its limit.
    bool testsRowlessConditionsFirst() const;

    /// Copies every database into `folder`, as they all stood at one moment, while other stations go on working.
    /// Files of the same names are replaced only when every copy is whole and sound.
    void snapshot(const QString& folder);
    /// Replaces every database with the one in its SQLite file in `folder`, all or none, as whileClosed() would.
    /// The caller holds an ExclusiveUse. For files, `folder` must be another than the data folder. A server takes
    /// the rows of each table of the catalogue by field name into tables made anew, as the files give them, and
    /// `progress` is told of it before the first table with 0 and after each one; files are copied whole, and it
    /// is told once at the end.
    void replaceWithFiles(const QString& folder, const std::function<void(int tablesDone, int tables)>& progress = {});
    /// Builds every index afresh.
    void reindex();
    /// Gives back the room of deleted rows. Row ids stay.
    void pack();

    /// Whether no other station has the folder open.
    bool isAlone() const;
    /// Closes the files, runs `work` on the folder that holds them, which it may replace, and opens them again, also
    /// when `work` throws. References to the store stay valid. The caller holds an ExclusiveUse.
    /// On a server, `work` is given a private folder with a snapshot of the databases as files, and what it leaves
    /// there takes the databases' place in one transaction when it ends without a failure.
    void whileClosed(const std::function<void(const QString& folder)>& work);

private:
    friend class ExclusiveUse;
    friend class Transaction;
    struct State;

    void open();
    sql::Engine& engine() const;
    Occupancy& occupancy();
    void changeRow(const TableDefinition& table, const Row& row, OnConflict conflict, const QString& sql,
                   const Values& parameters, const QString& whenGone);
    void refuseIfChangedElsewhere(const TableDefinition& table, const Row& row);
    /// Takes, for a new engine, what this station held with the one before it.
    void takeHoldingsAgain() noexcept;
    /// What this station can take again of its holding of a table, which it cannot take whole.
    TableHolding heldOnly(const QString& table, const TableHolding& holding);
    /// Tries `attempt` until it succeeds, as the lock policy waits.
    void waitForLock(const std::function<bool()>& attempt);
    enum class Writes { Row, NewRows, AnyRows };
    /// Keeps, for the rest of the transaction, the locks of other stations off what a write changes, or throws
    /// HeldLockError where one of them holds it.
    void guardWrite(const TableDefinition& table, Writes writes, RowId row = 0);
    /// Runs a write inside a transaction, one of its own when none is open, with its guard.
    template <typename Write>
    auto guarded(const TableDefinition& table, Writes writes, RowId row, Write write);

    std::unique_ptr<State> state_;
};

/// Holds the write lock from construction to commit(), and rolls back when it ends without one. Nested ones are
/// savepoints. Whatever is read in order to be changed is read inside it, and no dialog is shown while it lives.
class Transaction {
public:
    explicit Transaction(Store& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Store& store() const { return store_; }
    void commit();
    /// Runs `undo` if this transaction, or one around it, is rolled back: for state in memory that mirrors a write.
    void onRollback(std::function<void()> undo);

private:
    void rollBack() noexcept;

    Store& store_;
    int depth_;             ///< How many transactions are around this one.
    std::size_t firstUndo_; ///< Where its own undo steps begin among those of the store.
    bool open_ = true;
};

} // namespace nv
