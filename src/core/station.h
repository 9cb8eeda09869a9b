#pragma once

#include "core/ports.h"
#include "core/rights.h"
#include "core/settings.h"
#include "platform/store/store.h"

namespace nv {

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

    Store& store();
    Settings& settings();
    const Ports& ports() const;

    /// The working date `_xtoday`.
    Date today() const;
    /// Sets the working date from the clock, as a form does when it opens.
    void refreshToday();
    QDateTime now() const;
    DateFormat dateFormat() const;

    /// The logged-in user's rights to a function; all of them when password checking is off or none are recorded.
    Rights rightsTo(Address address) const;

    /// The text for the language that the shared classes speak.
    QString text(const QString& chinese, const QString& english) const;
    /// Shows `text` in the kind of window that its first letter chooses: S information, W stop, X stop with cancel,
    /// Y yes/no, Z yes/no/cancel, R retry/cancel, I abort/retry/ignore, D wait for a key, C status text.
    Answer msgbox(const QString& text);
    /// Whether a "Y..." question was answered Yes.
    bool confirms(const QString& question) { return msgbox(question) == Answer::Yes; }

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace nv
