#pragma once

#include "platform/store/field.h"
#include "platform/values/error.h"

#include <memory>

namespace nv {

/// Names one stored row for as long as it exists, and is never given to another. It also gives the stored order.
using RowId = qint64;

/// Equal, and in the trailing blanks too, which a memo keeps.
bool isIdentical(const Value& left, const Value& right);

/// The values of one row. It remembers what it held when it was read, so that only changed fields are written back.
/// Naming a field that it lacks throws Error.
class Row {
public:
    /// A new row, empty in every field.
    explicit Row(std::shared_ptr<const Columns> columns);
    /// A row as it was read.
    Row(std::shared_ptr<const Columns> columns, Values values, RowId id = 0);

    const Columns& columns() const { return *columns_; }
    bool has(QAnyStringView field) const { return columns_->has(field); }

    const Value& at(int index) const { return values_[index]; }
    const Value& operator[](QAnyStringView field) const;
    QString text(QAnyStringView field) const { return (*this)[field].text(); }
    Decimal number(QAnyStringView field) const { return (*this)[field].number(); }
    int integer(QAnyStringView field) const { return (*this)[field].integer(); }
    Date date(QAnyStringView field) const { return (*this)[field].date(); }
    bool flag(QAnyStringView field) const { return (*this)[field].flag(); }
    bool isBlank(QAnyStringView field) const { return (*this)[field].isEmpty(); }

    /// Stores the value as Field::fitted gives it.
    Row& set(QAnyStringView field, const Value& value);
    Row& setAt(int index, const Value& value);
    /// Stores the value as fitted, as though the row had been read with it: no change to write back. For what a list
    /// works out for each row as it reads it.
    Row& fillAt(int index, const Value& value);
    /// Takes the values of the fields that both rows have by name. The row keeps its own identity.
    Row& assign(const Row& source);

    /// 0 until the row is stored.
    RowId id() const { return id_; }
    bool isStored() const { return id_ != 0; }
    /// Whether it differs from what was read; a new row, from the empty row.
    bool isChanged() const;
    bool isChanged(QAnyStringView field) const;
    bool isChangedAt(int index) const;
    const Value& original(QAnyStringView field) const;
    const Value& originalAt(int index) const;
    /// The values now stand in the store under `id`.
    void markStored(RowId id);
    void revert();

private:
    friend class ChunkedRows;
    friend class Cursor;
    friend class View;

    /// Takes `columns`, which begin with the row's own; the further fields are empty.
    void widen(const std::shared_ptr<const Columns>& columns);

    std::shared_ptr<const Columns> columns_;
    Values values_;
    std::shared_ptr<const Values> original_; ///< Made at the first change.
    RowId id_ = 0;
};

/// The failure of a row that comes in from outside, named by its table and its number there, so that whoever holds
/// the source finds it: "CTM 的第 3 筆資料無法轉入: ...".
ValueError incomingRowError(const QString& table, qint64 number, const Error& error);

} // namespace nv
