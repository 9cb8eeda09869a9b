#pragma once

#include "core/ports.h"
#include "core/rights.h"
#include "core/run_state.h"
#include "core/settings.h"
#include "platform/store/store.h"

namespace nv {

class ProgramRun;
class ServerConnections;

enum class LockKind { File, Record };

/// One workstation at work in a working folder: its settings, public variables, store connection and ports.
class Station {
public:
    /// Starts up in `folder`: restores the settings, makes the missing folders and builds absent databases.
    /// Throws Error when the settings file or a database is damaged.
    Station(const QString& folder, Ports ports);
    ~Station();

    const QString& folder() const;
    /// The real path of a file named as a user or a setting writes it: relative to the working folder or absolute,
    /// with either separator, in any case.
    QString path(const QString& written) const;

    /// Throws StoreError, saying why, only in a console that started without its server, or after a failed reopening.
    Store& store();
    /// Closes the store and opens it again where the settings name it now, in files or on a server: after the
    /// office's data has moved, what this station does next lands where every station finds it. References to the
    /// store stay valid. No window may hold rows meanwhile.
    void reopenStore();
    /// Throws Error, with what to do instead, when the data folder lies on a network share, where database files
    /// cannot be kept safely.
    void refuseNetworkDatabases() const;
    /// Chooses the message that is shown while another station keeps this one waiting, with the choice to wait on or to
    /// give up. At first it speaks of a file.
    void reportLockWaitsAs(LockKind kind);
    /// Runs `save`, and runs it again after a wait whenever it meets another station's lock on what it writes. The
    /// wait speaks of the record or file that is locked and offers to wait on or to give up; given up, the save fails
    /// with the lock's message (LockError). Inside a transaction the save fails at once instead, for the one around
    /// it to wait.
    void saving(const std::function<void()>& save);
    /// Runs a clerk's step, which may store by rules of its own, and waits as saving() does when it meets another
    /// station's lock before it has stored anything; then it runs the step again. Once part of the step is stored, a
    /// lock met fails it with the lock's message: run again, it would store that part twice.
    void waitingForLocks(const std::function<void()>& step);
    Settings& settings();
    const Settings& settings() const;
    const Ports& ports() const;

    /// Whether the marker file asks for the maintenance console in place of an ordinary start.
    bool consoleRequested() const;
    /// Erases that marker.
    void clearConsoleRequest();

    // What belongs to this run alone. None of it is ever saved.
    Login& login();
    CallerState& caller();
    ServerConnections& servers();
    /// The places `_xtop1`, `_xleft1` to `_xtop5`, `_xleft5`, by their number.
    Anchor& anchor(int number);
    /// The other public variables of the run, such as `_xalias` and `_xsysrunid`.
    std::map<QString, Value>& runVariables();

    /// Any public variable by its name, in any case, wherever it is held; nothing when there is none.
    std::optional<Value> variable(const QString& name);
    /// A name that is new goes to the settings, and is saved with them.
    void setVariable(const QString& name, const Value& value);

    /// A fresh name, also left in `_xalias`: an underscore and nine letters and digits, unique across stations.
    QString temporaryName();
    /// The real path of a fresh name in the temporary folder, without extension. Nothing is created there.
    QString temporaryPath();
    /// A fresh name in the temporary folder as site programs are given it: `_xtemppath`, as the settings hold it,
    /// followed by the name. path() finds it. Nothing is created there but the folder.
    QString temporaryPathAsSet();

    /// `extension` is called before each site program or layout runs, to add procedures and globals to it.
    void extendPrograms(std::function<void(ProgramRun&)> extension);
    const std::vector<std::function<void(ProgramRun&)>>& programExtensions() const;

    /// `windows` names the windows whose typed entries are not saved yet: the desk knows them, the station does not.
    void watchUnsavedEntries(std::function<QStringList()> windows);
    /// The captions of the windows with typed entries not saved yet, oldest first.
    QStringList windowsWithUnsavedEntries() const;

    /// The working date `_xtoday`.
    Date today() const;
    /// Sets the working date from the clock, as a form does when it opens.
    void refreshToday();
    void setToday(Date date);
    QDateTime now() const;
    DateFormat dateFormat() const;

    /// The logged-in user's rights to a function; all of them when password checking is off or none are recorded.
    Rights rightsTo(Address address) const;
    /// True when the user lacks the right to open a function.
    bool isgetright(Address address) const { return !rightsTo(address).allows(Right::Open); }

    /// The text for the language that the shared classes speak.
    QString text(const QString& chinese, const QString& english) const;
    /// Shows `text` in the kind of window that its first letter chooses: S information, W stop, X stop with cancel,
    /// Y yes/no, Z yes/no/cancel, R retry/cancel, I abort/retry/ignore, D wait for a key, C status text.
    Answer msgbox(const QString& text);
    /// Whether a "Y..." question was answered Yes.
    bool confirms(const QString& question) { return msgbox(question) == Answer::Yes; }

private:
    void openStore();
    /// The loop of saving() and waitingForLocks().
    void runAgainAfterLocks(const std::function<void()>& work, bool onlyWhileNothingStored);

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace nv
