#pragma once

#include "browse/browse_setup.h"
#include "platform/store/paged_rows.h"

namespace nv {

/// The rows of a browse window in the order of one sort entry. Dates are ordered as the texts that show them.
class SortedRows : public PagedRows {
public:
    SortedRows(Store& store, const BrowseSetup& setup, const SortEntry& entry, DateFormat format);

    /// The first row whose key equals `typed` or sorts after it, sought in the store; count() when there is none.
    int seek(const QString& typed) const;

private:
    Value keyTypedAs(const QString& typed) const;

    Store& store_;
    const BrowseSetup& setup_;
    SortEntry entry_;
    DateFormat format_;
    QString order_;
};

} // namespace nv
