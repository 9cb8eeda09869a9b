/*
 * Turns a Mail into the forms that mail programs take: a list of bare addresses, a complete MIME
 * message or a mailto link. Subject, text and attachment are encoded so that the message is plain
 * ASCII in short lines. The message is built in memory, attachment included, and nothing is sent
 * here.
 */
#include "core/mail/mail_message.h"

#include "platform/os/replace_file.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

namespace nv {
namespace {

QString oneLine(QString text) {
    // Each run of control characters becomes one blank; a line end left in a header would start a
    // new header line.
    return text.replace(QRegularExpression("[\\x00-\\x1f\\x7f]+"), " ").trimmed();
}

/// Lines end in CR LF, whichever way they were typed.
QString withMailLineEnds(QString text) {
    return text.replace(QRegularExpression("\r\n|\r|\n"), "\r\n");
}

/// A header text as encoded words, each short enough for a line and made of whole characters.
QByteArray encodedWords(const QString& text) {
    // Nine characters take at most 36 bytes in UTF-8, so 48 in base64 and 60 with the markers,
    // under the limit of 75 for an encoded word.
    constexpr int charactersToAWord = 9;
    // Split by code point, as a cut through a surrogate pair would spoil the character.
    const QList<uint> characters = oneLine(text).toUcs4();
    QByteArrayList words;
    for (qsizetype start = 0; start < characters.size(); start += charactersToAWord) {
        const QList<uint> part = characters.mid(start, charactersToAWord);
        const QString word = QString::fromStdU32String({part.begin(), part.end()});
        words << "=?UTF-8?B?" + word.toUtf8().toBase64() + "?=";
    }
    // A line end and a blank continue the header; readers drop the space between neighbouring
    // encoded words.
    return words.join("\n ");
}

QByteArray encodedPart(const QByteArray& headers, const QByteArray& content) {
    // 57 bytes make 76 characters of base64, the longest line MIME allows. As a multiple of 3 it
    // also keeps padding out of all lines but the last.
    constexpr int bytesToALine = 57;
    QByteArray part = headers + "Content-Transfer-Encoding: base64\n\n";
    for (qsizetype start = 0; start < content.size(); start += bytesToALine)
        part += content.mid(start, bytesToALine).toBase64() + '\n';
    return part;
}

QByteArray attachmentPart(const QString& path) {
    // The type is judged by the file name alone, not by the content.
    const QByteArray type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
    const QByteArray name = QUrl::toPercentEncoding(oneLine(QFileInfo(path).fileName()));
    return encodedPart("Content-Type: " + type + "\nContent-Disposition: attachment;\n filename*=UTF-8''" + name + '\n',
                       os::readFile(path));
}

} // namespace

QStringList mailAddresses(const QString& recipients) {
    const QRegularExpression named("\\A[^<>]*<([^<>]*)>\\z");
    // The first character may not be a hyphen or a point, and only ASCII is accepted, which the
    // Latin-1 conversion of the To header relies on.
    const QRegularExpression address("\\A[A-Za-z0-9_][A-Za-z0-9._%+'=-]*@[A-Za-z0-9.-]+\\z");
    QStringList addresses;
    for (QString recipient : recipients.split(QRegularExpression("[,;]"))) {
        // Reduces a name followed by an address in angle brackets to the address.
        recipient = recipient.trimmed().replace(named, "\\1");
        if (address.match(recipient).hasMatch())
            addresses << recipient;
        else if (!recipient.isEmpty())
            return {};
    }
    return addresses;
}

int attachmentPositionIn(const QString& text) {
    // A text of 10 characters gives 8; one shorter than 2 gives 0.
    return std::max(0, static_cast<int>(text.size()) - 2);
}

QByteArray mimeMessage(const Mail& mail, const QDateTime& written) {
    QByteArray headers = "To: " + mailAddresses(mail.recipient).join(",\n ").toLatin1() + '\n';
    headers += "Subject: " + encodedWords(mail.subject) + '\n';
    headers += "Date: " + written.toString(Qt::RFC2822Date).toLatin1() + "\nMIME-Version: 1.0\n";
    const auto textPart = [](const QString& text) {
        // The text inside the base64 has CR LF line ends, while the message's own lines end in LF.
        return encodedPart("Content-Type: text/plain; charset=UTF-8\n", withMailLineEnds(text).toUtf8());
    };
    if (mail.attachment.isEmpty())
        return headers + textPart(mail.text);

    // The parts stand in the order in which a reader shows them: the text before the attachment, the attachment,
    // and what text follows it, unless that is only blanks and line ends.
    const int at = std::clamp(mail.attachmentPosition.value_or(mail.text.size()), 0, int(mail.text.size()));
    QByteArrayList parts;
    // A blank text still gets its part, so the message never consists of the attachment alone. At
    // position 0 other text comes only after the attachment.
    if (at > 0 || mail.text.trimmed().isEmpty())
        parts << textPart(mail.text.left(at));
    parts << attachmentPart(mail.attachment);
    if (!mail.text.mid(at).trimmed().isEmpty())
        parts << textPart(mail.text.mid(at));
    // No line of base64 begins with a hyphen, so one boundary serves every message.
    const QByteArray boundary = "norvane-part";
    // The leading line end also makes the blank line that closes the headers before the first
    // part.
    const QByteArray divider = "\n--" + boundary;
    return headers + "Content-Type: multipart/mixed; boundary=" + boundary + '\n' + divider + '\n' +
           parts.join(divider + '\n') + divider + "--\n";
}

QString mailtoLink(const Mail& mail) {
    QByteArrayList fields;
    if (!mail.subject.isEmpty())
        fields << "subject=" + QUrl::toPercentEncoding(oneLine(mail.subject));
    if (!mail.text.isEmpty())
        fields << "body=" + QUrl::toPercentEncoding(withMailLineEnds(mail.text));
    // Commas separate the recipients of a mailto link, so they and the @ stay unencoded. The
    // attachment has no place in the link and must be passed separately.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(oneLine(mail.recipient).replace(';', ','), "@,");
    return QString::fromLatin1(fields.isEmpty() ? link : link + '?' + fields.join('&'));
}

} // namespace nv
