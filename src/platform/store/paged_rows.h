#pragma once

#include "platform/store/store.h"

namespace nv {

/// A query's rows for a long list. It reads the order once, as row ids, and the rows themselves only as they are
/// asked for, keeping a few screens of them. A row that is deleted meanwhile reads as empty.
class PagedRows : public RowList {
public:
    struct Query {
        QString table;         ///< Each row of the result is one row of this table.
        QString columns = "*"; ///< An SQL select list.
        QString join;          ///< Joins that add fields, never rows.
        QString where;
        Values parameters;            ///< Of `where`.
        QString orderBy;              ///< Stored order breaks ties.
        std::vector<Field> presented; ///< Fields shown in a type of their own, as a view presents them.
    };

    PagedRows(Store& store, Query query);
    /// The rows of a view of the catalogue.
    PagedRows(Store& store, const QString& view, Values parameters);
    ~PagedRows() override;

    const Columns& columns() const override;
    int count() const override;
    /// The reference holds until the next call.
    const Row& at(int index) const override;
    /// Where the row with that id stands.
    std::optional<int> indexOf(RowId id) const;

private:
    struct Pages;
    std::unique_ptr<Pages> pages_;
};

} // namespace nv
