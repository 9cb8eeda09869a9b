/*
 * Moves parameter strings between memory and the table `sysinit`. Both directions fetch the
 * program's row first: saving needs it to choose between INSERT and UPDATE, loading to see which
 * columns it can take. Server errors are caught here and come back as result codes, and strings
 * are padded to Settings::stringLength either way.
 */
#include "core/server/server_settings.h"

#include "core/server/server_connection.h"
#include "core/settings.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// The name of the string's public variable, without its "_x".
QString columnOf(char string) {
    // For '2', "_xsysmark2" becomes "sysmark2".
    return Settings::variableOf(string).mid(2);
}

std::optional<Cursor> rowsOf(ServerConnection& server, const QString& program) {
    try {
        return server.select("SELECT * FROM sysinit WHERE prgname = ?", {program});
    } catch (const ServerError&) {
        // Nothing means a failed query, while an empty cursor means that the program has no row
        // yet; callers report the two differently.
        return std::nullopt;
    }
}

} // namespace

MarkSaving savesqlmark(ServerConnection& server, const Settings& settings, const QString& program,
                       const QString& column) {
    // The column's name becomes part of the SQL text, where no placeholder can stand, so only
    // names made from stringNames get past this search.
    const auto string = std::ranges::find(Settings::stringNames, column.trimmed().toLower(), columnOf);
    if (string == Settings::stringNames.end())
        return MarkSaving::NoSuchColumn;
    const auto rows = rowsOf(server, program);
    if (!rows)
        return MarkSaving::QueryFailed;
    const QString marks = big5::padded(settings.variable(Settings::variableOf(*string)).text(), Settings::stringLength);
    // Both statements bind the string first and the program second, so one argument list serves
    // either.
    const QString statement = rows->isEmpty() ? "INSERT INTO sysinit (%1, prgname) VALUES (?, ?)"
                                              : "UPDATE sysinit SET %1 = ? WHERE prgname = ?";
    try {
        server.execute(statement.arg(columnOf(*string)), {marks, program});
        return MarkSaving::Saved;
    } catch (const ServerError&) {
        return rows->isEmpty() ? MarkSaving::InsertFailed : MarkSaving::UpdateFailed;
    }
}

MarkLoading getsqlmark(ServerConnection& server, Settings& settings, const QString& program) {
    const auto rows = rowsOf(server, program);
    if (!rows)
        return MarkLoading::QueryFailed;
    if (rows->isEmpty())
        return MarkLoading::NoRow;
    const Row& row = rows->at(0);
    for (const char string : Settings::stringNames)
        if (const QString column = columnOf(string); row.has(column) && !row.isBlank(column))
            settings.setVariable(Settings::variableOf(string), big5::padded(row.text(column), Settings::stringLength));
    return MarkLoading::Loaded;
}

} // namespace nv
