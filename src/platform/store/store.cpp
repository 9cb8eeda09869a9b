/*
 * Turns calls on table names, rows and SQL text into statements for one engine, SQLite files or a
 * server, picked when the store opens. Names are looked up in the catalogue and values converted
 * to the table's fields before either reaches the engine. Row writes, and statements that write a
 * catalogue table, pass a guard against other stations' locks inside a transaction; reads go
 * straight to the engine. The engine, lock policy, presence and holdings live in one shared state.
 * The lock settings are kept there too, so a newly opened engine starts with them.
 */
#include "platform/store/store.h"

#include "platform/store/pg/server_engine.h"
#include "platform/store/sql/connection.h"
#include "platform/store/sql/sqlite_engine.h"
#include "platform/store/sql/statement.h"
#include "platform/store/sql/syntax.h"
#include "platform/store/sql/text.h"
#include "platform/store/store_state.h"

#include <QDir>

namespace nv {
namespace {

/// The first row, in stored order, whose `field` holds the parameter.
QString keyedQuery(const TableDefinition& table, const QString& field, const QString& columns) {
    // The name comes from the catalogue's own field, not from the caller's text, and the key stays
    // a parameter. `columns` goes in as it is, so callers pass `*`, `rid` or a name already
    // quoted.
    const QString condition = sql::quoted(table.columns->field(field).name) + " = ?";
    // The order settles which of several rows with the same key is taken: of rids 3 and 9 it is 3,
    // on each call.
    return "SELECT " + columns + " FROM " + sql::quoted(table.name) + " WHERE " + condition + " ORDER BY rid LIMIT 1";
}

/// A value of a row's `own` field as the table's field `stored` takes it.
Value asStored(const Value& value, const Field& own, const Field& stored) {
    // All three must agree for the value to pass untouched; a field that differs only in its
    // decimals is fitted as well.
    const bool sameType = own.type == stored.type && own.width == stored.width && own.decimals == stored.decimals;
    return sameType ? value : stored.fitted(value);
}

/// The same for a value that is to be stored. A key is never cut: cut, it would name another record, or make two
/// of the rows that come in one.
Value asStored(bool isKey, const Value& value, const Field& own, const Field& stored) {
    // Only a key takes the strict way below; other fields may lose what does not fit.
    if (!isKey)
        return asStored(value, own, stored);
    const bool sameType = own.type == stored.type && own.width == stored.width && own.decimals == stored.decimals;
    return sameType ? value : stored.fittedWhole(value);
}

// Whether the field is a key is asked of the table that stores it, not of the row that the value
// comes from.
Value asStored(const TableDefinition& table, const Value& value, const Field& own, const Field& stored) {
    return asStored(table.isKey(stored.name), value, own, stored);
}

/// A value of the field, which a text is only without a NUL: the files would keep it and the server end the text
/// there. Refused here, the field is named.
const Value& storable(const Field& field, const Value& value) {
    // Other kinds than text pass unchecked.
    if (value.kind() == Value::Kind::Text && value.text().contains(QChar(0)))
        throw ValueError(QString("欄位 %1 中有資料庫無法存放的字元 NUL").arg(field.name));
    // This is the argument itself, not a copy, so a caller that passes a temporary has to copy the
    // result within the same expression, as storedValue() does by returning a Value.
    return value;
}

/// One value for each of the table's fields, in order: the row's own where it has the field, else the empty one.
Values storedValues(const TableDefinition& table, const Row& row) {
    // The engine is given values by position, so there must be exactly one for each field of the
    // table. A field that only the row has is left out without an error.
    const Columns& fields = *table.columns;
    Values values;
    values.reserve(fields.count());
    for (int index = 0; index < fields.count(); ++index) {
        const Field& field = fields.at(index);
        // Compares addresses, not contents: a row built on the table's own Columns object needs no
        // matching by name and no conversion, only the check for NUL. Another object with equal
        // fields takes the slower branch, which finds each field by name.
        if (&row.columns() == &fields)
            values.push_back(storable(field, row.at(index)));
        else if (const int own = row.columns().indexOf(field.name); own >= 0)
            values.push_back(storedValue(row.at(own), row.columns().at(own), field, table.isKey(field.name)));
        else
            values.push_back(field.emptyValue());
    }
    return values;
}

} // namespace

// Converts first and checks afterwards, so that the check sees what would be stored and its error
// names the table's field.
Value storedValue(const Value& value, const Field& own, const Field& stored, bool isKey) {
    return storable(stored, asStored(isKey, value, own, stored));
}

// Only this constructor writes to the log; the inherited one that takes a message alone does not.
StoreError::StoreError(const QString& message, const QString& detail) : Error(message), detail_(detail) {
    // Whoever looks after the office finds here what the clerk is spared.
    qWarning("%s: %s", qUtf8Printable(message), qUtf8Printable(detail));
}

void Store::create(const DatabaseDefinition& database, const QString& path,
                   const std::function<void(const QString& kind, const QString& name)>& onStep) {
    // An absent file and an empty one both have size 0 and are accepted. The test stands outside
    // the `try`, so that the handler below never removes a database that was already there.
    if (QFileInfo(path).size() > 0)
        throw StoreError(QString("資料檔 %1 已經存在").arg(path));
    try {
        sql::Connection connection(path, sql::Connection::Mode::Create);
        // One transaction spans all the tables and the view checks, with the write lock taken at
        // once rather than at the first CREATE.
        connection.execute("BEGIN IMMEDIATE");
        for (const TableDefinition& table : database.tables) {
            if (onStep)
                onStep("table", table.name);
            for (const QString& statement : sql::creation(table))
                connection.execute(statement);
        }
        // A catalogue of this database alone: a view's table is looked up here among its own
        // tables only.
        const Catalogue own{{database}};
        for (const ViewDefinition& view : database.views) {
            if (onStep)
                onStep("view", view.name);
            const TableDefinition& table = own.table(view.table);
            // The query is compiled and never run: that is enough for SQLite to resolve its tables
            // and fields, and a mistake in a view's join, filter or order fails the creation. The
            // function given to the ordering leaves each term as it is.
            const sql::Statement compiled(
                connection,
                sql::selection(table.name, sql::selectList(view, table), view.join, view.where) +
                    sql::ordering(table.name, sql::orderList(view, table, [](const QString& term) { return term; })));
        }
        connection.execute("COMMIT");
    } catch (const Error&) {
        // The connection was local to the `try` block, so it is closed by now; a platform that
        // keeps open files from being deleted would otherwise refuse the removal.
        QFile::remove(path);
        throw;
    }
}

QString Store::fileOf(const DatabaseDefinition& database, const QString& folder) {
    return QDir(folder).filePath(database.name + ".sqlite");
}

// Presence is set up for files only, and before they are opened; with a server, occupancy() asks
// the engine instead.
Store::Store(const Catalogue& catalogue, const QString& folder, std::optional<ServerAddress> server)
    : state_(new State{catalogue, folder, std::move(server)}) {
    if (!state_->server)
        state_->presence.emplace(folder);
    open();
}

// Each new engine gets the lock policy as it stands and the callback anew, since both belong to
// the engine and go with it. Capturing `this` holds because a Store can be neither copied nor
// moved.
void Store::open() {
    if (state_->server)
        state_->engine = std::make_unique<pg::ServerEngine>(catalogue(), *state_->server, state_->lockPolicy);
    else
        state_->engine = std::make_unique<sql::SqliteEngine>(catalogue(), folder(), state_->lockPolicy);
    state_->engine->reconnected = [this] { takeHoldingsAgain(); };
    // The callback serves later reconnections; an engine that has just been made needs the
    // holdings at once.
    takeHoldingsAgain();
}

QStringList Store::lackedStructure() {
    return engine().lackedStructure;
}

// Clears the pointer before the state, and the engine with it, is destroyed: whoever still has the
// holdings afterwards finds null and not a dangling pointer.
Store::~Store() {
    if (state_)
        state_->holdings->engine = nullptr;
}

// In an open transaction the write joins it, and the caller's commit decides. Otherwise the result
// is returned only after the commit, and an exception from guard, write or commit leaves the
// transaction to roll back. `write` has to return a value, as its result is kept in a variable
// meanwhile.
template <typename Write>
auto Store::guarded(const TableDefinition& table, Writes writes, RowId row, Write write) {
    if (inTransaction()) {
        guardWrite(table, writes, row);
        return write();
    }
    Transaction transaction(*this);
    guardWrite(table, writes, row);
    auto result = write();
    transaction.commit();
    return result;
}

// Throws while the files are closed, so code that may run then tests `state_->engine` first.
sql::Engine& Store::engine() const {
    if (!state_->engine)
        throw StoreError("資料檔目前沒有開啟");
    return *state_->engine;
}

// Without a presence the store was built with a server, so the engine is a ServerEngine and the
// cast holds.
Occupancy& Store::occupancy() {
    if (state_->presence)
        return *state_->presence;
    return dynamic_cast<pg::ServerEngine&>(engine()).occupancy();
}

const Catalogue& Store::catalogue() const {
    return state_->catalogue;
}

const QString& Store::folder() const {
    return state_->folder;
}

const std::optional<ServerAddress>& Store::server() const {
    return state_->server;
}

// The policy is kept in the state first, so it may be set while no engine is open: open() hands it
// to the next one.
void Store::onLockRefused(std::function<bool()> handler) {
    state_->lockPolicy.onRefused = std::move(handler);
    if (state_->engine)
        engine().setLockPolicy(state_->lockPolicy);
}

void Store::setLockRefusal(std::function<QString()> message) {
    state_->lockPolicy.refusal = std::move(message);
    if (state_->engine)
        engine().setLockPolicy(state_->lockPolicy);
}

void Store::setLockPatience(std::chrono::milliseconds patience) {
    state_->lockPolicy.patience = patience;
    if (state_->engine)
        engine().setLockPolicy(state_->lockPolicy);
}

Cursor Store::select(const QString& sql, const Values& parameters) {
    return engine().select(sql, parameters);
}

Cursor Store::selectAsItStands(const QString& sql, const Values& parameters) {
    return engine().selectAsItStands(sql, parameters);
}

std::vector<Cursor> Store::selectEach(const QString& sql, const std::vector<Values>& parameters) {
    return engine().selectEach(sql, parameters);
}

std::vector<Cursor> Store::selectTogether(const std::vector<Query>& reads) {
    return engine().selectTogether(reads);
}

void Store::expect(const QString& sql, const Values& parameters, const QString& whenNone) {
    engine().expect(sql, parameters, whenNone);
}

void Store::scan(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit) {
    engine().scan(sql, parameters, visit);
}

void Store::scanNarrow(const QString& sql, const Values& parameters, const std::function<bool(const Row&)>& visit) {
    engine().scanNarrow(sql, parameters, visit);
}

std::optional<Row> Store::selectFirst(const QString& sql, const Values& parameters) {
    return engine().selectFirst(sql, parameters);
}

Value Store::selectValue(const QString& sql, const Values& parameters) {
    return engine().selectValue(sql, parameters);
}

int Store::execute(const QString& sql, const Values& parameters) {
    // A statement that writes a table waits for nobody's record locks but those that it may change: all of the
    // table's, since it does not tell which rows.
    // The table is read from the statement's tree, as the store writes it, so that no way of naming it (quoted,
    // with its database, after a comment) passes by the guard.
    const std::optional<sql::WrittenTable> write = sql::writtenTable(sql);
    // Null for a statement that writes nothing and for a table outside the catalogue; these run
    // with no guard and no transaction of their own.
    const TableDefinition* table = write ? catalogue().findTable(write->table) : nullptr;
    if (!table)
        return engine().execute(sql, parameters);
    // A statement that only adds rows asks for less than an UPDATE, which might touch any row. The
    // 0 below is no row's id.
    const Writes writes = write->addsOnly ? Writes::NewRows : Writes::AnyRows;
    return guarded(*table, writes, 0, [&] { return engine().execute(sql, parameters); });
}

int Store::executeAsItStands(const QString& sql) {
    return engine().executeAsItStands(sql);
}

bool Store::tryExecuteAsItStands(const QString& sql) {
    return engine().tryExecuteAsItStands(sql);
}

std::optional<Row> Store::find(const QString& table, const QString& field, const Value& key) {
    return selectFirst(keyedQuery(catalogue().table(table), field, "*"), {key});
}

// With no row found, selectValue() gives the empty value, which reads as false; a row found gives
// its id, such as 7, which reads as true.
bool Store::contains(const QString& table, const QString& field, const Value& key) {
    return selectValue(keyedQuery(catalogue().table(table), field, "rid"), {key}).flag();
}

Value Store::lookUp(const QString& table, const QString& field, const Value& key, const QString& wanted) {
    const TableDefinition& definition = catalogue().table(table);
    return selectValue(keyedQuery(definition, field, sql::quoted(definition.columns->field(wanted).name)), {key});
}

// Has no LIMIT, as the rows of many keys come together. The only placeholders are those in
// `keys.sql`, so its parameters serve unchanged.
Query Store::lookingUp(const LookUp& look, const Query& keys) const {
    const TableDefinition& definition = catalogue().table(look.table);
    const QString key = sql::quoted(definition.columns->field(look.field).name);
    return {"SELECT " + key + ", " + sql::quoted(definition.columns->field(look.wanted).name) + " FROM " +
                sql::quoted(definition.name) + " WHERE " + key + " IN (" + keys.sql + ") ORDER BY rid",
            keys.parameters};
}

Row Store::newRow(const QString& table) const {
    return Row(catalogue().table(table).columns);
}

// Fields that the source lacks keep what `row` already holds. A NUL in a text is not refused here
// but when the row is written.
void Store::assign(const QString& table, Row& row, const Row& source) const {
    const TableDefinition& definition = catalogue().table(table);
    for (int index = 0; index < row.columns().count(); ++index) {
        const Field& field = row.columns().at(index);
        const int from = source.columns().indexOf(field.name);
        if (from >= 0)
            row.setAt(index, asStored(definition, source.at(from), source.columns().at(from), field));
    }
}

void Store::insert(const QString& table, Row& row) {
    const TableDefinition& definition = catalogue().table(table);
    // The mark is set only once the guarded write has returned, so a row whose insertion threw
    // stays unmarked.
    row.markStored(guarded(definition, Writes::NewRows, 0,
                           [&] { return engine().insert(definition, storedValues(definition, row)); }));
}

void Store::insertAll(const QString& table, std::span<Row> rows) {
    // Looked up before the test for no rows, so that a wrong table name is noticed even with an
    // empty list.
    const TableDefinition& definition = catalogue().table(table);
    if (rows.empty())
        return;
    // All rows are converted before the transaction begins: a value that is refused in the last
    // row costs no lock and leaves nothing to roll back.
    std::vector<Values> values;
    values.reserve(rows.size());
    for (const Row& row : rows)
        values.push_back(storedValues(definition, row));
    Transaction transaction(*this);
    guardWrite(definition, Writes::NewRows);
    const std::vector<RowId> ids = engine().insertAll(definition, values);
    transaction.commit();
    // Ids come in the order of the rows. Marking waits for the commit, so that a failure leaves
    // none of them marked.
    for (std::size_t index = 0; index < rows.size(); ++index)
        rows[index].markStored(ids[index]);
}

void Store::update(const QString& table, Row& row, OnConflict conflict) {
    const TableDefinition& definition = catalogue().table(table);
    QStringList assignments;
    Values parameters;
    for (int own = 0; own < row.columns().count(); ++own) {
        const Field& field = row.columns().at(own);
        // Changed fields that the table lacks, such as one joined from another table, are skipped
        // without an error.
        if (row.isChangedAt(own) && definition.columns->has(field.name)) {
            // Assignment and parameter are added as a pair, since the placeholders are matched by
            // position: with qty and note changed, the parameters are qty, note and then the row's
            // id.
            assignments << sql::quoted(field.name) + " = ?";
            parameters.push_back(
                storable(field, asStored(definition, row.at(own), field, definition.columns->field(field.name))));
        }
    }
    // With nothing to write there is no statement, no guard and no check for conflicts, not even
    // under OnConflict::Fail.
    if (!assignments.isEmpty()) {
        parameters.push_back(row.id());
        const QString statement =
            "UPDATE " + sql::quoted(definition.name) + " SET " + assignments.join(", ") + " WHERE rid = ?";
        changeRow(definition, row, conflict, statement, parameters, "這筆資料已被其他工作站刪除,無法存檔");
    }
    // Not reached when the write throws, so the row then keeps its changes for another try.
    row.markStored(row.id());
}

void Store::remove(const QString& table, const Row& row, OnConflict conflict) {
    const TableDefinition& definition = catalogue().table(table);
    // The empty last argument is what makes a row that is already gone no failure; update() passes
    // a message there.
    changeRow(definition, row, conflict, "DELETE FROM " + sql::quoted(definition.name) + " WHERE rid = ?", {row.id()},
              {});
}

void Store::changeRow(const TableDefinition& table, const Row& row, OnConflict conflict, const QString& sql,
                      const Values& parameters, const QString& whenGone) {
    // A row that was never stored has no id to find it by.
    if (!row.isStored())
        throw StoreError(QString("這筆資料不是由 %1 讀出的,無法修改或刪除").arg(table.name));
    if (conflict == OnConflict::Overwrite) {
        guarded(table, Writes::Row, row.id(), [&] {
            engine().changeRow(sql, parameters, whenGone);
            // guarded() needs a value to hand back; nobody reads it.
            return 0;
        });
        return;
    }
    // The guard comes before the comparison, and both share the write's transaction, so that no
    // other station can change the row between the comparison and the write. Inside a caller's
    // transaction this one is a savepoint.
    Transaction transaction(*this);
    guardWrite(table, Writes::Row, row.id());
    refuseIfChangedElsewhere(table, row);
    engine().changeRow(sql, parameters, whenGone);
    transaction.commit();
}

void Store::refuseIfChangedElsewhere(const TableDefinition& table, const Row& row) {
    const auto stored = selectFirst("SELECT * FROM " + sql::quoted(table.name) + " WHERE rid = ?", {row.id()});
    // A row that is gone is no conflict here: the write that follows decides by `whenGone`.
    if (!stored)
        return;
    // Goes through all the shared fields, not just those changed here. If a row was read with
    // amount 100 and set to 120, a stored 100 lets it through, while a stored 110 is a conflict,
    // and so is a different note.
    for (int own = 0; own < row.columns().count(); ++own) {
        const Field& field = row.columns().at(own);
        const int index = stored->columns().indexOf(field.name);
        // The original is converted to the stored field's type first, or a mere difference in
        // width would look like another station's change.
        if (index >= 0 &&
            !isIdentical(stored->at(index), asStored(row.originalAt(own), field, stored->columns().at(index))))
            throw ConflictError("這筆資料已被其他工作站修改,請重新讀取後再存檔");
    }
}

std::uint64_t Store::commitsMade() const {
    return state_->commits;
}

// Tests for an engine first, so that a closed store answers false instead of throwing.
bool Store::inTransaction() const {
    return state_->engine && engine().transactionDepth > 0;
}

QString Store::inBig5Order(const QString& term) const {
    return engine().inBig5Order(term);
}

bool Store::testsRowlessConditionsFirst() const {
    return engine().testsRowlessConditionsFirst();
}

} // namespace nv
