#pragma once

#include "browse/browse_setup.h"
#include "platform/store/paged_rows.h"

namespace nv {

/// The rows of a browse window in the order of one sort entry. Dates are ordered as the texts that show them.
class SortedRows : public PagedRows {
public:
    SortedRows(Store& store, const BrowseSetup& setup, const SortEntry& entry, DateFormat format);

    /// The first row whose key equals `typed` or sorts after it; count() when there is none.
    int seek(const QString& typed) const;

private:
    Value keyOf(const Row& row) const;
    Value keyTypedAs(const QString& typed) const;

    SortEntry entry_;
    DateFormat format_;
};

} // namespace nv
