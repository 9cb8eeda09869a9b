#pragma once

// The functions that statements may call, declared once for both stores.

#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3_context;
struct sqlite3_value;

namespace nv::sql {

struct Function {
    /// What a call gives: its kind, and the field of a result column that shows it.
    enum class Result {
        Text,          ///< a memo
        Integer,       ///< a whole number, I
        Number,        ///< a number of any width, N(0,0)
        Logical,       ///< L
        Date,          ///< D
        FirstArgument, ///< what its first argument gives, field and all: min, max, abs
        FirstKnown,    ///< what the first argument that tells gives: ifnull, coalesce
        Sum,           ///< the first argument's numbers, as wide as any total may be: N(0, its decimals)
        Key,           ///< a text's Big5 key, which orders and compares as the text does
    };
    QString name; ///< As statements write it, in lower case.
    int fewestArguments;
    int mostArguments; ///< -1 for any number.
    bool isAggregate;
    Result result;
    /// How each store writes a call, `%1` standing for the arguments with commas between them, or `%1`, `%2`, ...
    /// for each of them with `eachArgument`; the name of a function of the function schema stands with its schema.
    QString onFiles, onServer;
    bool eachArgument = false;
    /// Calls for the differential test of the stores, over the shop's bills (no, name, amount, day, paid, rem): each
    /// is an expression that both stores must answer alike for every bill.
    QStringList cases;
    /// The statements that make the server's function in the function schema, where the server has none of its own
    /// that answers as the files do; each may run again.
    QStringList serverDefinitions = {};
    /// The files' own scalar function of the name, in place of SQLite's or where it has none.
    void (*onFilesImplementation)(sqlite3_context*, int, sqlite3_value**) = nullptr;
};

/// Every function that a statement may call, by name.
const std::vector<Function>& functions();
/// Nothing for a function that no statement may call.
const Function* functionNamed(const QString& name);

} // namespace nv::sql
