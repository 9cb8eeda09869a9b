#pragma once

#include "platform/store/engine.h"
#include "platform/store/pg/link.h"
#include "platform/store/pg/measurer.h"
#include "platform/store/presence.h"
#include "platform/store/sql/syntax.h"

#include <future>
#include <map>

namespace nv {
class DatabaseFile;
}

namespace nv::pg {

/// The databases of a catalogue as schemas of one database on a server. Writers take one lock, at the start of the
/// transaction, as they do on SQLite, so a save never sees another half done; each station holds a shared lock for
/// as long as it is connected, which the server drops with a connection that dies.
class ServerEngine : public sql::Engine {
public:
    /// Makes the schemas that the database lacks. Refused while another station works alone.
    ServerEngine(const Catalogue& catalogue, const ServerAddress& address, const sql::LockPolicy& policy);

    Cursor select(const QString& sql, const Values& parameters) override;
    Cursor selectAsItStands(const QString& sql, const Values& parameters) override;
    void scan(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit) override;
    void scanNarrow(const QString& sql, const Values& parameters,
                    const std::function<bool(const Row&)>& visit) override;
    std::vector<Cursor> selectEach(const QString& sql, const std::vector<Values>& parameters) override;
    std::vector<Cursor> selectTogether(const std::vector<Query>& reads) override;
    std::optional<Row> selectFirst(const QString& sql, const Values& parameters) override;
    Value selectValue(const QString& sql, const Values& parameters) override;
    void expect(const QString& sql, const Values& parameters, const QString& whenNone) override;
    /// Inside a transaction a savepoint is begun, or ended, without waiting where nothing sent before it can fail:
    /// a failure is then still taken back with the transaction that holds it.
    int execute(const QString& sql, const Values& parameters) override;
    void changeRow(const QString& sql, const Values& parameters, const QString& whenGone) override;
    /// Inside a transaction, once the table's last id is known (read with the write lock, or given by an insertion),
    /// the next ids are too: the write lock keeps every other station from taking one, so each insertion is then sent
    /// without waiting, and checks on the server that it got the id foreseen.
    RowId insert(const TableDefinition& table, const Values& values) override;
    /// One stream of rows, their ids taken beforehand in one step, instead of a statement and its answer for each.
    std::vector<RowId> insertAll(const TableDefinition& table, const std::vector<Values>& rows) override;
    void begin() override;
    bool isInTransaction() const override;
    QString inBig5Order(const QString& term) const override;
    bool testsRowlessConditionsFirst() const override { return true; }
    /// Writes each database as a SQLite file, all as they stood at one moment.
    void snapshot(const QString& folder) override { snapshot(folder, Sealing::Sealed); }
    /// A copy that is worked on at once need not be checked and sealed for a restore, which checks an unsealed file.
    enum class Sealing { Sealed, Unsealed };
    void snapshot(const QString& folder, Sealing sealing);
    void reindex() override;
    void pack() override;
    void setLockPolicy(const sql::LockPolicy& policy) override;
    /// Advisory locks of the session, which the server drops with a connection that dies.
    bool tryHold(std::span<const sql::LockRequest> locks) override;
    void letGo(std::span<const sql::LockRequest> locks) noexcept override;
    /// Sent with the next statement of the business.
    bool holdWithNext(const TableLock& lock) override;
    /// Advisory locks of the transaction, tried without waiting, each once in a transaction.
    void guard(std::span<const sql::LockRequest> locks, const QString& message) override;
    bool isInTheWay(std::span<const sql::LockRequest> locks) override;

    /// Replaces every database with the tables of its SQLite file in `folder`, in one transaction, telling
    /// `progress` of each table as Store::replaceWithFiles() does.
    void load(const QString& folder, const std::function<void(int tablesDone, int tables)>& progress = {});
    Occupancy& occupancy() { return occupancy_; }

private:
    class Stations : public Occupancy {
    public:
        explicit Stations(ServerEngine& engine) : engine_(engine) {}
        bool isAlone() const override;

    private:
        bool enterAlone() override;
        void leaveAlone() noexcept override;
        ServerEngine& engine_;
    };

    /// The longest that maintenance of a whole table (rebuilding its indexes, packing it, loading it) works before it
    /// answers, at tens of millions of rows; the operating system's watch over the link finds a dead one all the same.
    static constexpr std::chrono::milliseconds maintenanceBound = std::chrono::hours(1);

    void startSession();
    void makeAbsentSchemas();
    /// Marks the schema as holding the indexes that the catalogue's tables have now.
    void markIndexDesign(const QString& schema, const DatabaseDefinition& database);
    /// Brings the indexes of a schema made by an earlier version to those of the catalogue's tables now: those no
    /// longer wanted go, those missing are built.
    void updateIndexes(const QString& schema, const DatabaseDefinition& database);
    /// Makes the functions that both stores provide, or brings those of an earlier version up to date.
    void makeFunctions();
    /// Waits, outside a transaction, for the measures of the tables that a load made, which a scan is planned by.
    void awaitMeasures();
    /// Runs a statement in the server's own SQL, connecting again first when the connection was lost between saves.
    Result run(const QString& sql, const Values& parameters, Link::Planning planning = Link::Planning::Either);
    /// A statement given to the store, as the server takes it: one of the grammar written in the server's SQL, with
    /// each parameter as the field that it is stored in holds it; a command of the store's own as it stands. Each
    /// statement is written once, and once more with its comparisons of whole numbers exact where a parameter
    /// compared with one first holds a fraction.
    Link::Statement forServer(const QString& sql, const Values& parameters);
    /// One text for several sets of parameters: the exact one where any set needs it.
    Link::Statement forServer(const QString& sql, const std::vector<Values>& parameters, std::vector<Values>& fitted);
    /// The statement's writing for the server, made the first time that it comes.
    struct Writing {
        QString sql;
        std::optional<QString> exact; ///< Made when first wanted.
        std::vector<std::optional<Field>> parameterFields;
        std::vector<int> wholeParameters;
        Link::Planning planning = Link::Planning::Either;
    };
    Writing& writingOf(const QString& sql);
    /// The text for parameters of which one may hold a fraction compared with a whole number.
    const QString& textFor(const QString& sql, Writing& writing, bool exact);
    Values fittedFor(const Writing& writing, const Values& parameters) const;
    /// Runs `work`, which sends `sql`, as run() does.
    template <typename Work>
    auto retried(const QString& sql, Work work);
    /// Whether a statement may be sent without waiting for its answer: inside a transaction that has not failed.
    bool maySend() const;
    /// Refuses a statement after a failure that the transaction can do nothing but roll back.
    void refuseIfFailed(const QString& sql) const;
    const QString& rowInsertion(const TableDefinition& table);
    /// The next `count` row ids of the table, in order.
    std::vector<RowId> takeRowIds(const TableDefinition& table, int count);
    /// Runs `write` in a transaction of its own when none is open.
    template <typename Write>
    auto written(Write write);
    /// Sends the batches of rows of a load by COPY while the station reads and checks the next: the link is used
    /// only by the batch under way, which is waited for before the next is sent and before anything else.
    class CopySender {
    public:
        explicit CopySender(Link& link);
        ~CopySender();
        CopySender(const CopySender&) = delete;
        CopySender& operator=(const CopySender&) = delete;
        /// Sends `batch`, rows in the server's text format, by `copying`, once the batch before is stored.
        void send(const QString& copying, QByteArray batch);
        /// Waits until the last batch is stored, and throws the first failure of the server.
        void finish();

    private:
        Link& link_;
        std::future<void> sending_;
    };
    void copyInto(const QString& schema, const TableDefinition& table, DatabaseFile& file, CopySender& sender);
    /// Keeps in mind that the transaction inserts `rows` rows into the table.
    void insertingInto(const TableDefinition& table, std::size_t rows = 1);
    /// Ends what a transaction knew of row ids once it has been committed, and tells what it stored to the measurer.
    void committed();
    /// The table's name with its database's schema.
    QString qualifiedName(const TableDefinition& table) const;
    /// Returns when the refused lock is to be asked for again.
    void lockWasRefused();
    /// Connects again at the start of a save; a failure fails the save as a cut link does.
    void reconnectForSave();
    /// Has the station's locks, which the server dropped with the lost connection, taken again on the new one.
    void heldAgain();
    /// The number of the advisory lock, of this catalogue's: the table's in the upper half, the part in the lower.
    qint64 numberOf(const TableLock& lock) const;
    /// The calls of `function`, or of its shared form, for the locks, joined by `joint`; their numbers go to `keys`.
    QString lockCalls(const char* function, std::span<const sql::LockRequest> locks, const char* joint,
                      Values& keys) const;

    const Catalogue& catalogue_;
    const ExpressionFields expressionFields_{catalogue_};
    const sql::Schema schema_{catalogue_};
    sql::LockPolicy policy_;
    Link link_;
    std::chrono::milliseconds silence_; ///< The address's bound of a wait.
    Measurer measurer_;
    Stations occupancy_{*this};
    std::unordered_map<const TableDefinition*, QString> insertions_, checkedInsertions_;
    std::unordered_map<QString, Writing> writings_;
    /// The id that the next row of each table gets, where this transaction knows it.
    std::unordered_map<const TableDefinition*, RowId> nextIds_;
    /// The tables that this transaction inserts into, and those that the last one to insert did; a few at most.
    std::vector<const TableDefinition*> insertedInto_, recentTables_;
    /// How many rows this transaction inserts into each table.
    std::unordered_map<const TableDefinition*, std::size_t> insertedRows_;
    std::optional<qint64> lockTimeout_; ///< The session's lock_timeout, in milliseconds.
    bool foreseesIds_ = true; ///< Whether the server tells the last ids of tables at the start of a transaction.
    bool reportingLock_ = false;
    /// A scan whose cursor sends `rowsFetched` rows to each answer.
    void scanFetching(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit,
                      int rowsFetched);

    /// Refuses a write while a scan outside a transaction reads in its own, which is read-only and would end with
    /// the write's.
    void refuseWhileScanningAlone(const QString& sql) const;

    int scansOpen_ = 0;      ///< The scans under way, one within another.
    bool scanAlone_ = false; ///< Whether a scan reads in a transaction of its own.
    /// Shared locks that go with the next statement of the business.
    std::vector<TableLock> holdsWithNext_;
    /// Shared locks that were to go with a statement that failed, and so were not taken: letting go of them sends
    /// nothing.
    std::vector<TableLock> notTaken_;
    /// Gives up the locks that were to go with the next statement.
    void dropHoldsWithNext();
    /// Has the server let go of locks that this station holds.
    void unlock(std::span<const sql::LockRequest> locks) noexcept;
    /// The guards that the transaction has taken, by number. The server lets go of those taken since a savepoint
    /// when the transaction is rolled back to it.
    std::map<qint64, LockHold> guarded_;
};

} // namespace nv::pg
