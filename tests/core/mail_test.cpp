/*
 * Runs the real mail client against shell scripts that take the place of sendmail and xdg-email
 * and note their arguments and input in the office folder. Python's strict mail parser then reads
 * the noted message back, so the tests check what a receiver would see. The last test goes through
 * nvmail instead and looks at the mails and outcomes of the office's fake mail port.
 */
#include "core/desktop_ports.h"
#include "core/mail/mail_message.h"
#include "core/mail/nvmail.h"
#include "support/office.h"
#include "support/programs.h"
#include "support/systems.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace nv {
namespace {

using Outcome = MailClient::Outcome;

/// The real mail client, with stand-ins for the two commands first on the search path.
struct DesktopMail : testing::Test {
    test::Office office;
    QTemporaryDir commands;
    DesktopMailClient client;
    // Read when the fixture is built, before SetUp changes PATH, so TearDown can restore it for
    // the tests that follow.
    const QByteArray searchPath = qgetenv("PATH");

    void SetUp() override {
        NV_LINUX_ONLY("the stand-ins for the mail commands are shell scripts, and Windows mails through MAPI");
        // The former path stays behind the scripts' folder, because the scripts themselves need
        // cat.
        qputenv("PATH", commands.path().toUtf8() + ':' + searchPath);
    }
    void TearDown() override { qputenv("PATH", searchPath); }

    // Writes the script anew, so a second call for the same command changes its exit status.
    // printf repeats its format for each argument and so gives one line per argument. The file
    // closes on return, which matters because Linux does not run a file that is still open for
    // writing.
    void install(const QString& command, int exitStatus = 0) {
        const QString script = "#!/bin/sh\ncd '%1'\nprintf '%s\\n' \"$@\" > arguments\ncat > message\nexit %2\n";
        QFile file(commands.filePath(command));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.arg(office.folder()).arg(exitStatus).toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_F(DesktopMail, ASilentMessageIsParsedBackWhole) {
    install("sendmail");
    const QString subject = "六月份會費繳納通知,請於月底前至服務台辦理 😀";
    const QString attachment = office.write("繳費 \"通知\".txt", "附件內容");
    // The subject tries to smuggle in a Bcc header through a line break, and the text has a line
    // with only a dot, which can end a message on sendmail's input.
    const Mail mail{"王小明 <ming@example.com>; mei@example.com", subject + "\r\nBcc: spy@example.com",
                    "您好\r\n.\n謝謝", attachment};
    EXPECT_EQ(client.send(mail, false), Outcome::Sent);
    // -i keeps the lone dot from ending the message, and -- keeps an address from being read as an
    // option. The display name is dropped.
    EXPECT_EQ(office.read("arguments"), "-i\n--\nming@example.com\nmei@example.com\n");
    const QString parsed = test::python(R"(
import email, email.policy, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.strict)
print(m['to'], m['subject'], m['bcc'], repr(m.get_body().get_content()), sep='|')
for a in m.iter_attachments(): print(a.get_filename(), a.get_payload(decode=True).decode())
)",
                                        {office.folder() + "/message"});
    // The line break in the subject has become one space and no Bcc header exists. The bare \n of
    // the text comes back as \r\n.
    EXPECT_EQ(parsed, "ming@example.com, mei@example.com|" + subject +
                          " Bcc: spy@example.com|None|'您好\\r\\n.\\r\\n謝謝'\n繳費 \"通知\".txt 附件內容\n");
}

TEST_F(DesktopMail, TheAttachmentStandsWhereTheTextPutsIt) {
    install("sendmail");
    const QString attachment = office.write("a.txt", "附件");
    const auto parts = [&](const QString& text, std::optional<int> position) {
        EXPECT_EQ(client.send({"a@b", "", text, attachment, position}, false), Outcome::Sent);
        return test::python(R"(
import email, email.policy, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.strict)
print(*[p.get_filename() or repr(p.get_content()) for p in m.iter_parts()], sep='|')
)",
                            {office.folder() + "/message"});
    };
    // Eight characters minus 2 gives 6, just before the closing line break, and no empty text part
    // follows the attachment.
    EXPECT_EQ(parts("您好,請查收\r\n", attachmentPositionIn("您好,請查收\r\n")), "'您好,請查收'|a.txt\n");
    EXPECT_EQ(parts("一二三四", 2), "'一二'|a.txt|'三四'\n");
    // One character minus 2 lies before the start, so the attachment comes first. Without a
    // position, as in the next check, it comes last.
    EXPECT_EQ(parts("一", attachmentPositionIn("一")), "a.txt|'一'\n");
    EXPECT_EQ(parts("一二", std::nullopt), "'一二'|a.txt\n");
}

TEST_F(DesktopMail, NothingIsSentToWhatIsNoAddress) {
    install("sendmail");
    // Some of these contain an @ but start with a character that sendmail can take for an option,
    // a command or a file. The last one shows that one bad address fails the whole mail.
    for (const char* recipient : {"", "王小明", "-oQ/x@y", "a@b\nBcc: c@d", "|touch x@y", "/etc/x@y", "a@b, c"})
        EXPECT_EQ(client.send({recipient}, false), Outcome::Failed) << recipient;
    EXPECT_EQ(client.send({.recipient = "a@b", .attachment = "/no/such/file"}, false), Outcome::Failed);
    // Must come before the next send, whose script does run and writes this file.
    EXPECT_FALSE(QFile::exists(office.folder() + "/arguments"));
    install("sendmail", 75);
    EXPECT_EQ(client.send({"a@b"}, false), Outcome::Failed);
}

TEST_F(DesktopMail, TheMailWindowGetsOneLinkToWhichNoTextAddsAField) {
    install("xdg-email");
    EXPECT_EQ(client.send({"--attach=x?bcc=a@b", "甲&cc=c", "一\n$(id)", "/files/a b.pdf"}, true), Outcome::Sent);
    // The attachment is an argument of its own, so its space needs no encoding. Within the link, =
    // ? and & are encoded, so neither recipient nor subject can start a field, and \n becomes
    // %0D%0A.
    EXPECT_EQ(office.read("arguments"), "--utf8\n--attach\n/files/a b.pdf\nmailto:--attach%3Dx%3Fbcc%3Da@b"
                                        "?subject=%E7%94%B2%26cc%3Dc&body=%E4%B8%80%0D%0A%24%28id%29\n");
    install("xdg-email", 4);
    EXPECT_EQ(client.send({}, true), Outcome::Failed);
    install("xdg-email", 3);
    EXPECT_EQ(client.send({}, true), Outcome::NotInstalled);
    // The office folder holds no xdg-email, so a command that is not found gives the same outcome
    // as exit status 3.
    qputenv("PATH", office.folder().toUtf8());
    EXPECT_EQ(client.send({}, true), Outcome::NotInstalled);
}

TEST(Nvmail, LeavesBlankPartsOutAndRefusesWithoutAClient) {
    test::Office office;
    const QString attachment = office.write("rpt/List.pdf", "");
    // Blank parts become empty, the subject is trimmed, and the attachment is found despite its
    // other case and backslash.
    nvmail(office.station(), {"  ", " 通知 ", " ", "RPT\\list.pdf"});
    const auto mail = office.mails().at(0);
    EXPECT_THAT((QStringList{mail.recipient, mail.subject, mail.text, mail.attachment}),
                testing::ElementsAre("", "通知", "", attachment));
    EXPECT_TRUE(mail.windowShown);

    // The attachment stands where the other mail forms put it: the length of the note minus 2.
    nvmail(office.station(), {"a@b.tw", "通知", "請查收附件。", "rpt/List.pdf"});
    nvmail(office.station(), {"a@b.tw", "通知", "請查收附件。", ""});
    const auto mails = office.mails();
    // Six characters minus 2 is 4. Index 0 is the first mail since the earlier call of mails(),
    // not the blank one above.
    EXPECT_EQ(mails.at(0).attachmentPosition, 4);
    EXPECT_EQ(mails.at(1).attachmentPosition, std::nullopt);

    office.fakes().mail.outcome = Outcome::Cancelled;
    EXPECT_NO_THROW(nvmail(office.station(), {}));
    office.fakes().mail.outcome = Outcome::NotInstalled;
    EXPECT_THROW(nvmail(office.station(), {}), Refusal);
}

} // namespace
} // namespace nv
