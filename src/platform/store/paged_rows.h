#pragma once

#include "platform/store/store.h"

#include <functional>

namespace nv {

/// A query's rows for a long list, read a screen at a time by the order's index: each page is sought from the key
/// and row id of a row already read (keyset), so that showing a screen, moving, seeking and re-sorting cost the same
/// in a table of any size. Nothing holds every row or every row id.
///
/// Where a row stands is known exactly from the start of the list, and only estimated once the list has jumped
/// (to its end, or to a row sought far into it): count() is then the table's estimate, and the places of the rows
/// read are measured from it. When reading meets the true beginning the places shift to it, and renumbered() is
/// told; when it meets the true end, the count is set to it.
class PagedRows : public RowList {
public:
    struct Query {
        QString table;         ///< Each row of the result is one row of this table.
        QString columns = "*"; ///< An SQL select list.
        QString join;          ///< Joins that add fields, never rows.
        QString where;
        Values parameters;            ///< Of `where`.
        QString orderBy;              ///< Terms separated by commas, each ascending; stored order breaks ties.
        std::vector<Field> presented; ///< Fields shown in a type of their own, as a view presents them.
    };

    PagedRows(Store& store, Query query);
    /// The rows of a view of the catalogue.
    PagedRows(Store& store, const QString& view, Values parameters);
    ~PagedRows() override;

    const Columns& columns() const override;
    /// Exact once both ends of the list have been read, or when the query has a condition; else estimated from the
    /// table's highest row id, which no row exceeds.
    int count() const override;
    bool isCountExact() const;
    /// The reference holds until the next call.
    const Row& at(int index) const override;
    /// Where the row with that id stands, reading the rows around it; nothing when no row of the list has it.
    std::optional<int> indexOf(RowId id) const;
    /// The first row, in the order, that meets `condition` (SQL over the row, whose parameters are `parameters`),
    /// given that the rows meeting it are those from some place on; count() when no row meets it.
    int seek(const QString& condition, const Values& parameters) const;
    /// Told how many places every row has moved when reading meets the true beginning of the list.
    void renumbered(std::function<void(int shift)> told) const;

private:
    struct Pages;
    std::unique_ptr<Pages> pages_;
};

} // namespace nv
