#include "core/station.h"

#include "core/change_log.h"
#include "core/restore_journal.h"
#include "core/server/server_connection.h"
#include "core/setting_changes.h"
#include "core/version.h"
#include "platform/os/machine_settings.h"
#include "platform/os/network_folder.h"
#include "platform/os/paths.h"
#include "schema/builders.h"
#include "schema/schema.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>

namespace nv {
namespace {

constexpr char consoleMarker[] = "sysinit.exe";

/// The public variables that belong to a run, and so never reach another station through the settings file.
std::map<QString, Value> firstRunVariables() {
    std::map<QString, Value> variables{{"_xverno", programVersion},
                                       {"_xlibverno", "03.00.0001"},
                                       {"_xdtglist", "DBUSER"},
                                       {"_xnowdtgno", "DBUSER"},
                                       {"_xdtgmark", 0},
                                       {"_xnowpwd", ""},
                                       {"_xusername", ""},
                                       {"_xsethelp", ""}};
    for (const char* unused :
         {"_xchoice", "_xcolor1", "_xcolor2", "_xuserright", "_xtitleno", "_xtextfile", "_xbeginno", "_xendno",
          "_xservername", "_xdbcname", "_xsysname", "_xdirpath", "_xeaddress3"})
        variables[unused] = false;
    for (const char string : Settings::numberedStrings)
        variables[shadowVariableOf(string)] = QString(Settings::stringLength, '0');
    return variables;
}

} // namespace

/// The databases' folder anywhere but on a file system known to be local: their locks do not hold on a share, and
/// tried over SMB, stations froze or lost rows. Nothing is made or opened there. An administrator names an unusual
/// local kind in the machine's own settings, never in the working folder's, which a share's every station reads.
void Station::refuseNetworkDatabases() const {
    const QString folder = path("data");
    const std::optional<QString> kind =
        os::networkFileSystemOf(folder, ports().mountTable, os::localFileSystemsNamed(ports().machineSettings));
    if (!kind)
        return;
    const QString shown = os::shownPath(folder);
    throw Error(text(
        QString("資料夾 %1 位於網路共用磁碟(%2),資料庫無法在網路共用資料夾開啟。多台工作站共用時,請改用資料庫伺服器,"
                "並在各工作站的工作目錄設定該伺服器。")
            .arg(shown, *kind),
        QString("The folder %1 lies on a network share (%2), where the databases cannot be opened. For several "
                "workstations, use a database server, and name it in each workstation's working folder.")
            .arg(shown, *kind)));
}

struct Station::State {
    State(const QString& folder, Ports ports)
        : folder(settled(QDir(folder).absolutePath())), ports(ports), settings(this->folder) {}

    /// A restore cut short is finished or undone before its settings are read: they go with its data.
    static QString settled(const QString& folder) {
        RestoreJournal::settle(folder);
        return folder;
    }

    QString folder;
    Ports ports;
    Settings settings;
    std::optional<Store> store;
    QString storeFailure; ///< Why there is no store.
    LockKind lockWaits = LockKind::File;
    Date today;
    Login login;
    CallerState caller;
    ServerConnections servers;
    std::array<Anchor, anchorCount> anchors;
    std::map<QString, Value> runVariables = firstRunVariables();
    std::vector<std::function<void(ProgramRun&)>> programExtensions;
    std::vector<std::function<QStringList()>> unsavedEntryWatchers;
};

Station::Station(const QString& folder, Ports ports) : state_(std::make_unique<State>(folder, ports)) {
    // With a server, the data folder holds only files, which may well be on the share.
    if (!settings().server())
        refuseNetworkDatabases();
    refreshToday();
    for (const char* name : {"data", "upd", "bak", "jpg", "prg"})
        QDir().mkpath(path(name));
    runVariables()["_xsysrunid"] = temporaryName();
    runVariables()["_xtfile"] = temporaryPathAsSet();
    if (settings().text(setting::callerIdEdition) != "0")
        caller().extension = settings().text(setting::extension).trimmed();

    try {
        openStore();
    } catch (const StoreError& failure) {
        // The console is where a server that no longer answers is named anew, so it starts without one.
        if (!settings().server() || !consoleRequested())
            throw;
        state_->storeFailure = failure.message();
    }
}

void Station::openStore() {
    // A server makes the databases that it lacks itself.
    const auto server = settings().server();
    if (!server)
        buildAbsentDatabases(path("data"));
    state_->store.emplace(officeCatalogue(), path("data"), server);
    reportLockWaitsAs(state_->lockWaits);
    if (settings().isOn(setting::changeLog))
        prepareChangeLog(*this);
}

void Station::reopenStore() {
    // The old one goes first, so that its presence never overlaps the new one's in the same data folder.
    state_->store.reset();
    try {
        openStore();
        state_->storeFailure.clear();
    } catch (const Error& failure) {
        state_->storeFailure = failure.message();
        throw;
    }
}

Station::~Station() = default;

const QString& Station::folder() const {
    return state_->folder;
}

QString Station::path(const QString& written) const {
    return os::realPath(written, folder());
}

Store& Station::store() {
    // Only a console started without its server, or a reopening that failed, leaves none.
    if (!state_->store)
        throw StoreError(text("資料庫未能開啟: ", "The databases could not be opened: ") + state_->storeFailure);
    return *state_->store;
}

void Station::reportLockWaitsAs(LockKind kind) {
    state_->lockWaits = kind;
    // The language is read when the message is shown: English mode may be switched on while the store is open.
    const auto message = [this, kind] {
        return kind == LockKind::File ? text("目前檔案被鎖定,請重試", "The current file is locked, please try again")
                                      : text("目前記錄被鎖定,請重試", "The current record is locked, please try again");
    };
    // After each failed try the clerk waits on (Retry) or gives up (Cancel), which fails what was waiting.
    store().onLockRefused([this, message] { return msgbox('R' + message()) == Answer::Retry; });
    store().setLockRefusal(message);
}

void Station::saving(const std::function<void()>& save) {
    runAgainAfterLocks(save, false);
}

void Station::waitingForLocks(const std::function<void()>& step) {
    runAgainAfterLocks(step, true);
}

void Station::runAgainAfterLocks(const std::function<void()>& work, bool onlyWhileNothingStored) {
    // A console started without its server has no store, and no lock to meet.
    if (!state_->store)
        return work();
    for (;;) {
        const std::uint64_t storedBefore = store().commitsMade();
        try {
            work();
            return;
        } catch (const HeldLockError& held) {
            if (store().inTransaction() || (onlyWhileNothingStored && store().commitsMade() != storedBefore))
                throw;
            const LockKind before = state_->lockWaits;
            reportLockWaitsAs(store().isRecordInTheWay(held) ? LockKind::Record : LockKind::File);
            const auto restore = qScopeGuard([&] { reportLockWaitsAs(before); });
            store().awaitRelease(held);
        }
    }
}

Settings& Station::settings() {
    return state_->settings;
}

const Settings& Station::settings() const {
    return state_->settings;
}

const Ports& Station::ports() const {
    return state_->ports;
}

bool Station::consoleRequested() const {
    return QFile::exists(path(consoleMarker));
}

void Station::clearConsoleRequest() {
    QFile::remove(path(consoleMarker));
}

Login& Station::login() {
    return state_->login;
}

CallerState& Station::caller() {
    return state_->caller;
}

ServerConnections& Station::servers() {
    return state_->servers;
}

Anchor& Station::anchor(int number) {
    return state_->anchors.at(number - 1);
}

std::map<QString, Value>& Station::runVariables() {
    return state_->runVariables;
}

QString Station::temporaryName() {
    // Stations share the temporary folder but no clock and no counter, so the name is drawn by chance.
    constexpr int length = 9;
    constexpr int base = 36;
    QString name = "_";
    for (int index = 0; index < length; ++index)
        name += QString::number(QRandomGenerator::system()->bounded(base), base);
    runVariables()["_xalias"] = name;
    return name;
}

QString Station::temporaryPathAsSet() {
    const QString folder = settings().variable("_xtemppath").text();
    QDir(path(folder)).mkpath(".");
    return folder + temporaryName();
}

QString Station::temporaryPath() {
    const QDir temporary(path(settings().variable("_xtemppath").text()));
    temporary.mkpath(".");
    return temporary.filePath(temporaryName());
}

void Station::extendPrograms(std::function<void(ProgramRun&)> extension) {
    state_->programExtensions.push_back(std::move(extension));
}

const std::vector<std::function<void(ProgramRun&)>>& Station::programExtensions() const {
    return state_->programExtensions;
}

void Station::watchUnsavedEntries(std::function<QStringList()> windows) {
    state_->unsavedEntryWatchers.push_back(std::move(windows));
}

QStringList Station::windowsWithUnsavedEntries() const {
    QStringList windows;
    for (const auto& watcher : state_->unsavedEntryWatchers)
        windows += watcher();
    return windows;
}

Date Station::today() const {
    return state_->today;
}

void Station::refreshToday() {
    setToday(Date(now().date()));
}

void Station::setToday(Date date) {
    state_->today = date;
}

QDateTime Station::now() const {
    return ports().clock.now();
}

DateFormat Station::dateFormat() const {
    return dateFormatOf(settings().number(setting::dateFormat));
}

Rights Station::rightsTo(Address address) const {
    const auto found = state_->login.rights.find(address);
    const bool restricted = settings().isOn(setting::passwordChecking) && found != state_->login.rights.end();
    return restricted ? found->second : Rights();
}

QString Station::text(const QString& chinese, const QString& english) const {
    return settings().isOn(setting::english) ? english : chinese;
}

} // namespace nv
