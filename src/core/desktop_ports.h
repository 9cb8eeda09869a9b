#pragma once

// The real ports that need no window of ours.

#include "core/ports.h"

namespace nv {

/// On Windows the user's mail program through Simple MAPI. Elsewhere the desktop's mail window (`xdg-email`), or for
/// silent mail the local `sendmail` command. Both are looked for on
/// the search path at each message. A mail window does not tell whether its user sent the message, so there `Sent`
/// means that the window took it.
class DesktopMailClient : public MailClient {
public:
    Outcome send(const Mail& mail, bool showWindow) override;
};

/// Also takes the address of a web page, for the browser.
class DesktopDocumentOpener : public DocumentOpener {
public:
    bool open(const QString& path) override;
};

} // namespace nv
