#pragma once

// What a station needs of the world around it and a test must replace.

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace nv {

/// The button that closed a message box. Site programs see these numbers in `nChoice`.
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message {
    enum class Icon { Information, Exclamation, Stop, Question };

    QString text;
    QString title;
    Icon icon = Icon::Information;
    std::vector<Answer> buttons{Answer::Ok};
    Answer preselected = Answer::None; ///< None: the first button.
};

struct FileChoice {
    QString title;
    QString filter; ///< "JPG (*.jpg *.jpeg)"; empty for every file.
    QString start;  ///< The folder or file at which the dialog opens.
    QString acceptCaption;
    QString fileNameCaption; ///< Before the box of the file's name; empty for the dialog's own.
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer show(const Message& message) = 0;
    /// The wait window. It stays until the next one, a key or a click; empty text takes it away.
    virtual void showWaitWindow(const QString& text, bool waitForKey) = 0;
    /// Called again and again during long work, so that the screen is redrawn. False once the user has cancelled.
    /// `done == total` ends it.
    virtual bool showProgress(const QString& text, qint64 done, qint64 total) = 0;
    virtual std::optional<QString> chooseFileToOpen(const FileChoice& choice) = 0;
    virtual std::optional<QString> chooseFileToSave(const FileChoice& choice) = 0;
    virtual std::optional<QString> chooseFolder(const FileChoice& choice) = 0;
    /// The colour dialog, opened on `current`; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(const QColor& current) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

/// Hands a file to the desktop's application for its kind.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool open(const QString& path) = 0;
};

struct Mail {
    QString recipient;
    QString subject;
    QString text;
    QString attachment; ///< A path, or empty.
    /// Where the attachment stands in the text, in characters from its start; without one it follows the text.
    std::optional<int> attachmentPosition;
};

class MailClient {
public:
    enum class Outcome { Sent, Cancelled, Failed, NotInstalled };

    virtual ~MailClient() = default;
    /// With `showWindow` the user sees the message and sends it; otherwise it goes silently.
    virtual Outcome send(const Mail& mail, bool showWindow) = 0;
};

class Printer;

/// The ports outlive the station.
struct Ports {
    Dialogs& dialogs;
    Clock& clock;
    DocumentOpener& documents;
    MailClient& mail;
    Printer* printer = nullptr;
    /// The system's table of mounted file systems, in the form of /proc/self/mountinfo; empty for the system's own.
    QString mountTable;
    /// This computer's own settings file, in the form of an ini file; empty for the system's own.
    QString machineSettings;
};

} // namespace nv
