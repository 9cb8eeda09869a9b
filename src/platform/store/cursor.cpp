/*
 * Keeps rows in memory with one position among them, and gives row lists their default ways of
 * copying rows out. Insertions all end in place(), which moves the position to the new row, while
 * removals shift the position so that it stays with the same row where that row survives. Stored
 * rows that are taken out move to removed_ instead of vanishing. Position and count() together
 * tell whether a row is current: equal means none, and reads then fall back on a spare empty row.
 */
#include "platform/store/cursor.h"

#include "platform/values/error.h"

namespace nv {

Cursor RowList::whole(int most) const {
    Cursor rows(std::vector<Field>(columns().begin(), columns().end()));
    for (int index = 0; index < std::min(most, count()); ++index)
        rows.append(at(index));
    // Each append made its row current, so the copy would otherwise start at its last row.
    rows.goTop();
    return rows;
}

std::vector<Row> RowList::copies(int first, int count) const {
    std::vector<Row> rows;
    // A negative count would turn into a huge size in the cast; here it reserves nothing and the
    // loop does not run.
    rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int index = first; index < first + count; ++index)
        rows.push_back(at(index));
    return rows;
}

Cursor::Cursor() : Cursor(std::vector<Field>()) {}

Cursor::Cursor(std::vector<Field> fields) : columns_(std::make_shared<const Columns>(std::move(fields))) {}

Cursor::Cursor(std::shared_ptr<const Columns> columns, std::vector<Row> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

Cursor Cursor::of(const QStringList& definitions) {
    std::vector<Field> fields;
    for (const QString& definition : definitions)
        fields.push_back(Field::parse(definition));
    return Cursor(std::move(fields));
}

void Cursor::addColumn(const QString& definition) {
    const Field added = Field::parse(definition);
    if (columns_->has(added.name))
        throw Error(QString("欄位 %1 重複").arg(added.name));
    std::vector<Field> fields(columns_->begin(), columns_->end());
    fields.push_back(added);
    columns_ = std::make_shared<const Columns>(std::move(fields));
    // Removed rows are widened as well, so that they keep the same columns as the rows still
    // listed.
    for (auto* rows : {&rows_, &removed_})
        for (Row& row : *rows)
            row.widen(columns_);
}

Row& Cursor::current() {
    // Goes through the const overload, which is virtual, so an override of that one serves both.
    return const_cast<Row&>(std::as_const(*this).current());
}

const Row& Cursor::current() const {
    if (!eof())
        return rows_[position_];
    // Emptied in place, since the caller may still hold a reference to one of its values.
    if (noRow_ && noRow_->columns_ == columns_ && !noRow_->isStored())
        noRow_->revert();
    else
        noRow_.emplace(columns_);
    return *noRow_;
}

void Cursor::go(int position) {
    // count() itself is allowed, as the place past the last row; on an empty list everything lands
    // on 0.
    position_ = std::clamp(position, 0, count());
}

bool Cursor::goTop() {
    go(0);
    return !eof();
}

bool Cursor::goBottom() {
    go(count() - 1);
    return !eof();
}

bool Cursor::skip(int rows) {
    // Added in 64 bits, so a large step cannot overflow. From position 0, skip(-1) gives target
    // -1: the position stays 0 and the answer is false.
    const qint64 target = qint64{position_} + rows;
    position_ = static_cast<int>(std::clamp<qint64>(target, 0, count()));
    return target >= 0 && !eof();
}

bool Cursor::locate(QAnyStringView field, const Value& value) {
    const int index = columns_->requiredIndex(field);
    const auto found = std::ranges::find_if(rows_, [&](const Row& row) { return row.at(index) == value; });
    // Without a match, found is the end, which makes the position count() and so leaves no row
    // current.
    position_ = static_cast<int>(found - rows_.begin());
    return !eof();
}

Row& Cursor::append() {
    return insert(count());
}

Row& Cursor::append(const Row& source) {
    // Filled first: `source` may be one of the rows that are about to move.
    Row row(columns_);
    row.assign(source);
    return place(count(), std::move(row));
}

Row& Cursor::insert(int position) {
    return place(position, Row(columns_));
}

Row& Cursor::place(int position, Row row) {
    go(position);
    // Uses position_ as go() has clamped it, not the raw argument: inserting at 9 among 3 rows
    // appends at 3.
    return *rows_.insert(rows_.begin() + position_, std::move(row));
}

void Cursor::remove(int position) {
    if (position < 0 || position >= count())
        return;
    if (rows_[position].isStored())
        removed_.push_back(std::move(rows_[position]));
    rows_.erase(rows_.begin() + position);
    // Removing the current row itself leaves the position alone, and the next row slides into it.
    if (position < position_)
        --position_;
}

void Cursor::removeIf(const std::function<bool(const Row&)>& condition) {
    // Every row is judged before any moves: the condition may look at the others, or throw.
    std::vector<bool> goes;
    for (const Row& row : rows_)
        goes.push_back(condition(row));
    // Counts only the rows before the current one: at position 3, with rows 0 and 2 going, it
    // becomes 1.
    position_ -= static_cast<int>(std::count(goes.begin(), goes.begin() + position_, true));

    std::vector<Row> kept;
    for (int index = 0; index < count(); ++index) {
        if (!goes[index])
            kept.push_back(std::move(rows_[index]));
        else if (rows_[index].isStored())
            removed_.push_back(std::move(rows_[index]));
    }
    rows_ = std::move(kept);
}

void Cursor::clear() {
    removeIf([](const Row&) { return true; });
}

void Cursor::sortBy(const QStringList& fields) {
    std::vector<int> indexes;
    for (const QString& field : fields)
        indexes.push_back(columns_->requiredIndex(field));
    // The first field that differs decides: by two fields, (1, 2) and (1, 1) tie on the first and
    // swap on the second.
    std::ranges::stable_sort(rows_, [&](const Row& left, const Row& right) {
        for (const int index : indexes)
            if (const auto order = left.at(index) <=> right.at(index); order != 0)
                return order < 0;
        return false;
    });
    position_ = 0;
}

Decimal Cursor::sum(QAnyStringView field) const {
    const int index = columns_->requiredIndex(field);
    Decimal total;
    for (const Row& row : rows_)
        total += row.at(index).number();
    return total;
}

void Cursor::setAll(QAnyStringView field, const Value& value) {
    const int index = columns_->requiredIndex(field);
    for (Row& row : rows_)
        row.setAt(index, value);
}

void Cursor::renumber(QAnyStringView field) {
    const int index = columns_->requiredIndex(field);
    int number = 0;
    for (Row& row : rows_)
        row.setAt(index, ++number);
}

} // namespace nv
