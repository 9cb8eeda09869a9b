/*
 * Cleans up a mail's fields, resolves its attachment to a path of the station and hands the copy
 * to the station's mail port, whose outcome becomes a Boolean or a Refusal.
 */
#include "core/mail/nvmail.h"

#include "core/mail/mail_message.h"
#include "core/station.h"

namespace nv {

bool nvmail(Station& station, const Mail& mail) {
    const QString attachment = mail.attachment.trimmed();
    // A text of blanks alone becomes empty; any other keeps its blanks and line breaks, so a
    // position counted in it by the caller still fits.
    Mail message{mail.recipient.trimmed(), mail.subject.trimmed(),
                 mail.text.trimmed().isEmpty() ? QString() : mail.text,
                 attachment.isEmpty() ? QString() : station.path(attachment)};
    // An attachment stands two characters before the end of the note, as in every mail form.
    if (!attachment.isEmpty())
        message.attachmentPosition = mail.attachmentPosition.value_or(attachmentPositionIn(message.text));
    const MailClient::Outcome outcome = station.ports().mail.send(message, true);
    if (outcome == MailClient::Outcome::NotInstalled || outcome == MailClient::Outcome::Failed)
        throw Refusal(
            station.text("W電子郵件服務程式未安裝完整,請洽硬體資訊人員",
                         "W The e-mail service is not install the full Please contact hardware information staff"));
    return outcome == MailClient::Outcome::Sent;
}

} // namespace nv
