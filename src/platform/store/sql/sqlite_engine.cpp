/*
 * Runs a catalogue's databases through one SQLite connection, so that a statement or a transaction
 * can span them. The constructor opens the first file, attaches the rest and compares their tables
 * with the catalogue. Queries and writes then go through short-lived Statement objects or straight
 * to the connection. Snapshots write copies beside their targets and put them in place at the end.
 */
#include "platform/store/sql/sqlite_engine.h"

#include "platform/os/replace_file.h"
#include "platform/store/database_file.h"
#include "platform/store/sql/statement.h"
#include "platform/store/sql/text.h"

namespace nv::sql {

// The catalogue must hold at least one database and outlive the engine, which keeps a reference to
// it.
SqliteEngine::SqliteEngine(const Catalogue& catalogue, const QString& folder, const LockPolicy& policy)
    : catalogue_(catalogue), folder_(folder) {
    for (const DatabaseDefinition& database : catalogue.databases) {
        const QString path = Store::fileOf(database, folder);
        // SQLite takes an empty file for a valid empty database, so the content is checked before
        // opening.
        DatabaseFile::requireContent(path);
        if (connection_)
            connection_->attach(path, schemaOf(database));
        else
            connection_ = std::make_unique<Connection>(path, Connection::Mode::ReadWrite, policy);
    }
    // The connection gets pointers into this object, so the engine must stay at its address. The
    // fields pointed to are destroyed after connection_.
    connection_->transactionDepth = &transactionDepth;
    connection_->expressionFields = &expressionFields_;
    findLackedStructure();
    connection_->schema = &schema_;
}

void SqliteEngine::findLackedStructure() {
    // One read of the files' own description of their tables, for both databases.
    QStringList reads;
    for (const DatabaseDefinition& database : catalogue_.databases)
        reads << QString("SELECT m.name, p.name FROM %1.sqlite_master AS m, pragma_table_info(m.name, '%2') AS p "
                         "WHERE m.type = 'table'")
                     .arg(quoted(schemaOf(database)), schemaOf(database));
    // A table Note with a column Title gives "note" and "note.title". The database is not part of
    // the key, so tables of the same name in two databases merge.
    std::set<QString> present;
    scan(reads.join(" UNION ALL "), {}, [&](const Row& row) {
        const QString table = row.at(0).text().toLower();
        present.insert(table);
        present.insert(table + '.' + row.at(1).text().toLower());
        return true;
    });
    lackedStructure = nv::lackedStructure(catalogue_, present);
}

QString SqliteEngine::schemaOf(const DatabaseDefinition& database) const {
    // Compares addresses, not names: a copy of the first definition would not be recognised as
    // "main".
    return &database == &catalogue_.databases.front() ? "main" : database.name;
}

Cursor SqliteEngine::select(const QString& sql, const Values& parameters) {
    return Statement(*connection_, sql, parameters).allRows();
}

Cursor SqliteEngine::selectAsItStands(const QString& sql, const Values& parameters) {
    return Statement(*connection_, sql, parameters, Statement::Written::AsItStands).allRows();
}

void SqliteEngine::scan(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit) {
    Statement statement(*connection_, sql, parameters);
    // The visitor ends the scan early by returning false; later rows are then never stepped to.
    while (statement.step() && visit(statement.row())) {
    }
}

std::optional<Row> SqliteEngine::selectFirst(const QString& sql, const Values& parameters) {
    Statement statement(*connection_, sql, parameters);
    return statement.step() ? std::optional(statement.row()) : std::nullopt;
}

Value SqliteEngine::selectValue(const QString& sql, const Values& parameters) {
    Statement statement(*connection_, sql, parameters);
    statement.step();
    return statement.firstValue();
}

int SqliteEngine::execute(const QString& sql, const Values& parameters) {
    return connection_->execute(sql, parameters);
}

RowId SqliteEngine::insert(const TableDefinition& table, const Values& values) {
    // Keyed by the definition's address, so the SQL is built once per table.
    QString& insertion = insertions_[&table];
    if (insertion.isEmpty())
        insertion = sql::insertion(table);
    Statement statement(*connection_, insertion);
    // Values are bound by position and must follow the parameter order of the generated SQL.
    for (int index = 0; index < std::ssize(values); ++index)
        statement.bind(index, values[index]);
    statement.step();
    return connection_->lastInsertedId();
}

void SqliteEngine::begin() {
    // IMMEDIATE takes the write lock now, rather than at the first write, when reads have already
    // been done.
    connection_->execute("BEGIN IMMEDIATE");
}

bool SqliteEngine::isInTransaction() const {
    return connection_->isInTransaction();
}

void SqliteEngine::setLockPolicy(const LockPolicy& policy) {
    connection_->lockPolicy = policy;
}

void SqliteEngine::snapshot(const QString& folder) {
    os::Replacement replacement;
    std::vector<std::pair<QString, QString>> copies;
    for (const DatabaseDefinition& database : catalogue_.databases) {
        const QString target = Store::fileOf(database, folder);
        // A journal left by the old file would be played into the new one.
        replacement.remove(target + "-journal");
        copies.emplace_back(schemaOf(database), replacement.aside(target));
    }
    // The entries stand in catalogue order, which lets the loop below pair copies[at] with
    // databases[at].
    connection_->copyTo(copies);
    // Sealed as found, so that a restore of the copy needs only to read it.
    for (std::size_t at = 0; at < copies.size(); ++at) {
        const std::optional<quint64> seal =
            DatabaseFile(copies[at].second).checkCopy(&catalogue_.databases[at], DatabaseFile::FaultyValue::Noted);
        SealedFile::seal(copies[at].second, seal);
    }
    // Comes last, so an exception while copying, checking or sealing leaves the commit unreached.
    replacement.commit();
}

void SqliteEngine::reindex() {
    connection_->execute("REINDEX");
}

void SqliteEngine::pack() {
    // VACUUM without a name packs just "main", and SQLite refuses it inside a transaction.
    for (const DatabaseDefinition& database : catalogue_.databases)
        connection_->execute("VACUUM " + quoted(schemaOf(database)));
}

} // namespace nv::sql
