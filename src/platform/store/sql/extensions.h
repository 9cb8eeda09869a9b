#pragma once

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace nv::sql {

/// Gives a connection the collations BIG5 and DECIMAL, which our tables need, the functions `cut(text, bytes)`,
/// `undashed_instr(text, part)` and `big5key(text)`, and the aggregate `rowsum(value, ...)`, the same for any two
/// sets of the same rows in any order.
void addExtensions(sqlite3* handle);

/// The files' own scalar functions, which the table of functions names.
namespace files {
void cut(sqlite3_context* context, int count, sqlite3_value** arguments);
void sortKey(sqlite3_context* context, int count, sqlite3_value** arguments);
void containsUndashed(sqlite3_context* context, int count, sqlite3_value** arguments);
void magnitude(sqlite3_context* context, int count, sqlite3_value** arguments);
} // namespace files

} // namespace nv::sql
