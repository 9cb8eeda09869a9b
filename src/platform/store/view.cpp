#include "platform/store/view.h"

#include "platform/store/sql/text.h"

#include <unordered_map>

namespace nv {

View::View(Store& store, const QString& name) : View(store, store.catalogue().view(name)) {}

View::View(Store& store, ViewDefinition definition)
    : store_(store), definition_(std::move(definition)), table_(store.catalogue().table(definition_.table)),
      selectList_(sql::selectList(definition_, table_)) {
    setAlias(definition_.name);
    // Only SQL knows the types of fields that a join brings in.
    columns_ = definition_.fields.isEmpty()
                   ? table_.columns
                   : std::make_shared<const Columns>(store_.select(selection("1 = 0")).columns());
}

QString View::selection(const QString& where) const {
    return sql::selection(table_.name, selectList_, definition_.join, where);
}

void View::requery(const Values& parameters) {
    const QString order = sql::ordering(table_.name, sql::orderList(definition_, table_, [this](const QString& term) {
                                            return store_.inBig5Order(term);
                                        }));
    load(store_.select(selection(definition_.where) + order, parameters));
}

void View::follow(const Row& parent) {
    requery({parent[definition_.parentField]});
}

void View::load(Cursor rows) {
    rows_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    for (Row& row : rows_)
        row.widen(columns_);
    removed_.clear();
    position_ = 0;
    noteStoredOrder();
}

void View::noteStoredOrder() {
    storedOrder_.clear();
    for (const Row& row : rows_)
        storedOrder_.push_back(row.id());
}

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

void View::write(Transaction& transaction, OnConflict conflict) {
    if (definition_.kind == ViewKind::Lookup || definition_.kind == ViewKind::OpenItems || !hasChanges())
        return;
    Transaction whole(transaction.store());
    whole.onRollback([this, columns = columns_, rows = rows_, removed = removed_, order = storedOrder_] {
        columns_ = columns;
        rows_ = rows;
        removed_ = removed;
        storedOrder_ = order;
        go(position_);
    });
    // Deletions come first and new rows last, so that a unique key can pass from one row to another.
    for (const Row& row : removed_)
        whole.store().remove(table_.name, row, conflict);
    for (Row& row : rows_)
        if (row.isStored())
            whole.store().update(table_.name, row, conflict);
    for (Row& row : rows_)
        if (!row.isStored())
            whole.store().insert(table_.name, row);
    whole.commit();
    written();
    removed_.clear();
    noteStoredOrder();
}

void View::revert() {
    std::unordered_map<RowId, Row> stored;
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
