#pragma once

#include "core/ports.h"

#include <QStringList>

namespace nv {

/// The addresses of a list separated by commas or semicolons. None when any of them is no address, so that nothing
/// typed can become an option, a command or a header line.
QStringList mailAddresses(const QString& recipients);

/// Where the mail forms put an attachment: two characters before the end of the text, and at its start when the
/// text is shorter than that.
int attachmentPositionIn(const QString& text);

/// The whole message in MIME form, for a sendmail command. Throws FileError when the attachment cannot be read.
QByteArray mimeMessage(const Mail& mail, const QDateTime& written);

/// The recipient, subject and text as a `mailto:` link, for a mail window.
QString mailtoLink(const Mail& mail);

} // namespace nv
