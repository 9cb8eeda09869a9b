#pragma once

struct sqlite3;

namespace nv::sql {

/// Gives a connection the collations BIG5 and DECIMAL, which our tables need, the functions `cut(text, bytes)`,
/// `undashed_instr(text, part)` and `big5key(text)`, and the aggregate `rowsum(value, ...)`, the same for any two
/// sets of the same rows in any order.
void addExtensions(sqlite3* handle);

} // namespace nv::sql
