#pragma once

#include "platform/report/layout.h"
#include "platform/store/cursor.h"

namespace nv {
class ScriptHost;
}

namespace nv::report {

/// What a layout needs besides its rows.
struct Surroundings {
    ScriptHost& scripts; ///< Works out the real expressions, and knows the public variables.
    DateFormat dateFormat = DateFormat::Roc;
    int moneyDecimals = 0;
    int priceDecimals = 2;
    int quantityDecimals = 0;
    int totalDecimals = 0;
    Date today;
    /// The variables of the run, named in lower case. A definition or a field of the same name goes first.
    std::map<QString, Value> variables;
    /// The real path of a picture that a field names.
    std::function<QString(const QString& written)> picturePath;
    /// Told now and then how many rows are done; false cancels.
    std::function<bool(int done, int total)> progress;
    /// The rows that the first pass set stay in memory for the second up to this size; past it they go to a
    /// temporary file.
    qsizetype setRowsInMemory = Pages::usualMemory;
    /// The document's pages stay in memory up to this size; past it they go to a temporary file.
    qsizetype pagesInMemory = Pages::usualMemory;
};

/// Lays `rows` out into pages, at least one; nothing when it is cancelled. Throws LayoutError.
std::optional<Document> compose(const Layout& layout, const RowList& rows, const Surroundings& surroundings);

} // namespace nv::report
