#pragma once

struct sqlite3;

namespace nv::sql {

/// Gives a connection the collations BIG5 and DECIMAL, which our tables need, and the function `cut(text, bytes)`.
void addExtensions(sqlite3* handle);

} // namespace nv::sql
