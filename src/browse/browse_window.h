#pragma once

#include "browse/sorted_rows.h"
#include "classes/forms/stdforms.h"

namespace nv {

/// The list through which an entry form jumps to one of its records: the whole table, in an order that the clerk
/// chooses, with a quick find in that order. It takes the form's key and hands back that of the chosen row.
class BrowseWindow : public stdforms {
public:
    BrowseWindow(const Opening& opening, BrowseSetup setup);

private:
    std::vector<ListColumn> columnsWithMasks() const;
    void declareSortList();
    void sortBy(const SortEntry& entry);
    void sortListChanged(const QString& text);
    void quickFind(const QString& text);
    void keepCurrentRow();
    void goToKeptRow();

    BrowseSetup setup_;
    std::unique_ptr<SortedRows> rows_;
    showgrid& grid_;
    int sortedColumn_ = -1; ///< -1 while the sort list's text names no entry.
    Value keptKey_;         ///< In a seeded window: the row that stays current when the order changes.
};

} // namespace nv
