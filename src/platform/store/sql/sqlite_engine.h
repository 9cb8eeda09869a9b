#pragma once

#include "platform/store/engine.h"
#include "platform/store/sql/connection.h"
#include "platform/store/sql/lock_file.h"
#include "platform/store/sql/syntax.h"

namespace nv::sql {

/// The databases of a catalogue as SQLite files in one folder, the first opened and the others attached.
class SqliteEngine : public Engine {
public:
    /// The files must exist and be sound.
    SqliteEngine(const Catalogue& catalogue, const QString& folder, const LockPolicy& policy);

    Cursor select(const QString& sql, const Values& parameters) override;
    void scan(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit) override;
    Cursor selectAsItStands(const QString& sql, const Values& parameters) override;
    std::optional<Row> selectFirst(const QString& sql, const Values& parameters) override;
    Value selectValue(const QString& sql, const Values& parameters) override;
    int execute(const QString& sql, const Values& parameters) override;
    int executeAsItStands(const QString& sql) override { return connection_->executeAsItStands(sql); }
    bool tryExecuteAsItStands(const QString& sql) override { return connection_->tryExecuteAsItStands(sql); }
    RowId insert(const TableDefinition& table, const Values& values) override;
    void begin() override;
    bool isInTransaction() const override;
    /// A text field has the collation already; an expression is given it.
    QString inBig5Order(const QString& term) const override { return '(' + term + ") COLLATE BIG5"; }
    void snapshot(const QString& folder) override;
    void reindex() override;
    void pack() override;
    void setLockPolicy(const LockPolicy& policy) override;
    bool tryHold(std::span<const LockRequest> locks) override { return locks_.tryHold(locks); }
    void letGo(std::span<const LockRequest> locks) noexcept override { locks_.letGo(locks); }
    void guard(std::span<const LockRequest> locks, const QString& message) override { locks_.guard(locks, message); }
    void endGuards() noexcept override { locks_.endGuards(); }
    bool isInTheWay(std::span<const LockRequest> locks) override { return locks_.isInTheWay(locks); }

private:
    /// The name under which the connection knows one of the catalogue's databases.
    QString schemaOf(const DatabaseDefinition& database) const;
    /// Finds what the files lack of the catalogue.
    void findLackedStructure();

    const Catalogue& catalogue_;
    const ExpressionFields expressionFields_{catalogue_};
    const Schema schema_{catalogue_};
    QString folder_;
    std::unique_ptr<Connection> connection_;
    LockFile locks_{folder_};
    std::unordered_map<const TableDefinition*, QString> insertions_;
};

} // namespace nv::sql
