#pragma once

#include "platform/store/engine.h"

#include <chrono>
#include <functional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace nv::sql {

class FolderVfs;
class Schema;

/// A compiled statement, with what is known of its result.
struct Prepared {
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> handle;
    std::shared_ptr<const Columns> columns; ///< Made when the result is first read.
    std::vector<int> sources;               ///< The result column of each field.
    std::vector<int> expressions;           ///< The fields that have no declared type.
    int idSource = -1;
    /// The field that each parameter is stored in, where the statement says.
    std::vector<std::optional<Field>> parameterFields;
};

/// An open SQLite handle. Every failure is a StoreError.
class Connection {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    Connection(const QString& path, Mode mode, LockPolicy policy = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Opens a further file, in the same mode, under the schema name `name`.
    void attach(const QString& path, const QString& name);
    /// Runs one statement and answers how many rows it changed.
    int execute(const QString& sql, const Values& parameters = {});
    /// The same, as SQLite reads the statement: not written in the store's SQL, which `schema` and
    /// `expressionFields` would do.
    int executeAsItStands(const QString& sql);
    /// The same, answering false where a constraint of a table, or a function that refuses a value, refuses the
    /// statement: a way to try, after which the caller stores the rows another way, and so nothing of it is logged.
    /// Any other failure throws, and is logged, as ever.
    bool tryExecuteAsItStands(const QString& sql);
    RowId lastInsertedId() const;
    /// Whether SQLite has a transaction open. After some failures it has rolled back by itself.
    bool isInTransaction() const;
    /// Writes each schema as a new file, `copies` giving the schema's name and the file's path, as the schemas all
    /// stood at one moment. The copy goes in short steps, each in a read transaction of its own, so that another
    /// connection's commit waits for a step at most.
    void copyTo(const std::vector<std::pair<QString, QString>>& copies);

    LockPolicy lockPolicy;
    /// How many Transaction objects are open, for a connection that a store uses; then a transaction that SQLite
    /// ended by itself refuses the statements that follow.
    const int* transactionDepth = nullptr;
    /// For a connection that a store uses: the fields after which its results' expressions may be named.
    const ExpressionFields* expressionFields = nullptr;
    /// The catalogue's tables, by which a data statement is read and written for the files; without them every
    /// statement is taken as it stands.
    const Schema* schema = nullptr;

private:
    friend class Statement;
    using Cache = std::unordered_map<QString, Prepared>;

    /// A statement is out of the cache while it runs, so the same SQL can run within itself. `asItStands`: one in
    /// SQLite's own SQL, which is not read by the grammar.
    Cache::node_type checkOut(const QString& sql, bool asItStands);
    void checkIn(Cache::node_type statement, bool asItStands) noexcept;
    Prepared prepare(const QString& sql, bool asItStands);
    void makeDurable(const QString& name);

    static int waitForLock(void* connection, int attempts);
    /// Returns when the refused statement is to be tried again.
    void lockWasRefused();
    [[noreturn]] void fail() const;

    std::unique_ptr<FolderVfs> files_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
    QString subject_; ///< The file or folder that messages name.
    Cache cache_;
    Cache standing_; ///< The statements taken as they stand.
    std::chrono::steady_clock::time_point waitingSince_;
    int readers_ = 0; ///< Statements that are part-way through their rows.
    bool reportingLock_ = false;
    bool answeringRefusals_ = false; ///< Within tryExecuteAsItStands().
};

} // namespace nv::sql
