/*
 * Keeps a view on one row of its table and moves it by SQL, in the order of a key field with the
 * row id breaking ties. Each move is written as one or more seeks, which fetch sends together; the
 * first seek that finds a row supplies the new current row. The place, a key and row id, is noted
 * from the current stored row and outlasts it, so a step can still start where a row stood after
 * that row is gone. Moves that end in leaveRows forget the place as well.
 */
#include "platform/store/sql/text.h"
#include "platform/store/view.h"

namespace nv {
namespace {

// A bare table name becomes a view of that table alone, under the name the catalogue holds rather
// than the one passed in.
ViewDefinition viewOrTable(const Catalogue& catalogue, const QString& name) {
    if (const ViewDefinition* view = catalogue.findView(name))
        return *view;
    const QString& table = catalogue.table(name).name;
    return {.name = table, .table = table};
}

Values joined(std::initializer_list<Values> lists) {
    Values all;
    for (const Values& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

} // namespace

// The base is built first, so columns() already answers when the key field's name is looked up.
MasterView::MasterView(Store& store, const QString& name, const QString& keyField)
    : View(store, viewOrTable(store.catalogue(), name)), keyField_(columns().field(keyField).name) {}

bool MasterView::goTop() {
    // The condition that holds for every row is there because fetching always writes one after
    // WHERE; an empty string would break the SQL.
    return fetch("1 = 1", {}, Direction::Forward) || leaveRows();
}

bool MasterView::goBottom() {
    return fetch("1 = 1", {}, Direction::Backward) || leaveRows();
}

// The two ends differ. Running off the last row leaves no current row and no place, while running
// off the first reads the row last reached again and stays there. With no place, as after the end,
// skip(-1) goes to the last row.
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

// Where several rows hold the value, the one first in key order is taken. A miss gives up the
// current row and the place.
bool MasterView::locate(QAnyStringView field, const Value& value) {
    const QString condition = sql::qualified(table(), columns().field(field).name) + " = ?";
    return fetch(condition, {value}, Direction::Forward) || leaveRows();
}

bool MasterView::reload() {
    notePlace();
    if (place_ && fetch(sql::qualified(table(), "rid") + " = ?", {place_->id}, Direction::Forward))
        return true;
    // The row is dropped but the place stays, so a following skip(1) goes to the next row after
    // where the lost one stood.
    load({});
    return false;
}

Row& MasterView::startNew() {
    notePlace();
    load({});
    return append();
}

// At the end, or on a row not yet stored, the earlier place is kept. The key must be the one the
// database holds, since stepAsRead compares it with the stored row.
void MasterView::notePlace() {
    if (!eof() && current().isStored())
        place_ = Place{current().original(keyField_), current().id()};
}

bool MasterView::leaveRows() {
    load({});
    place_.reset();
    return false;
}

// The seek's condition is joined on without brackets, so it must have no OR at its top level. Only
// the seek and its guard supply parameters.
Query MasterView::fetching(const Seek& seek, const QString& columns) const {
    // Where the guard fails the index is not read at all: the store tests it first, or limits the read to no row.
    const bool guardFirst = seek.onlyIf && store_.testsRowlessConditionsFirst();
    const QString condition = guardFirst ? '(' + seek.onlyIf->sql + ") AND " + seek.condition : seek.condition;
    const QString where = definition_.where.isEmpty() ? condition : '(' + definition_.where + ") AND " + condition;
    const QString way = seek.direction == Direction::Forward ? " ASC" : " DESC";
    const QString order =
        orderedKey(sql::qualified(table(), keyField_)) + way + ", " + sql::qualified(table(), "rid") + way;
    // A select list of its own is a single column, for a query of one value: without the row id.
    const QString selected = columns == selectList() ? selection(where)
                                                     : "SELECT " + columns + " FROM " + sql::quoted(table()) + ' ' +
                                                           definition_.join + " WHERE " + where;
    if (!seek.onlyIf)
        return {selected + " ORDER BY " + order + " LIMIT 1", seek.parameters};
    // Parameters bind in the order their placeholders are written: the guard's come first when it
    // stands in WHERE, last when it stands in LIMIT.
    if (guardFirst)
        return {selected + " ORDER BY " + order + " LIMIT 1", joined({seek.onlyIf->parameters, seek.parameters})};
    return {selected + " ORDER BY " + order + " LIMIT (CASE WHEN " + seek.onlyIf->sql + " THEN 1 ELSE 0 END)",
            joined({seek.parameters, seek.onlyIf->parameters})};
}

bool MasterView::fetch(const QString& condition, const Values& parameters, Direction direction) {
    return fetch({Seek{condition, parameters, direction}});
}

// Results come back in the order of the reads. With two seeks and three reads alongside, results 0
// and 1 are tried in turn and 2 to 4 are handed on, after the row found has become current. If no
// seek finds a row, nothing is handed on.
bool MasterView::fetch(const std::vector<Seek>& seeks) {
    std::vector<Query> reads;
    for (const Seek& seek : seeks)
        reads.push_back(fetching(seek, selectList()));
    // The key of the row found is that of the first seek that finds one.
    const auto keyQuery = [&](const QString& field) -> std::optional<Query> {
        if (!store_.catalogue().table(table()).columns->has(field))
            return std::nullopt;
        QStringList found;
        Values parameters;
        for (const Seek& seek : seeks) {
            const Query key = fetching(seek, sql::qualified(table(), field));
            found << '(' + key.sql + ')';
            parameters.insert(parameters.end(), key.parameters.begin(), key.parameters.end());
        }
        return Query{found.size() == 1 ? found.front() : "COALESCE(" + found.join(", ") + ')', parameters};
    };
    const std::vector<Query> alongside = alongside_ ? alongside_(keyQuery) : std::vector<Query>{};
    reads.insert(reads.end(), alongside.begin(), alongside.end());
    std::vector<Cursor> results = store_.selectTogether(reads);
    for (std::size_t place = 0; place < seeks.size(); ++place) {
        if (arrive(std::move(results[place]))) {
            if (!alongside.empty())
                takeAlongside_({std::make_move_iterator(results.begin() + static_cast<std::ptrdiff_t>(seeks.size())),
                                std::make_move_iterator(results.end())});
            return true;
        }
    }
    return false;
}

Query MasterView::rowRead(RowId id) const {
    return fetching(Seek{sql::qualified(table(), "rid") + " = ?", {id}, Direction::Forward}, selectList());
}

std::optional<Query> MasterView::keyOfRow(const QString& field, RowId id) const {
    if (!store_.catalogue().table(table()).columns->has(field))
        return std::nullopt;
    return Query{"(SELECT " + sql::qualified(table(), field) + " FROM " + sql::quoted(table()) + " WHERE rid = ?)",
                 {id}};
}

// Both functions are needed together: the first is asked for its queries at every fetch, and the
// second takes their results.
void MasterView::readAlongside(std::function<std::vector<Query>(const KeyQuery&)> reads,
                               std::function<void(std::vector<Cursor>)> take) {
    alongside_ = std::move(reads);
    takeAlongside_ = std::move(take);
}

// An empty result changes neither the current row nor the place, so each caller decides what a
// miss means.
bool MasterView::arrive(Cursor found) {
    if (found.isEmpty())
        return false;
    load(std::move(found));
    notePlace();
    return true;
}

QString MasterView::orderedKey(const QString& term) const {
    return columns().field(keyField_).isText() ? store_.inBig5Order(term) : term;
}

QString MasterView::sameKey(const QString& term, const QString& other) const {
    // In the terms of the key's order, as its index holds them, so that the index bounds the row ids that follow.
    return orderedKey(term) + " = " + orderedKey(other);
}

// The order of the two matters, as fetch takes the first hit. With rows (A,5), (A,9), (B,2), a
// step forward from (A,5) finds (A,9) by the equal key; from (A,9) that seek is empty and the
// greater key gives (B,2).
std::vector<MasterView::Seek> MasterView::seeksBeyond(const Place& place, Direction direction) const {
    // Each of the two is answered by the key's index at once however often a key repeats. They go together, so that
    // a step waits for the server once.
    const QString keyColumn = sql::qualified(table(), keyField_);
    const QString beyond = direction == Direction::Forward ? " > " : " < ";
    return {Seek{sameKey(keyColumn, "?") + " AND " + sql::qualified(table(), "rid") + beyond + '?',
                 {place.key, place.id},
                 direction},
            Seek{orderedKey(keyColumn) + beyond + orderedKey("?"), {place.key}, direction}};
}

Query MasterView::findsAny(const std::vector<Seek>& seeks) const {
    QStringList exists;
    Values parameters;
    for (const Seek& seek : seeks) {
        const Query found = fetching(seek, "1");
        exists << "EXISTS (" + found.sql + ')';
        parameters = joined({parameters, found.parameters});
    }
    return {'(' + exists.join(" OR ") + ')', parameters};
}

// Without a place there is nothing ahead, but a step back enters the rows from the end.
bool MasterView::step(Direction direction) {
    if (!place_)
        return direction == Direction::Backward && goBottom();
    return fetch(seeksBeyond(*place_, direction));
}

// Moves by one row whatever the size of rows; only its sign counts, and zero goes forward. Unlike
// skip, a miss leaves the current row and the place as they were.
MasterView::BarStep MasterView::stepAsRead(int rows) {
    notePlace();
    if (!place_)
        return BarStep::PastEnd;
    const Place& place = *place_;
    const QString keyColumn = sql::qualified(table(), keyField_);
    const QString idColumn = sql::qualified(table(), "rid");
    const auto guarded = [](std::vector<Seek> seeks, const Query& guard) {
        for (Seek& seek : seeks)
            seek.onlyIf = guard;
        return seeks;
    };
    // The id less one makes the strict comparison take in the place itself: for id 7, rid > 6
    // includes row 7.
    if (rows < 0) {
        // From the row itself or from its successor the step back finds the same row, the one before the place; but
        // with no row left at or after the place there is nothing to step from.
        const Query standing = findsAny(seeksBeyond(Place{place.key, place.id - 1}, Direction::Forward));
        if (fetch(guarded(seeksBeyond(place, Direction::Backward), standing)))
            return BarStep::Moved;
        // A miss has two causes, told apart by asking the guard again: if it holds, the place is
        // at the first row; if not, no row is left at or after it.
        return store_.selectValue("SELECT " + standing.sql, standing.parameters).flag() ? BarStep::PastEnd
                                                                                        : BarStep::Gone;
    }
    // While the row is stored where it was, the step goes from it; once it is gone, from its successor, the first row
    // that the seeks after the place find.
    const std::vector<Seek> after = seeksBeyond(place, Direction::Forward);
    const auto successors = [&](const QString& column) {
        QStringList firsts;
        Values parameters;
        for (const Seek& seek : after) {
            const Query first = fetching(seek, column);
            firsts << '(' + first.sql + ')';
            parameters = joined({parameters, first.parameters});
        }
        return Query{"COALESCE(" + firsts.join(", ") + ')', parameters};
    };
    // Both id and key must match, so a row whose key was changed counts as gone from its place
    // too.
    const Query stored = findsAny({Seek{idColumn + " = ? AND " + keyColumn + " = ?", {place.id, place.key}, {}}});
    const Query gone{"NOT " + stored.sql, stored.parameters};
    const Query key = successors(keyColumn), id = successors(idColumn);
    std::vector<Seek> seeks = guarded(after, stored);
    // If (A,5) is gone and (A,9), (B,2) remain, the successor is (A,9) and the step lands on
    // (B,2). With no successor the subqueries give NULL, which no comparison meets, so the result
    // is PastEnd. The two guards exclude each other, so only one pair of seeks can find a row.
    seeks.push_back({sameKey(keyColumn, key.sql) + " AND " + idColumn + " > " + id.sql,
                     joined({key.parameters, id.parameters}), Direction::Forward, gone});
    seeks.push_back({orderedKey(keyColumn) + " > " + orderedKey(key.sql), key.parameters, Direction::Forward, gone});
    return fetch(seeks) ? BarStep::Moved : BarStep::PastEnd;
}

} // namespace nv
