#pragma once

#include "platform/store/cursor.h"
#include "platform/store/sql/connection.h"

struct sqlite3_value;
struct sqlite3_context;

namespace nv::sql {

/// One run of a statement. Whatever lock it took outside a transaction ends with it.
class Statement {
public:
    /// Whether the statement is one of the grammar, which the connection's schema reads and writes for the files, or
    /// one in SQLite's own SQL, taken as it stands: the program's own questions to the files, never a site's.
    enum class Written { ForFiles, AsItStands };
    /// The parameters are yet to be bound.
    Statement(Connection& connection, const QString& sql, Written written = Written::ForFiles);
    Statement(Connection& connection, const QString& sql, const Values& parameters,
              Written written = Written::ForFiles);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// `index` counts from 0.
    void bind(int index, const Value& value);
    /// Goes to the next row of the result; false after the last.
    bool step();

    Row row();
    RowId rowId();
    /// The row's first column, also when that is `rid`. With no row, the column's empty value.
    Value firstValue();
    Cursor allRows();

private:
    Prepared& prepared() { return statement_.mapped(); }
    sqlite3_stmt* handle() { return prepared().handle.get(); }
    void describeResult();
    void typeExpressions();
    Values values();
    Value valueAt(int column, const Field& field);
    void setOnRow(bool onRow);

    Connection& connection_;
    bool asItStands_ = false;
    QString sql_; ///< As it was given, before the store wrote it in its own SQL.
    Connection::Cache::node_type statement_;
    std::shared_ptr<const Columns> columns_;
    std::vector<int> untyped_; ///< Expressions that have been NULL in every row so far.
    bool onRow_ = false;
};

/// A value that SQLite holds, as the field takes it when a statement reads it: NULL is the field's empty value. Throws
/// StoreError for a number with a floating point, or a text that is no number in a number field.
Value valueOf(sqlite3_value* value, const Field& field);
/// Makes `value` the result of a function, stored as a statement's parameter stores it. Throws ValueError for a text
/// that holds a NUL.
void setResult(sqlite3_context* context, const Value& value);

} // namespace nv::sql
