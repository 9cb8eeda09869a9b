/*
 * Lets a clerk tick, edit, add, remove and sort the rows of a long chunked list while holding in
 * memory only what differs from it. Rows are read from `listed_` when asked for, with one shared
 * tick value laid over them; a row becomes a copy in `own_` once it is reached for writing.
 * `entries_` maps places to rows, and stays unset while the list is in its first order and
 * complete. At the end `kept` gives the ticked rows to a report, streamed from the store where it
 * can.
 */
#include "customers/rules/ticked_rows.h"

#include <numeric>

namespace nv {
namespace {

/// A few screens of the list, whichever way it scrolls.
constexpr std::size_t shownRows = 256;

} // namespace

// The base class is initialised first, so it copies the columns before `listed` is moved away, and
// the members after it can use `columns_`. Every listed row starts with a tick of 1, fitted to the
// field.
TickedRows::TickedRows(std::shared_ptr<ChunkedRows> listed, QString tickField)
    : Cursor(std::make_shared<const Columns>(listed->columns())), listed_(std::move(listed)),
      tickField_(std::move(tickField)), tickIndex_(columns_->requiredIndex(tickField_)),
      listedTick_(columns_->at(tickIndex_).fitted(Value(1))) {
    goTop();
}

void TickedRows::relist(std::shared_ptr<ChunkedRows> listed, const Value& tick) {
    const auto names = [](const Columns& columns) {
        QStringList names;
        for (const Field& field : columns)
            names << field.name;
        return names;
    };
    // Names must agree in order too, because `shown` copies values by position and `tickIndex_` is
    // kept. The check comes before any change, so a refused list leaves the present one as it was.
    if (names(listed->columns()) != names(*columns_))
        throw Error("清單的欄位不同:" + names(listed->columns()).join(','));
    listed_ = std::move(listed);
    listedTick_ = columns_->at(tickIndex_).fitted(tick);
    // All of these refer to places in the old list and would point to the wrong rows of the new
    // one.
    entries_.reset();
    own_.clear();
    ownedListed_.clear();
    shown_.clear();
    removed_.clear();
    goTop();
}

int TickedRows::count() const {
    return entries_ ? static_cast<int>(entries_->size()) : listed_->count();
}

// Gives the row behind a place: 0 or more is an index into `listed_`, and a negative entry is a
// row that was added, with -1 for `own_[0]`, -2 for `own_[1]` and so on. Without `entries_`, a
// place is its own index.
qint64 TickedRows::entryAt(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("TickedRows::at");
    return entries_ ? (*entries_)[static_cast<std::size_t>(index)] : index;
}

// Writes the order out as 0, 1, 2 and so on at the first call, so call it only when rows are about
// to be added, removed or moved.
std::vector<qint64>& TickedRows::entries() {
    if (!entries_) {
        entries_.emplace(static_cast<std::size_t>(listed_->count()));
        std::iota(entries_->begin(), entries_->end(), qint64{0});
    }
    return *entries_;
}

Row TickedRows::shown(int listed) const {
    const Row& read = listed_->at(listed);
    Values values;
    values.reserve(static_cast<std::size_t>(columns_->count()));
    for (int index = 0; index < columns_->count(); ++index)
        values.push_back(read.at(index));
    // The listed row's own tick is covered by the shared one; `kept` goes back to `listed_` for
    // the original.
    values[static_cast<std::size_t>(tickIndex_)] = listedTick_;
    return Row(columns_, std::move(values), read.id());
}

const Row& TickedRows::at(int index) const {
    const qint64 entry = entryAt(index);
    if (entry < 0)
        return own_[static_cast<std::size_t>(-1 - entry)].row;
    const int listed = static_cast<int>(entry);
    // Own copies are looked up before the cache, which may still hold the same row as it was
    // before the edit.
    if (const auto own = ownedListed_.find(listed); own != ownedListed_.end())
        return own_[own->second].row;
    // The search runs from the newest end, where the rows just drawn are.
    for (auto seen = shown_.rbegin(); seen != shown_.rend(); ++seen)
        if (seen->first == listed)
            return seen->second;
    // The oldest row makes way for the new one, so a reference to a cached row must not be kept
    // over many further reads.
    if (shown_.size() >= shownRows)
        shown_.pop_front();
    return shown_.emplace_back(listed, shown(listed)).second;
}

// Reaching a listed row through this overload copies it into `own_`, whether or not it is then
// changed. Passes that only read should use the const one, or the whole list ends up in memory.
Row& TickedRows::at(int index) {
    const qint64 entry = entryAt(index);
    if (entry < 0)
        return own_[static_cast<std::size_t>(-1 - entry)].row;
    const int listed = static_cast<int>(entry);
    // The place that the copy is about to get is noted first; when the row has a copy already,
    // nothing is added and the existing one is given.
    const auto [own, made] = ownedListed_.try_emplace(listed, own_.size());
    if (made)
        own_.push_back({shown(listed), listed});
    return own_[own->second].row;
}

const Row& TickedRows::current() const {
    // The current row is the one that the clerk edits, so the list holds it whole.
    return eof() ? Cursor::current() : const_cast<TickedRows&>(*this).at(position_);
}

Row& TickedRows::place(int position, Row row) {
    go(position);
    own_.push_back({std::move(row), -1});
    // Taken after the row was added, so the first one gets -1, which `entryAt` describes as
    // `own_[0]`.
    const qint64 entry = -static_cast<qint64>(own_.size());
    entries().insert(entries().begin() + position_, entry);
    return own_.back().row;
}

void TickedRows::remove(int position) {
    if (position < 0 || position >= count())
        return;
    // Only the entry goes. An added row stays in `own_`, as the other negative entries count by
    // their places there.
    entries().erase(entries().begin() + position);
    // Keeps the same row current: with row 5 current, removing row 2 makes it row 4. When the
    // current row itself goes, the next one takes its place.
    if (position < position_)
        --position_;
}

bool TickedRows::locate(QAnyStringView field, const Value& value) {
    const int index = columns_->requiredIndex(field);
    // Reads through the const overload, so a search copies no rows. Without a match the position
    // ends at `count()`, past the last row.
    for (position_ = 0; position_ < count(); ++position_)
        if (std::as_const(*this).at(position_).at(index) == value)
            return true;
    return false;
}

void TickedRows::setAll(QAnyStringView field, const Value& value) {
    const int index = columns_->requiredIndex(field);
    // Any other field has to be written into each row, which makes an own copy of every one.
    if (index != tickIndex_) {
        for (int place = 0; place < count(); ++place)
            at(place).setAt(index, value);
        return;
    }
    // Changing the shared value ticks or unticks all listed rows without a copy at once, however
    // many there are; only own rows need a visit.
    listedTick_ = columns_->at(index).fitted(value);
    for (Own& own : own_)
        own.row.setAt(index, value);
    // Cached rows still carry the old tick.
    shown_.clear();
}

void TickedRows::removeIf(const std::function<bool(const Row&)>& condition) {
    // Every row is judged before any goes, as in a work table.
    std::vector<int> going;
    for (int place = 0; place < count(); ++place)
        if (condition(std::as_const(*this).at(place)))
            going.push_back(place);
    // From the last to the first, so that the places still to come stay right: of 1 and 4,
    // removing 1 first would move the other to 3.
    for (auto place = going.rbegin(); place != going.rend(); ++place)
        remove(*place);
}

void TickedRows::sortBy(const QStringList& fields) {
    std::vector<int> indexes;
    for (const QString& field : fields)
        indexes.push_back(columns_->requiredIndex(field));
    // Makes an own copy of each row, on which `rowOf` relies: its lookup throws for a listed row
    // without one. The sort then compares rows in memory instead of reading the store.
    for (int place = 0; place < count(); ++place)
        at(place);
    const auto rowOf = [this](qint64 entry) -> const Row& {
        return entry < 0 ? own_[static_cast<std::size_t>(-1 - entry)].row
                         : own_[ownedListed_.at(static_cast<int>(entry))].row;
    };
    // The first field that differs decides, and rows equal in all of them keep their order.
    std::ranges::stable_sort(entries(), [&](qint64 left, qint64 right) {
        for (const int index : indexes)
            if (const auto order = rowOf(left).at(index) <=> rowOf(right).at(index); order != 0)
                return order < 0;
        return false;
    });
    position_ = 0;
}

Decimal TickedRows::sum(QAnyStringView field) const {
    const int index = columns_->requiredIndex(field);
    Decimal total;
    // In this const method `at` is the reading overload, so a total leaves no copies behind.
    for (int place = 0; place < count(); ++place)
        total += at(place).at(index).number();
    return total;
}

void TickedRows::renumber(QAnyStringView field) {
    const int index = columns_->requiredIndex(field);
    for (int place = 0; place < count(); ++place)
        at(place).setAt(index, place + 1);
}

void TickedRows::addColumn(const QString& definition) {
    throw Error("清單的資料逐段讀自資料庫,無法加上欄位:" + definition);
}

// Any value that is not empty counts as a tick.
bool TickedRows::isTicked(const Row& row) const {
    return !row.at(tickIndex_).isEmpty();
}

// Tells whether the row is a listed one in which nothing but the tick was changed, so that the
// store's row can stand for it.
bool TickedRows::isPlain(const Own& own) const {
    for (int index = 0; index < columns_->count(); ++index)
        if (index != tickIndex_ && own.row.isChangedAt(index))
            return false;
    return own.listed >= 0;
}

Report TickedRows::kept(const std::function<Value(const Row&)>& storedTick) {
    // Starts with every row left out, so that rows removed from the list, which the loop never
    // meets, are not printed.
    std::vector<bool> keeps(static_cast<std::size_t>(listed_->count()), false);
    bool plain = true;
    for (int index = 0; index < count() && plain; ++index) {
        const qint64 entry = entryAt(index);
        const auto own = entry < 0 ? ownedListed_.end() : ownedListed_.find(static_cast<int>(entry));
        // One added row, or one with a changed field other than the tick, is enough to rule out
        // streaming, as the store does not hold what the list shows.
        if (entry < 0 || (own != ownedListed_.end() && !isPlain(own_[own->second])))
            plain = false;
        else if (own != ownedListed_.end())
            keeps[static_cast<std::size_t>(entry)] = isTicked(own_[own->second].row);
        else
            keeps[static_cast<std::size_t>(entry)] = !listedTick_.isEmpty();
    }
    Report report;
    if (plain) {
        // Only the ids of the rows to drop are collected; the report reads the others from the
        // store.
        std::vector<RowId> leftOut;
        for (std::size_t listed = 0; listed < keeps.size(); ++listed)
            if (!keeps[listed])
                leftOut.push_back(listed_->idAt(static_cast<int>(listed)));
        listed_->leaveOut(leftOut);
        report.streamed = listed_;
        return report;
    }
    // The clerk has made rows of the list's own: they are printed as the list holds them.
    std::vector<Row> rows;
    for (int index = 0; index < count(); ++index) {
        const Row& row = std::as_const(*this).at(index);
        if (!isTicked(row))
            continue;
        const qint64 entry = entryAt(index);
        const int listed = entry >= 0 ? static_cast<int>(entry) : own_[static_cast<std::size_t>(-1 - entry)].listed;
        Row& kept = rows.emplace_back(row);
        // The clerk's tick has done its work, so the printed row gets the field's value from the
        // list back. An added row has none there, and `storedTick` supplies it.
        kept.setAt(tickIndex_, listed >= 0 ? listed_->at(listed).at(tickIndex_) : storedTick(row));
    }
    report.rows = Cursor(columns_, std::move(rows));
    report.rows.goTop();
    return report;
}

} // namespace nv
