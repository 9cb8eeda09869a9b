/*
 * Reads a view's rows into memory, keeps edits there and writes them back inside a transaction.
 * The definition becomes SQL through selection() and ordering(), and rows from any read pass
 * through load(), which also clears the pending removals and notes the stored order. Writing goes
 * through writeWithin(), which first registers an undo of the in-memory state; revert() rebuilds
 * the rows from the noted order without reading the store.
 */
#include "platform/store/view.h"

#include "platform/store/sql/text.h"

#include <unordered_map>

namespace nv {

std::shared_ptr<const Columns> presentedColumns(std::shared_ptr<const Columns> read,
                                                const std::vector<Field>& presented) {
    if (presented.empty())
        return read;
    std::vector<Field> fields(read->begin(), read->end());
    // Matched by name: a presented field that was not read is passed over, and the number and
    // order of the columns stay as read.
    for (const Field& field : presented)
        if (const int index = read->indexOf(field.name); index >= 0)
            fields[index] = field;
    return std::make_shared<const Columns>(std::move(fields));
}

Row presentedRow(const Row& read, const std::shared_ptr<const Columns>& columns, const std::vector<Field>& presented) {
    if (presented.empty())
        return read;
    Values values;
    for (int index = 0; index < columns->count(); ++index) {
        const Field& field = columns->at(index);
        // Columns beyond those that the read brought have no value to convert and start empty.
        if (index >= read.columns().count()) {
            values.push_back(field.emptyValue());
            continue;
        }
        // A whole number reads as its digits alone, whatever decimals its stored field has.
        const Value& value = read.at(index);
        // For a text field a stored 12.00 equals its rounding and becomes "12"; 12.50 does not,
        // and goes through fitted() as other values do.
        const bool isWhole = value.kind() == Value::Kind::Number && value.number() == value.number().rounded(0);
        values.push_back(field.isText() && isWhole ? Value(QString::number(value.number().toInteger()))
                                                   : field.fitted(value));
    }
    return Row(columns, std::move(values), read.id());
}

View::View(Store& store, const QString& name) : View(store, store.catalogue().view(name)) {}

// The table and the select list are built from definition_, so it has to stay declared before them
// in the class. Without a field list the table's own columns serve; otherwise a select with the
// condition 1 = 0 brings back the columns and no rows.
View::View(Store& store, ViewDefinition definition)
    : store_(store), definition_(std::move(definition)), table_(store.catalogue().table(definition_.table)),
      selectList_(sql::selectList(definition_, table_)), opened_(store.markOpen(table_.name)) {
    setAlias(definition_.name);
    // Only SQL knows the types of fields that a join brings in.
    columns_ = presentedColumns(definition_.fields.isEmpty()
                                    ? table_.columns
                                    : std::make_shared<const Columns>(store_.select(selection("1 = 0")).columns()),
                                definition_.presented);
}

QString View::selection(const QString& where) const {
    return sql::selection(table_.name, selectList_, definition_.join, where);
}

QString View::ordering() const {
    return sql::ordering(table_.name, sql::orderList(definition_, table_,
                                                     [this](const QString& term) { return store_.inBig5Order(term); }));
}

Query View::requerying(const Values& parameters) const {
    return {selection(definition_.where) + ordering(), parameters};
}

Query View::following(const Row& parent) const {
    return requerying({parent[definition_.parentField]});
}

std::optional<Query> View::followingFound(const Query& key) const {
    const std::optional<QString> where = conditionOfFound(key);
    if (!where)
        return std::nullopt;
    // The parent's value is no longer a parameter here, so the parameters are those of the key's
    // query.
    return Query{selection(*where) + ordering(), key.parameters};
}

std::optional<Query> View::fieldOfFollowingFound(const Query& key, const QString& field) const {
    const std::optional<QString> where = conditionOfFound(key);
    // The field is qualified with the view's own table, so one that only a join brings in gives
    // nothing.
    if (!where || !table_.columns->has(field))
        return std::nullopt;
    return Query{"SELECT " + sql::qualified(table_.name, field) + " FROM " + sql::quoted(table_.name) + ' ' +
                     definition_.join + " WHERE " + *where,
                 key.parameters};
}

// Finds the one question mark that is a parameter. In "note <> '?' AND no = ?" the first lies
// inside a literal and is not counted, so count ends at 1 and place is that of the last character.
// With two parameters, or no parent field, there is no single place for the key's query, and the
// answer is nothing.
std::optional<QString> View::conditionOfFound(const Query& key) const {
    // The parent's key is the condition's one value: the query of the key stands in its place.
    const QString& where = definition_.where;
    qsizetype place = -1;
    int count = 0;
    bool quoted = false;
    for (qsizetype at = 0; at < where.size(); ++at) {
        // A doubled quote inside a literal flips this twice, which leaves it as it was.
        if (where[at] == '\'')
            quoted = !quoted;
        else if (!quoted && where[at] == '?' && ++count == 1)
            place = at;
    }
    if (count != 1 || definition_.parentField.isEmpty())
        return std::nullopt;
    return where.left(place) + key.sql + where.mid(place + 1);
}

void View::requery(const Values& parameters) {
    const Query read = requerying(parameters);
    load(store_.select(read.sql, read.parameters));
}

void View::follow(const Row& parent) {
    requery({parent[definition_.parentField]});
}

// The rows are moved out of the cursor, then brought to columns_, so that each row has the view's
// columns whichever read it came from.
void View::load(Cursor rows) {
    rows_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    for (Row& row : rows_)
        if (definition_.presented.empty())
            row.widen(columns_);
        else
            row = presentedRow(row, columns_, definition_.presented);
    removed_.clear();
    position_ = 0;
    noteStoredOrder();
}

void View::noteStoredOrder() {
    storedOrder_.clear();
    for (const Row& row : rows_)
        storedOrder_.push_back(row.id());
}

// A row not yet stored is pending even when no field was filled in. In a stored row a change
// counts only in a column of the view's table; fields from a join or added in memory do not.
bool View::isPending(const Row& row) const {
    if (!row.isStored())
        return true;
    for (int index = 0; index < row.columns().count(); ++index)
        if (row.isChangedAt(index) && table_.columns->has(row.columns().at(index).name))
            return true;
    return false;
}

bool View::hasChanges() const {
    return !removed_.empty() || std::ranges::any_of(rows_, [this](const Row& row) { return isPending(row); });
}

bool View::writes() const {
    return definition_.kind != ViewKind::Lookup && definition_.kind != ViewKind::OpenItems && hasChanges();
}

void View::write(Transaction& transaction, OnConflict conflict) {
    if (!writes())
        return;
    // Inside the caller's transaction this is a savepoint: when a write throws, the view's own
    // part is rolled back on the way out and the caller's transaction is still open.
    Transaction whole(transaction.store());
    writeWithin(whole, conflict);
    whole.commit();
}

void View::writeWithin(Transaction& own, OnConflict conflict) {
    if (!writes())
        return;
    // Registered before the first call to the store, so that a failure halfway is undone too. The
    // state is captured by value, because the rollback may come from an enclosing transaction long
    // after this method has returned. The position is not captured: the cursor goes to where it
    // stands at the time of the undo.
    own.onRollback([this, columns = columns_, rows = rows_, removed = removed_, order = storedOrder_] {
        columns_ = columns;
        rows_ = rows;
        removed_ = removed;
        storedOrder_ = order;
        go(position_);
    });
    // Deletions come first and new rows last, so that a unique key can pass from one row to another.
    for (const Row& row : removed_)
        own.store().remove(table_.name, row, conflict);
    for (Row& row : rows_)
        if (row.isStored())
            own.store().update(table_.name, row, conflict);
    for (Row& row : rows_)
        if (!row.isStored())
            own.store().insert(table_.name, row);
    // Taken back by the undo above when `own` is rolled back.
    written();
    removed_.clear();
    // From here on revert() returns to the rows as written; with the old order it would not find
    // the rows just inserted and would drop them.
    noteStoredOrder();
}

// With 1, 2, 3 read, 2 removed and a new row added, the result is 1, 2, 3 again: 2 comes back from
// removed_ to its old place, and the new row is left out because its id is not in storedOrder_.
void View::revert() {
    std::unordered_map<RowId, Row> stored;
    // Both lists are emptied into one map by id, since a row that was read may now be in either.
    for (auto* rows : {&rows_, &removed_})
        for (Row& row : *rows)
            stored.emplace(row.id(), std::move(row));
    rows_.clear();
    removed_.clear();
    for (const RowId id : storedOrder_) {
        if (const auto found = stored.find(id); found != stored.end()) {
            found->second.revert();
            rows_.push_back(std::move(found->second));
        }
    }
    go(std::min(position_, count() - 1));
}

} // namespace nv
