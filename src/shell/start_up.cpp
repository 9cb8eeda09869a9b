#include "shell/start_up.h"

#include "callerid/rules/caller_id_box.h"
#include "classes/desk/desk.h"
#include "classes/desk/desktop_dialogs.h"
#include "classes/forms/stdforms.h"
#include "classes/preview/desktop_printer.h"
#include "core/change_log.h"
#include "core/desktop_ports.h"
#include "core/version.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/os/window_buttons.h"
#include "platform/store/pg/link.h"
#include "shell/forms/maintenance_windows.h"
#include "shell/menu/system_menu.h"
#include "shell/product.h"
#include "shell/rules/command_line.h"
#include "shell/site_links.h"
#include "shell/windows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace nv {
namespace {

constexpr int longestChangeLog = 10'000;
/// A search path of this many characters or fewer names too little to be meant.
constexpr int shortSearchPath = 11;

void workUntilHidden(const Desk& desk) {
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (!desk.isVisible())
            loop.quit();
    });
    loop.exec();
}

/// With NV_QUIT_ON_PANEL set, which is how the start is timed, the program says "panel painted" on its output once
/// the panel has first been painted, then on a server "round trips N" with the answers of the server that the start
/// waited for, and ends as if the frame had been shut. Nothing is asked and nothing is stored.
class QuitOnFirstPaint : public QObject {
public:
    QuitOnFirstPaint(QWidget& panel, Desk& desk) : QObject(&panel), desk_(desk) { panel.installEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            target->removeEventFilter(this);
            // Queued, so that the children are painted and the frame is on the screen first.
            QTimer::singleShot(0, &desk_, [&desk = desk_] {
                std::fputs("panel painted\n", stdout);
                // On a server, what the start waited for it, which a network makes longer.
                if (desk.station().store().server())
                    std::printf("round trips %llu\n", pg::Link::roundTrips());
                std::fflush(stdout);
                desk.hide();
            });
        }
        return false;
    }

private:
    Desk& desk_;
};

} // namespace

StartUp::StartUp(Desk& desk) : desk_(desk), station_(desk.station()) {}

bool StartUp::run() {
    if (station_.consoleRequested()) {
        showFrame();
        desk_.run("nvtool");
        station_.clearConsoleRequest();
        return false;
    }
    if (!acceptsIdentifier())
        return false;
    completeSearchPath();
    showFrame();
    if (!updatesStructureWhenDue())
        return false;
    archiveFullChangeLog();
    if (!logsIn())
        return false;
    if (station_.settings().isOn(setting::firstRun)) {
        desk_.run("qzchoice");
        return false;
    }
    openDesktop();
    return true;
}

bool StartUp::acceptsIdentifier() {
    Settings& settings = station_.settings();
    const QString stored = settings.variable("_xprogram").text();
    const QString identifier = stored.mid(2).trimmed();
    if (identifier == formerIdentifier) {
        settings.setVariable("_xprogram", stored.left(2) + programIdentifier);
        settings.save();
        station_.msgbox("S版本調整設定完成,請重新進入系統");
    } else if (!isOfThisProgram(identifier)) {
        station_.msgbox("W版本不符,無法使用");
    }
    return identifier == programIdentifier;
}

void StartUp::completeSearchPath() {
    if (station_.settings().variable("_xsyspath").text().trimmed().size() <= shortSearchPath)
        station_.settings().setVariable("_xsyspath", "data;jpg;prg;rpt;scx;upt;lib");
}

bool StartUp::updatesStructureWhenDue() {
    Settings& settings = station_.settings();
    // Databases made by an earlier version are found out as they open, whether or not the update is due by the
    // version: no form opens on a table that lacks a field it reads.
    const QStringList lacked = lackedStructure();
    const bool due =
        settings.isOn(setting::structureUpdateAtStart) && settings.variable("_xoldverno").text() != programVersion;
    if (!due && lacked.isEmpty())
        return true;
    if (!lacked.isEmpty())
        station_.msgbox(station_.text("W資料庫的結構比本版程式舊,缺少下列資料表或欄位,須先執行結構更新:\r",
                                      "WThe databases are older than this version and lack these tables or fields; "
                                      "the data update must run first:\r") +
                        namedBriefly(lacked));
    if (!station_.confirms("Y請確認已先作備份及所有使用者已離線,是否繼續")) {
        station_.msgbox("S請重新確認後再執行本系統!");
        return false;
    }
    // The window has a result only after a completed update; otherwise the next start offers it again.
    if (desk_.run("autondx", {.arguments = {startUpMaintenance}})) {
        settings.setVariable("_xoldverno", programVersion);
        settings.save();
        station_.msgbox(QString("S版本已更新為") + programVersion);
    }
    if (lacked.isEmpty() || lackedStructure().isEmpty())
        return true;
    station_.msgbox("S請重新確認後再執行本系統!");
    return false;
}

QStringList StartUp::lackedStructure() {
    try {
        return station_.store().lackedStructure();
    } catch (const StoreError&) {
        // Databases that cannot be opened are reported by the first window that reads them.
        return {};
    }
}

QString StartUp::namedBriefly(const QStringList& lacked) {
    constexpr qsizetype named = 12;
    if (lacked.size() <= named)
        return lacked.join(", ");
    return lacked.mid(0, named).join(", ") +
           station_.text(QString(" 等 %1 項"), QString(" and %1 more")).arg(lacked.size() - named);
}

void StartUp::showFrame() {
    desk_.setWindowTitle(product::title + (" 公司名稱:" + companyName(station_)) + "   軟體版本:V" + programVersion);
    // No close box: the program is left through 結束, which asks about what is not saved. The minimise box lets the
    // clerk reach the desktop. Windows draws a close box wherever it draws a minimise box: there it is greyed, as
    // Windows draws it for a window that cannot be closed.
#ifdef _WIN32
    desk_.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint);
#else
    desk_.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
#endif
    if (station_.settings().isOn(setting::statusBar))
        desk_.statusBar()->showMessage(os::shownPath(station_.folder()));
    desk_.showMaximized();
    os::greyCloseBox(desk_.winId());
}

void StartUp::archiveFullChangeLog() {
    if (!station_.settings().isOn(setting::changeLog))
        return;
    // A log that cannot be archived is reported and left for the next start.
    desk_.guard([this] {
        if (changeLogCount(station_) <= longestChangeLog)
            return;
        station_.msgbox("C封存異動記錄檔中,請稍後.........");
        // While another station has the log open the clerk chooses: archive at a later start, or try again.
        while (!archiveChangeLog(station_)) {
            if (station_.confirms("Y異動記錄檔使用中無法封存,下次封存(是)或要等待(否)"))
                break;
        }
        station_.msgbox("C");
    });
}

bool StartUp::logsIn() {
    return !station_.settings().isOn(setting::passwordChecking) || desk_.run("getpass");
}

void StartUp::openDesktop() {
    buildMenu(desk_);
    stdforms& panel = desk_.open(station_.settings().mark(setting::entryScreen) == "0" ? "funqzctm" : "funqzmeb");
    if (qEnvironmentVariableIsSet("NV_QUIT_ON_PANEL"))
        new QuitOnFirstPaint(panel, desk_);
}

bool mayEndWithTheSession(const Desk& desk) {
    const std::vector<stdforms*> windows = desk.windows();
    return desk.unsavedWindows().isEmpty() && std::ranges::none_of(windows, &stdforms::isBusy);
}

namespace {

/// What lives from the opening of the working folder to the end of the program, ended in the reverse order.
struct Run {
    Run(const QString& folder, const Ports& ports)
        : station(folder, ports), desk(station, registry), callerIdBox(station.settings(), station.folder()) {}

    Station station;
    const Registry registry = allWindows();
    Desk desk;
    // The caller-ID box is loaded for the whole run and freed before the windows close.
    const CallerIdBoxInstallation callerIdBox;
};

/// When the system logs off or shuts down it asks first, and the program agrees only when it could end at once as
/// 結束 ends it without a question. Once the session ends the program is not given the time to come back to its
/// end, so it ends there and then, as it would at 結束; the system then stops it.
void endWithTheSession(std::optional<Run>& run) {
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &run->desk, [&run](QSessionManager& manager) {
        if (!mayEndWithTheSession(run->desk))
            manager.cancel();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &run->desk, [&run] {
        run.reset();
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    });
}

} // namespace

int nverp_qz(const QStringList& arguments) {
    DesktopDialogs dialogs;
    // A windowed program started from the desktop has no standard error: what it has to say is shown instead.
    const auto tell = [&dialogs](const QString& text, bool isFailure) {
        if (os::hasStandardError()) {
            std::fputs(text.toLocal8Bit().constData(), isFailure ? stderr : stdout);
            return;
        }
        dialogs.show({.text = text.trimmed(),
                      .title = product::title,
                      .icon = isFailure ? Message::Icon::Stop : Message::Icon::Information});
    };
    const CommandLine line = commandLineOf(arguments, QDir::currentPath());
    if (line.folder.isEmpty()) {
        tell(line.answer, line.status != 0);
        return line.status;
    }
    // As the launcher does: the folder is made when it is absent, and the program runs in it.
    const QString& folder = line.folder;
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder)) {
        tell("nverp_qz: 無法使用工作目錄 / cannot work in the folder " + QDir::toNativeSeparators(folder) + '\n', true);
        return EXIT_FAILURE;
    }
    // The log of a program without a standard error belongs in the working folder's own temp.
    os::keepLog(QDir(folder).filePath("temp/nverp_qz.log"));
    QApplication::setQuitOnLastWindowClosed(false);
    Clock clock;
    DesktopDocumentOpener documents;
    DesktopMailClient mail;
    DesktopPrinter printer;
    try {
        std::optional<Run> run(std::in_place, folder, Ports{dialogs, clock, documents, mail, &printer});
        dialogs.setFrame(&run->desk);
        printer.showOn(run->desk);
        endWithTheSession(run);
        if (StartUp(run->desk).run())
            workUntilHidden(run->desk);
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        dialogs.show({.text = "系統無法啟動。\n" + QString::fromUtf8(failure.what()),
                      .title = product::title,
                      .icon = Message::Icon::Stop});
        return EXIT_FAILURE;
    }
}

} // namespace nv
