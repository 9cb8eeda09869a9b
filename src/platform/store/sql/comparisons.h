#pragma once

#include <QString>

namespace nv::sql {

/// The statement with each comparison of a function's value, `substr(tel1, 1, 1) = ' '`, made in the collation of
/// the stored texts: SQLite compares a value that no field gives byte by byte, so trailing blanks would count there
/// and nowhere else.
QString withTextComparisonsInBig5(const QString& sql);

} // namespace nv::sql
