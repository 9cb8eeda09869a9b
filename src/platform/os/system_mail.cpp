#include "platform/os/system_mail.h"

#ifdef _WIN32

#include <QDir>
#include <QFileInfo>

#include <vector>
#include <windows.h>

namespace nv::os {
namespace {

// Simple MAPI's wide interface, as MAPI32.DLL exports it since Windows 8.
struct RecipientW {
    ULONG reserved;
    ULONG recipientClass;
    PWSTR name;
    PWSTR address;
    ULONG entryIdSize;
    void* entryId;
};

struct FileW {
    ULONG reserved;
    ULONG flags;
    ULONG position;
    PWSTR path;
    PWSTR name;
    void* type;
};

struct MessageW {
    ULONG reserved;
    PWSTR subject;
    PWSTR text;
    PWSTR messageType;
    PWSTR dateReceived;
    PWSTR conversationId;
    ULONG flags;
    RecipientW* originator;
    ULONG recipientCount;
    RecipientW* recipients;
    ULONG fileCount;
    FileW* files;
};

using SendMailW = ULONG(WINAPI*)(ULONG_PTR session, ULONG_PTR window, MessageW* message, ULONG flags, ULONG reserved);

constexpr ULONG toRecipient = 1;
constexpr ULONG logOnInterface = 0x1;
constexpr ULONG dialog = 0x8;
constexpr ULONG success = 0;
constexpr ULONG userAbort = 1;
constexpr ULONG notSupported = 26;
constexpr ULONG noLogin = 3;

PWSTR wide(QString& text) {
    return reinterpret_cast<PWSTR>(text.data());
}

} // namespace

std::optional<MailResult> sendThroughSystem(const MailDraft& mail, bool showWindow) {
    if ((!showWindow && mail.recipients.isEmpty()) ||
        (!mail.attachment.isEmpty() && !QFileInfo::exists(mail.attachment)))
        return MailResult::Failed;
    const HMODULE library = ::LoadLibraryW(L"MAPI32.DLL");
    const auto send =
        library ? reinterpret_cast<SendMailW>(reinterpret_cast<void*>(::GetProcAddress(library, "MAPISendMailW")))
                : nullptr;
    if (!send) {
        if (library)
            ::FreeLibrary(library);
        return MailResult::NotInstalled;
    }

    QString subject = mail.subject;
    QString text = mail.text;
    QStringList addresses;
    for (const QString& recipient : mail.recipients)
        addresses << "SMTP:" + recipient;
    std::vector<RecipientW> recipients;
    for (QString& address : addresses)
        recipients.push_back({0, toRecipient, wide(address), wide(address), 0, nullptr});
    QString path = QDir::toNativeSeparators(QFileInfo(mail.attachment).absoluteFilePath());
    QString name = QFileInfo(mail.attachment).fileName();
    FileW file{0, 0, ULONG(-1), wide(path), wide(name), nullptr};

    MessageW message{};
    message.subject = wide(subject);
    message.text = wide(text);
    message.recipientCount = static_cast<ULONG>(recipients.size());
    message.recipients = recipients.data();
    if (!mail.attachment.isEmpty()) {
        message.fileCount = 1;
        message.files = &file;
    }
    const ULONG status = send(0, 0, &message, logOnInterface | (showWindow ? dialog : 0), 0);
    ::FreeLibrary(library);
    switch (status) {
    case success:
        return MailResult::Sent;
    case userAbort:
        return MailResult::Cancelled;
    case notSupported:
    case noLogin:
        return MailResult::NotInstalled;
    default:
        return MailResult::Failed;
    }
}

} // namespace nv::os

#else

namespace nv::os {

std::optional<MailResult> sendThroughSystem(const MailDraft&, bool) {
    return std::nullopt;
}

} // namespace nv::os

#endif
