/*
 * Holds one row's values by position in a shared field list and tells whether they differ from
 * what was read. Access by name finds the position first, then uses the positional method. The
 * baseline is a shared, constant copy: null after reading or storing, until the first change
 * copies the current values; a new row starts with the common empty row instead.
 */
#include "platform/store/row.h"

namespace nv {

bool isIdentical(const Value& left, const Value& right) {
    if (left.kind() == Value::Kind::Text && right.kind() == Value::Kind::Text)
        return left.text() == right.text();
    return left == right;
}

ValueError incomingRowError(const QString& table, qint64 number, const Error& error) {
    return ValueError(QString("%1 的第 %2 筆資料無法轉入: %3").arg(table.toUpper()).arg(number).arg(error.message()));
}

// Both value members read columns_, not the moved-from parameter, so columns_ must stay declared
// first.
Row::Row(std::shared_ptr<const Columns> columns)
    : columns_(std::move(columns)), values_(*columns_->emptyValues()), original_(columns_->emptyValues()) {}

Row::Row(std::shared_ptr<const Columns> columns, Values values, RowId id)
    : columns_(std::move(columns)), values_(std::move(values)), id_(id) {
    Q_ASSERT(std::ssize(values_) == columns_->count());
}

const Value& Row::operator[](QAnyStringView field) const {
    return values_[columns_->requiredIndex(field)];
}

Row& Row::set(QAnyStringView field, const Value& value) {
    return setAt(columns_->requiredIndex(field), value);
}

Row& Row::setAt(int index, const Value& value) {
    Value fitted = columns_->at(index).fitted(value);
    // Only the first change copies the values; later ones must keep that copy, or the values read
    // would be lost.
    if (!original_)
        original_ = std::make_shared<const Values>(values_);
    values_[index] = std::move(fitted);
    return *this;
}

Row& Row::fillAt(int index, const Value& value) {
    Value fitted = columns_->at(index).fitted(value);
    if (original_) {
        // Other rows may share the baseline, so a changed copy replaces it.
        Values original = *original_;
        original[static_cast<std::size_t>(index)] = fitted;
        original_ = std::make_shared<const Values>(std::move(original));
    }
    values_[index] = std::move(fitted);
    return *this;
}

Row& Row::assign(const Row& source) {
    // The same field list means equal positions; otherwise each field is looked up by name, and a
    // negative index skips it.
    const bool sameFields = source.columns_ == columns_;
    for (int index = 0; index < columns_->count(); ++index) {
        const int from = sameFields ? index : source.columns().indexOf(columns_->at(index).name);
        if (from >= 0)
            setAt(index, source.at(from));
    }
    return *this;
}

bool Row::isChanged() const {
    // A baseline alone proves no change: a field set from 1 to 2 and back to 1 counts as
    // unchanged.
    return original_ && !std::ranges::equal(values_, *original_, isIdentical);
}

bool Row::isChanged(QAnyStringView field) const {
    return isChangedAt(columns_->requiredIndex(field));
}

bool Row::isChangedAt(int index) const {
    return original_ && !isIdentical(values_[index], (*original_)[index]);
}

const Value& Row::original(QAnyStringView field) const {
    return originalAt(columns_->requiredIndex(field));
}

const Value& Row::originalAt(int index) const {
    return original_ ? (*original_)[index] : values_[index];
}

void Row::markStored(RowId id) {
    id_ = id;
    original_.reset();
}

void Row::revert() {
    // The baseline stays, so a later change is still measured against it.
    if (original_)
        values_ = *original_;
}

void Row::widen(const std::shared_ptr<const Columns>& columns) {
    // Sized to the fields, as a work table of many rows cannot afford the room that growing would leave.
    const auto addEmptyValues = [&](Values& values) {
        const Values& empties = *columns->emptyValues();
        values.reserve(empties.size());
        // Going from 3 fields to 5 appends the empty values at 3 and 4.
        values.insert(values.end(), empties.begin() + std::ssize(values), empties.end());
    };
    addEmptyValues(values_);
    if (original_ == columns_->emptyValues()) {
        // A new row is measured against the empty row, which all the rows of a table share.
        original_ = columns->emptyValues();
    } else if (original_) {
        Values original = *original_;
        addEmptyValues(original);
        original_ = std::make_shared<const Values>(std::move(original));
    }
    // Replaced last, since the test for a new row needs the old list's empty row.
    columns_ = columns;
}

} // namespace nv
