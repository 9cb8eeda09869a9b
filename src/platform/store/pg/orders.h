#pragma once

// The ORDER BY of texts in Big5 order on the server, where a plain `ORDER BY code` would sort by code point: the
// comparisons of texts follow the search path to the function schema, but an order does not.

#include "platform/store/catalogue.h"

#include <QSet>

#include <functional>

namespace nv::pg {

/// The names, in lower case, of the catalogue's fields that are characters or memos in every table that has a field
/// of that name. A name that is a text in one table and a number or date in another is left out: its table is not
/// told by the name, and a number cannot be keyed.
QSet<QString> textNames(const Catalogue& catalogue);

/// The statement with each ORDER BY term that names a text field, `code` or `t.code` with or without ASC, DESC and
/// NULLS, ordered by the field's Big5 key, as the indexes on the keys hold it. Left as they stand: terms that are
/// expressions or numbers, a term that names an output column made by an expression (`x AS code`), and the
/// orders of a query with DISTINCT or of a union, intersection or difference, which may only name output columns.
QString inBig5Orders(const QString& sql, const QSet<QString>& texts);

} // namespace nv::pg
