// The pass-through procedures of site programs. No window of the system uses them.

#include "core/scripting/program_run.h"
#include "core/server/server_connection.h"
#include "core/server/server_settings.h"
#include "core/server/tab_key.h"

namespace nv {
namespace {

// These two numbers go back to site programs as results, so changing them changes what those
// programs test for.
constexpr int succeeded = 1;
constexpr int failed = -1;
// Stands in when the configured number is zero or negative.
constexpr int usualTransactionTries = 20;
constexpr int automaticMode = 1;
constexpr int manualMode = 2;
constexpr std::chrono::milliseconds pauseBetweenLookUps{250};

/// Why a look-up has to be tried again. The number is shown to the user.
enum class Setback { NoSuchField = 1, NoResult = 2, NoAnswer = 3 };

// Each part is checked because it becomes part of the statement's text. " id ,name" gives "id,
// name" and a lone * passes, but count(*) or an empty list throws ValueError.
QString checkedSelectList(const QString& list) {
    QStringList names = list.split(',');
    for (QString& name : names)
        name = name.trimmed() == "*" ? "*" : checkedSqlName(name);
    return names.join(", ");
}

std::variant<Value, Setback> lookUpOnce(ServerConnection& server, const QString& sql, const Values& keys,
                                        const QString& wanted) {
    try {
        const std::optional<Cursor> rows = server.run(sql, keys);
        if (!rows)
            return Setback::NoResult;
        // Without rows, a missing column still counts as an answer, a blank. With rows it is a
        // setback, and the look-up is tried again.
        if (!rows->columns().has(wanted))
            return rows->isEmpty() ? std::variant<Value, Setback>(Value(" ")) : Setback::NoSuchField;
        const Value value = rows->current()[wanted];
        return value == Value() ? Value(" ") : value;
    } catch (const ServerError&) {
        // A connection that is not open and a statement that the server refuses both end here, so
        // both are tried again.
        return Setback::NoAnswer;
    }
}

/// The arguments are the keys, the table, as many key fields, the select list and the field that is wanted.
Value lookUp(ProgramRun& run, Given given, int keyCount) {
    Values keys;
    QStringList conditions;
    // With two keys, arguments 0 and 1 are the keys, 2 the table, 3 and 4 the key fields, 5 the
    // select list and 6 the wanted field.
    for (int index = 0; index < keyCount; ++index) {
        // A missing key or an empty date ends the look-up with a blank before anything is sent.
        if (!given.has(index) || given[index] == Value(Date()))
            return " ";
        // Key and condition are added together, so that the order of the values matches that of
        // the question marks.
        keys.push_back(given[index]);
        conditions << checkedSqlName(given.text(keyCount + 1 + index)) + " = ?";
    }
    // Names cannot travel as parameters, so they are checked and put in the text: SELECT name FROM
    // item WHERE id = ?. A bad name throws here, before the first try, and is not retried.
    const QString sql = "SELECT " + checkedSelectList(given.text(2 * keyCount + 1)) + " FROM " +
                        checkedSqlName(given.text(keyCount)) + " WHERE " + conditions.join(" AND ");
    const QString wanted = given.text(2 * keyCount + 2).trimmed();

    Station& station = run.station();
    const int limit = station.settings().number(setting::serverLookUpTries);
    for (int tries = 1;; ++tries) {
        const auto outcome = lookUpOnce(station.servers().current(), sql, keys, wanted);
        if (const Value* value = std::get_if<Value>(&outcome))
            return *value;
        const QString text = station.text("遠端存取中.........#", "Remote Access.........#") +
                             QString::number(static_cast<int>(std::get<Setback>(outcome)));
        run.requireNoLock(text);
        station.ports().dialogs.showWaitWindow(text, false);
        // The limit is tested first, so no pause follows the last try: a limit of 3 means three
        // tries and two pauses. A limit below 1 sets no bound on the tries.
        if (tries == limit || isTabPressedWithin(pauseBetweenLookUps))
            return " ";
    }
}

/// Tells the user when the server does not accept the command.
bool sqlrun(ProgramRun& run, const QString& command, const QString& alias, const Values& parameters) {
    Station& station = run.station();
    std::optional<Cursor> result;
    try {
        result = station.servers().current().run(command, parameters);
    } catch (const ServerError& error) {
        run.requireNoLock(error.message());
        station.msgbox(
            station.text("W通道無法建立,請重新進入", "WConnection can not be established, please re-enter the"));
        return false;
    }
    // A statement without a result set leaves the work areas as they were.
    if (result) {
        // Results without a name share one alias, so each replaces the one before it.
        result->setAlias(alias.isEmpty() ? "sqlresult" : alias);
        run.areas().openKeepingSelection(std::make_shared<Cursor>(std::move(*result)));
    }
    return true;
}

// Only ServerError becomes a result. Others, such as ValueError, pass through to the caller, so
// withRetries does not repeat them.
int attempt(const std::function<void()>& work) {
    try {
        work();
        return succeeded;
    } catch (const ServerError&) {
        return failed;
    }
}

/// Giving up rolls back, so that the user can save again from the start.
int withRetries(ProgramRun& run, int handle, const QString& retrying, const QString& givingUp,
                const std::function<void()>& work) {
    Station& station = run.station();
    const int configured = station.settings().number(setting::serverTransactionTries);
    const int limit = configured > 0 ? configured : usualTransactionTries;
    // The number is that of the coming try. With a limit of 3, the first two failures announce 2
    // and 3, and the third finds 4 and gives up.
    for (int number = 2; attempt(work) == failed; ++number) {
        if (number > limit) {
            // Goes through attempt() so that a server that refuses the rollback too does not keep
            // the user from getting the message. A rollback that succeeds also lets the connection
            // commit again.
            attempt([&] { station.servers().at(handle).rollBack(); });
            // The texts for giving up start with a W, which is cut off here and left on for
            // msgbox.
            run.requireNoLock(givingUp.mid(1));
            station.msgbox(givingUp);
            return failed;
        }
        station.ports().dialogs.showWaitWindow(retrying + QString::number(number).rightJustified(5), false);
    }
    return succeeded;
}

// Going from manual to automatic commits the pending work, so a failing commit can show up here as
// well as in sqlsetcomi.
int sqlsettrans(ProgramRun& run, int handle, int mode) {
    // Only manualMode is compared below, so without this check a mode such as 3 would pass for
    // automatic.
    if (mode != automaticMode && mode != manualMode)
        throw ValueError("交易模式須為 1 (自動) 或 2 (手動)");
    Station& station = run.station();
    return withRetries(run, handle,
                       station.text("通道品質不良,請檢查通道<trans error>.....#",
                                    "Connection quality is poor, check the connection<trans error>.....#"),
                       station.text("W通道連結不成功(Set Trans. Error),請重存",
                                    "WConnection is not successful(Set Trans. Error),please re-save"),
                       [&] { station.servers().at(handle).setManualCommit(mode == manualMode); });
}

// Once the commit itself has failed, the connection refuses the further tries by itself until
// withRetries rolls back. The program then has to send its statements again, not just commit.
int sqlsetcomi(ProgramRun& run, int handle) {
    Station& station = run.station();
    return withRetries(run, handle,
                       station.text("通道品質不良,請檢查通道<commimt error>...#",
                                    "Connection quality is poor, check the connection<commimt error>...#"),
                       station.text("W存檔通道連結不成功(Set Commit. Error),請重存",
                                    "WSave connection is not successful(Set Commit. Error),請重存"),
                       [&] { station.servers().at(handle).commit(); });
}

} // namespace

// The procedures keep references to the run and its station, so both must exist for as long as
// they can be called.
void defineServerProcedures(ProgramRun& run) {
    Station& station = run.station();
    run.define("getcnt", [&](Given given) {
        const QString password = station.variable("_xnowpwd").value_or(Value()).text();
        // The values follow the order of ServerLogin, whose driver keeps its default. The new
        // handle is only returned: look-ups and sqlrun go on using currentHandle until that is
        // changed.
        return station.servers().connect({given.text(0), given.text(1), station.login().user, password});
    });
    // Uncommitted work is rolled back. For an unknown handle at() gives the unopened connection,
    // where close() returns at once.
    run.defineCommand("sqldisconnect", [&](Given given) { station.servers().at(given.integer(0)).close(); });
    run.define("sqlrun",
               [&](Given given) { return sqlrun(run, given.text(0), given.text(1).trimmed(), given.values(2)); });

    // The last argument is the number of keys, which also moves the table's place among the
    // arguments: 1, 2 or 3, counted from 0.
    run.define("getsqlname", [&](Given given) { return lookUp(run, given, 1); });
    run.define("get2sqlname", [&](Given given) { return lookUp(run, given, 2); });
    run.define("get3sqlname", [&](Given given) { return lookUp(run, given, 3); });

    run.define("sqlsettrans", [&](Given given) { return sqlsettrans(run, given.integer(0), given.integer(1)); });
    run.define("sqlsetcomi", [&](Given given) { return sqlsetcomi(run, given.integer(0)); });
    // Tried once and without a message. In automatic mode there is nothing to undo, and an open
    // connection answers 1.
    run.define("sqlrollback",
               [&](Given given) { return attempt([&] { station.servers().at(given.integer(0)).rollBack(); }); });

    run.define("savesqlmark", [&](Given given) {
        return static_cast<int>(
            savesqlmark(station.servers().current(), station.settings(), given.text(0), given.text(1)));
    });
    run.define("getsqlmark", [&](Given given) {
        return static_cast<int>(getsqlmark(station.servers().current(), station.settings(), given.text(0)));
    });
}

} // namespace nv
