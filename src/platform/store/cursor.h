#pragma once

#include "platform/store/row.h"

#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

namespace nv {

class Cursor;

/// Rows that can be read by position: all that a list needs.
class RowList {
public:
    virtual ~RowList() = default;
    virtual const Columns& columns() const = 0;
    virtual int count() const = 0;
    virtual const Row& at(int index) const = 0;
    bool isEmpty() const { return count() == 0; }
    /// The first `most` rows in memory, for those that must have them so, such as a site's export program.
    virtual Cursor whole(int most = std::numeric_limits<int>::max()) const;
    /// Copies of `count` rows from `first`, for work that takes them elsewhere: a file written on a thread of its own.
    virtual std::vector<Row> copies(int first, int count) const;
};

/// Rows in memory, one of which is current. By itself it is a work table; View ties it to the store.
/// Adding or removing rows invalidates references to the others.
class Cursor : public RowList {
public:
    Cursor();
    explicit Cursor(std::vector<Field> fields);
    Cursor(std::shared_ptr<const Columns> columns, std::vector<Row> rows = {});
    /// `Cursor::of({"tel C(30)", "rem C(30)"})`
    static Cursor of(const QStringList& definitions);

    /// The name by which forms and site programs know it.
    const QString& alias() const { return alias_; }
    void setAlias(const QString& alias) { alias_ = alias; }

    const Columns& columns() const override { return *columns_; }
    /// Gives every row one more field, empty: `addColumn("itemname C(40)")`.
    virtual void addColumn(const QString& definition);

    int count() const override { return static_cast<int>(rows_.size()); }
    const Row& at(int index) const override { return rows_.at(index); }
    virtual Row& at(int index) { return rows_.at(index); }
    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    /// Counts from 0; equals count() when no row is current.
    int position() const { return position_; }
    bool eof() const { return position_ >= count(); }
    /// With no current row this is an empty row that belongs nowhere; what is written to it is dropped.
    Row& current();
    virtual const Row& current() const;
    void go(int position);
    /// The moves answer whether they reached a row. Past the last row none is current; before the first, it stays.
    virtual bool goTop();
    virtual bool goBottom();
    virtual bool skip(int rows = 1);
    /// Goes to the first row that holds `value`; to no row when there is none.
    virtual bool locate(QAnyStringView field, const Value& value);

    /// A new row becomes the current one.
    Row& append();
    /// A new row with the values of the fields that `source` has by name.
    Row& append(const Row& source);
    Row& insert(int position);
    /// When the current row is removed, the one after it becomes current.
    virtual void remove(int position);
    virtual void removeIf(const std::function<bool(const Row&)>& condition);
    void clear();

    /// Ascending; rows that tie keep their order. The first row becomes current.
    virtual void sortBy(const QStringList& fields);
    virtual Decimal sum(QAnyStringView field) const;
    virtual void setAll(QAnyStringView field, const Value& value);
    /// Numbers the rows 1, 2, 3 in their present order.
    virtual void renumber(QAnyStringView field);

protected:
    /// Puts the row at that place and makes it current.
    virtual Row& place(int position, Row row);

    std::shared_ptr<const Columns> columns_;
    std::vector<Row> rows_;
    std::vector<Row> removed_; ///< Stored rows that were removed here, for a view to delete.
    int position_ = 0;

private:
    QString alias_;
    mutable std::optional<Row> noRow_;
};

} // namespace nv
