/*
 * Gives site programs their access to the station: settings, rights, messages, sound, mail, the
 * log and the backup. The closures hold the run and its Station by reference, so both must outlive
 * the procedures. Messages that wait, and nvmail, first make sure that the program holds no lock.
 */
#include "core/change_log.h"
#include "core/mail/nvmail.h"
#include "core/scripting/program_run.h"
#include "core/setting_changes.h"
#include "core/weekday_backup.h"
#include "platform/os/commands.h"

#include <QCoreApplication>

namespace nv {
namespace {

enum class InitMode { Shutdown = 0, Start = 1, FormLoad = 2, Restart = 3 };

// Shutdown only closes the tables and FormLoad only refreshes today's date, while Start and
// Restart do both and reload the settings in between. A number outside 0 to 3 matches no mode and
// does nothing.
void Init(ProgramRun& run, InitMode mode) {
    const bool starts = mode == InitMode::Start || mode == InitMode::Restart;
    if (starts || mode == InitMode::Shutdown)
        run.areas().closeTables();
    if (starts)
        run.station().settings().reload();
    if (starts || mode == InitMode::FormLoad)
        run.station().refreshToday();
}

void defineSettingProcedures(ProgramRun& run) {
    Station& station = run.station();
    const auto mark = [&](char string, int position, int width) {
        return station.settings().mark({string, position, width});
    };
    run.define("getmark", [=](Given given) { return mark('1', given.integer(0), given.integer(1)); });
    run.define("get2mark", [=](Given given) { return mark('2', given.integer(0), given.integer(1)); });
    run.define("getNmark", [=](Given given) {
        const QString key = given.text(0).trimmed().toLower();
        const char string = key.isEmpty() ? '1' : key[0].toLatin1();
        // An empty name has already become string '1', but "1" itself is refused, as is a name of
        // two characters or one not in stringNames.
        if (key.size() > 1 || key == "1" || Settings::stringNames.find(string) == std::string_view::npos)
            throw Error("沒有這個參數字串:" + key);
        return mark(string, given.integer(1), given.integer(2));
    });
    run.define("isgetright", [&](Given given) { return station.isgetright({given.integer(0), given.integer(1)}); });
    run.define("chksysMark", [&](Given given) {
        if (given.text(0) == "INIT")
            noteSettings(station);
        // Any argument but "COMP" answers "INIT", though only "INIT" notes the settings.
        return given.text(0) == "COMP" ? reportSettingChanges(station) : QString("INIT");
    });
    run.defineCommand("Init", [&](Given given) { Init(run, static_cast<InitMode>(given.integer(0))); });
}

/// Waiting for the user does not count as running, so only the user can end an endless loop of messages.
void offerToStop(Station& station, int messagesShown) {
    constexpr int messagesBetweenOffers = 20;
    // The count is raised before the call, so it starts at 1 and the question comes after messages
    // 20, 40 and so on.
    if (messagesShown % messagesBetweenOffers == 0 &&
        station.confirms(
            station.text("Y程式已顯示 %1 個訊息,是否停止執行", "YThe program has shown %1 messages. Stop it?")
                .arg(messagesShown)))
        throw Error("使用者已停止執行");
}

void defineMessageProcedures(ProgramRun& run) {
    Station& station = run.station();
    run.define("msgbox", [&, shown = 0](Given given) mutable {
        const QString text = given.text(0);
        // A text that starts with C or c does not wait, so it is allowed under a lock and is not
        // counted.
        const bool waits = !text.startsWith('C', Qt::CaseInsensitive);
        if (waits)
            run.requireNoLock(text.mid(1));
        const int answer = static_cast<int>(station.msgbox(text));
        if (waits)
            offerToStop(station, ++shown);
        // The answer is also left in a variable for the program to read. If the user stops the
        // program above, the Error leaves before this is set.
        run.host().setVariable("nChoice", answer);
        return answer;
    });
    // The line number is argument 4 and the program argument 3, so they are passed in swapped
    // order. One arg() call fills all places at once, so a "%1" inside an error message stays as
    // it is.
    run.defineCommand("errHandler", [&](Given given) {
        run.requireNoLock(given.text(1));
        station.msgbox(QString("DError number: %1\rError message: %2\rLine of code with error: %3\r"
                               "Line number of error: %4\rProgram with error: %5")
                           .arg(given.text(0), given.text(1), given.text(2), given.text(4), given.text(3)));
    });
    run.defineCommand("bellbox", [&](Given given) { os::playSound(station.path(given.text(0))); });
    run.defineCommand("nvmail", [&](Given given) {
        run.requireNoLock("nvmail");
        nvmail(station, {given.text(0), given.text(1), given.text(2), given.text(3)});
    });
}

} // namespace

void defineStationProcedures(ProgramRun& run) {
    Station& station = run.station();
    defineSettingProcedures(run);
    defineMessageProcedures(run);

    run.defineCommand("Crtnvlog", [&](Given) { Crtnvlog(station); });
    // Arguments 5 and 6 are skipped: the sixth value logged is argument 7.
    run.defineCommand("insertlog", [&](Given given) {
        insertlog(station, {given.text(0), given.text(1), given.text(2), given.text(3), given.text(4), given.text(7)});
    });
    // The tables are closed even when no backup then runs. exit() only tells the event loop to
    // end, so the calling program still gets its result.
    run.define("backup7", [&](Given) {
        run.areas().closeTables();
        const bool ran = backup7(station);
        if (ran)
            QCoreApplication::exit();
        return ran;
    });

    // By definition neither has anything to do: the code-page procedures need no declaration.
    run.defineCommand("nothing", [](Given) {});
    run.defineCommand("decl_winapi", [](Given) {});
}

} // namespace nv
