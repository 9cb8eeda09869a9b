#pragma once

// The system's own interface to the user's mail program, where it has one: Simple MAPI on Windows. Elsewhere mail
// goes through the desktop's commands, which the caller runs.

#include <QStringList>

#include <optional>

namespace nv::os {

struct MailDraft {
    QStringList recipients;
    QString subject;
    QString text;
    QString attachment; ///< A path, or empty.
};

enum class MailResult { Sent, Cancelled, Failed, NotInstalled };

/// Hands the mail to the user's mail program: in its window with `showWindow`, otherwise to be sent at once.
/// Nothing where the system has no such interface.
std::optional<MailResult> sendThroughSystem(const MailDraft& mail, bool showWindow);

} // namespace nv::os
