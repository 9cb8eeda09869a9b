#include "platform/store/sql/text.h"
#include "platform/store/view.h"

namespace nv {
namespace {

ViewDefinition viewOrTable(const Catalogue& catalogue, const QString& name) {
    if (const ViewDefinition* view = catalogue.findView(name))
        return *view;
    const QString& table = catalogue.table(name).name;
    return {.name = table, .table = table};
}

} // namespace

MasterView::MasterView(Store& store, const QString& name, const QString& keyField)
    : View(store, viewOrTable(store.catalogue(), name)), keyField_(columns().field(keyField).name) {}

bool MasterView::goTop() {
    return fetch("1 = 1", {}, Direction::Forward) || leaveRows();
}

bool MasterView::goBottom() {
    return fetch("1 = 1", {}, Direction::Backward) || leaveRows();
}

bool MasterView::skip(int rows) {
    notePlace();
    if (rows == 0)
        return reload();
    for (; rows > 0; --rows)
        if (!step(Direction::Forward))
            return leaveRows();
    for (; rows < 0; ++rows) {
        if (!step(Direction::Backward)) {
            reload();
            return false;
        }
    }
    return true;
}

bool MasterView::locate(QAnyStringView field, const Value& value) {
    const QString condition = sql::qualified(table(), columns().field(field).name) + " = ?";
    return fetch(condition, {value}, Direction::Forward) || leaveRows();
}

bool MasterView::reload() {
    notePlace();
    if (place_ && fetch(sql::qualified(table(), "rid") + " = ?", {place_->id}, Direction::Forward))
        return true;
    load({});
    return false;
}

Row& MasterView::startNew() {
    notePlace();
    load({});
    return append();
}

void MasterView::notePlace() {
    if (!eof() && current().isStored())
        place_ = Place{current().original(keyField_), current().id()};
}

bool MasterView::leaveRows() {
    load({});
    place_.reset();
    return false;
}

bool MasterView::fetch(const QString& condition, const Values& parameters, Direction direction) {
    const QString where = definition_.where.isEmpty() ? condition : '(' + definition_.where + ") AND " + condition;
    const QString way = direction == Direction::Forward ? " ASC" : " DESC";
    const QString order =
        orderedKey(sql::qualified(table(), keyField_)) + way + ", " + sql::qualified(table(), "rid") + way;
    Cursor found = store_.select(selection(where) + " ORDER BY " + order + " LIMIT 1", parameters);
    if (found.isEmpty())
        return false;
    load(std::move(found));
    notePlace();
    return true;
}

QString MasterView::orderedKey(const QString& term) const {
    return columns().field(keyField_).isText() ? store_.inBig5Order(term) : term;
}

bool MasterView::step(Direction direction) {
    if (!place_)
        return direction == Direction::Backward && goBottom();
    // Two seeks, each of which the key's index answers at once however often a key repeats.
    const auto [key, id] = *place_;
    const QString keyColumn = sql::qualified(table(), keyField_);
    const QString beyond = direction == Direction::Forward ? " > " : " < ";
    return fetch(keyColumn + " = ? AND " + sql::qualified(table(), "rid") + beyond + '?', {key, id}, direction) ||
           fetch(orderedKey(keyColumn) + beyond + orderedKey("?"), {key}, direction);
}

} // namespace nv
