/*
 * Sends mail and opens documents through the desktop. Both ports ask the operating system's own
 * route first, and only when that gives no result do they fall back on a command or on Qt. For
 * mail the fallback depends on whether a window is wanted, and all routes end in the same Outcome
 * values.
 */
#include "core/desktop_ports.h"

#include "core/mail/mail_message.h"
#include "platform/os/commands.h"
#include "platform/os/documents.h"
#include "platform/os/file_error.h"
#include "platform/os/system_mail.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace nv {
namespace {

using namespace std::chrono_literals;
using Outcome = MailClient::Outcome;

Outcome compose(const Mail& mail) {
    constexpr int noMailProgramStatus = 3;
    const std::optional<QString> command = os::findCommand("xdg-email");
    if (!command)
        return Outcome::NotInstalled;
    QStringList arguments{"--utf8"};
    // The path is made absolute so that it does not depend on the working folder of the program
    // that reads it.
    if (!mail.attachment.isEmpty())
        arguments << "--attach" << QFileInfo(mail.attachment).absoluteFilePath();
    // The command may last as long as the mail program is open. One that has not failed soon has its window up.
    const int status = os::startCommand(*command, arguments << mailtoLink(mail), 3s).value_or(0);
    if (status == noMailProgramStatus)
        return Outcome::NotInstalled;
    return status == 0 ? Outcome::Sent : Outcome::Failed;
}

Outcome sendSilently(const Mail& mail) {
    const std::optional<QString> command = os::findCommand("sendmail");
    if (!command)
        return Outcome::NotInstalled;
    // The list is empty also when a single recipient is malformed, so such a message goes to
    // nobody rather than to some.
    const QStringList addresses = mailAddresses(mail.recipient);
    if (addresses.isEmpty())
        return Outcome::Failed;
    try {
        const QByteArray message = mimeMessage(mail, QDateTime::currentDateTime());
        // With -i a line holding only a dot does not end the message, and -- keeps an address from
        // being read as an option.
        const bool taken = os::feedCommand(*command, QStringList{"-i", "--"} + addresses, message, 60s);
        return taken ? Outcome::Sent : Outcome::Failed;
    } catch (const FileError&) {
        // Building the message reads the attachment, so a FileError there is reported as a failed
        // mail and does not reach the caller.
        return Outcome::Failed;
    }
}

Outcome outcomeOf(os::MailResult result) {
    switch (result) {
    case os::MailResult::Sent:
        return Outcome::Sent;
    case os::MailResult::Cancelled:
        return Outcome::Cancelled;
    case os::MailResult::NotInstalled:
        return Outcome::NotInstalled;
    case os::MailResult::Failed:
        // There is no default case, so compilers can warn when a new result is not handled.
        break;
    }
    return Outcome::Failed;
}

} // namespace

Outcome DesktopMailClient::send(const Mail& mail, bool showWindow) {
    const os::MailDraft draft{mailAddresses(mail.recipient), mail.subject, mail.text, mail.attachment};
    // An empty result means that the system route does not apply. A failure or a cancellation is a
    // result, and is not tried again by command.
    if (const std::optional<os::MailResult> result = os::sendThroughSystem(draft, showWindow))
        return outcomeOf(*result);
    return showWindow ? compose(mail) : sendSilently(mail);
}

bool DesktopDocumentOpener::open(const QString& path) {
    // Web addresses must be handled before the file check, which would turn them down as files
    // that do not exist.
    if (path.startsWith("http://") || path.startsWith("https://"))
        return QDesktopServices::openUrl(QUrl(path));
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    if (const std::optional<bool> opened = os::openInItsProgram(file.absoluteFilePath()))
        return *opened;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace nv
