/*
 * Sends text messages and mails to ticked customers through the smsgctm and mailctm windows and
 * checks what left the program. Messages go to an SmsServer run by the test, and mails to a script
 * that takes the place of sendmail. Both windows share a fixture of four customers, and the usual
 * path is to query, tick, fill in the text and press send. The last tests call the text and
 * request rules directly, without a window.
 */
#include "core/desktop_ports.h"
#include "core/setting_table.h"
#include "messaging/rules/line_ends.h"
#include "messaging/rules/sms_service.h"
#include "sms_server.h"
#include "support/clerk.h"
#include "support/many_rows.h"
#include "support/programs.h"
#include "support/systems.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// C002 has neither a number nor an address and C004 is not ticked by listed(), so a full run
// reaches exactly C001 and C003.
class CustomerBatches : public testing::Test {
protected:
    CustomerBatches() {
        office.add(
            "ctm",
            {{"ctmno", "C001"}, {"ctmname", "王小明"}, {"motel2", "0912345678 "}, {"email", "ming@example.com"}});
        office.add("ctm", {{"ctmno", "C002"}, {"ctmname", "李美麗"}, {"motel2", ""}, {"email", ""}});
        office.add("ctm",
                   {{"ctmno", "C003"}, {"ctmname", "陳大同"}, {"motel2", "0922000111"}, {"email", "tung@example.com"}});
        office.add("ctm",
                   {{"ctmno", "C004"}, {"ctmname", "林不選"}, {"motel2", "0933000222"}, {"email", "lin@example.com"}});
    }

    // Provider 0 is one the program can send through; with 1 it answers that the provider offers
    // no service yet.
    void useService(const QString& host, const QString& provider = "0") {
        office.settings().set(setting::smsProvider, provider);
        office.settings().set(setting::smsAccount, "acct01");
        office.settings().setSecret(Secret::SmsPassword, "secret1");
        office.settings().setVariable("_xsmshost", host);
    }

    /// The batch window with every customer listed and the first three ticked.
    Window listed(const QString& window) {
        // Rows follow the customer codes, so rows 0 to 2 are C001 to C003.
        auto form = clerk.open(window).press("querybtn");
        for (int row : {0, 1, 2})
            form.clickCell(row, "sendmark");
        return form;
    }

    Office office;
    Clerk clerk{office};
};

/// A list of every customer of a large office holds little more than their row ids while the clerk scrolls it and
/// ticks one far down, and that one alone is sent.
TEST_F(CustomerBatches, ALongListHoldsLittleMoreThanItsRowIdsAndSendsWhatIsTicked) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    constexpr int many = 20'000;
    addCustomers(office.store(), many);
    // Rows 0 to 3 are the fixture's customers and row 4 is D100001, so row 15'003, ticked below,
    // is D115000. No other customer needs this number for the check at the end to be exact.
    office.store().execute("UPDATE ctm SET motel2 = '0955000555' WHERE ctmno = 'D115000'");
    SmsServer server;
    useService(server.host());
    auto form = clerk.open("smsgctm");
    // Taken after the window is open, so that only the query and the ticks count. Row 0 is clicked
    // twice and ends unticked, which leaves one row to send.
    const double before = heapInUse();
    // The rows from the fifth on are D100001, D100002 and so on.
    form.press("querybtn").clickCell(0, "sendmark").clickCell(0, "sendmark").clickCell(15'003, "sendmark");
    // A few chunks of whole rows; the whole list would take some 60 MB.
    EXPECT_LT(heapInUse() - before, 10.0 * 1024 * 1024);
    ASSERT_EQ(form.rowCount(), many + 4);
    form.type("smstext", "會費").press("sendbtn");
    EXPECT_THAT(server.targets(), ElementsAre(Says("dstaddr=0955000555&")));
}

// The stored number of C001 ends in a space, which must not reach the request.
TEST_F(CustomerBatches, EachTickedRowWithAMobileNumberGetsExactlyOneRequest) {
    SmsServer server;
    useService(server.host());
    const QString text = "會費 A&B=100%+#1 ";
    listed("smsgctm").type("smstext", "  " + text).press("sendbtn");
    // The text is trimmed, turned into Big5 and escaped byte by byte. The second byte of 費 is the
    // letter O and stays as it is, while the second byte of 會 is a bar and becomes %7C. A space
    // becomes %20, not a plus sign.
    const QString body = "%B7%7C%B6O%20A%26B%3D100%25%2B%231";
    EXPECT_THAT(server.requestLines(),
                ElementsAre("GET /SmSendGet.asp?username=acct01&password=secret1&dstaddr=0912345678&DestName=&dlvtime="
                            "&vldtime=&smbody=" +
                                body + "&response= HTTP/1.1",
                            "GET /SmSendGet.asp?username=acct01&password=secret1&dstaddr=0922000111&DestName=&dlvtime="
                            "&vldtime=&smbody=" +
                                body + "&response= HTTP/1.1"));
    EXPECT_THAT(office.messages(), ElementsAre(Says("簡訊傳送完成!")));
}

TEST_F(CustomerBatches, WithTheServiceDownOrSilentNoRowClaimsToHaveGone) {
    for (const auto mode : {SmsServer::Mode::Down, SmsServer::Mode::Silent}) {
        // Each mode has a server of its own, so the host has to be set again before the window is
        // used.
        SmsServer server(mode);
        useService(server.host());
        auto form = listed("smsgctm").type("smstext", "通知").press("sendbtn");
        const QStringList said = office.messages();
        EXPECT_THAT(said, ElementsAre(Says("0912345678,0922000111傳送有誤,請檢查!")));
        EXPECT_THAT(form.column("ctmno"), ElementsAre("C001", "C003")) << "the rows that did not go stay listed";
        // The bound is not an exact count because a service that is down may see no request at
        // all.
        EXPECT_LE(server.requestLines().size(), 1) << "after a silent service, no further row waits";
        form.press("closebtn");
    }

    // A service that answers with an error refuses that row only: the next row is still tried.
    SmsServer refusing;
    refusing.answerWith(500);
    useService(refusing.host());
    auto form = listed("smsgctm").type("smstext", "通知").press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("0912345678,0922000111傳送有誤,請檢查!")));
    EXPECT_THAT(form.column("ctmno"), ElementsAre("C001", "C003"));
    // An error reply does not end the run as silence does, so both numbers are tried.
    EXPECT_EQ(refusing.requestLines().size(), 2);
}

TEST_F(CustomerBatches, NothingIsSentWithoutTextAccountOrTicks) {
    SmsServer server;
    useService(server.host(), "1");
    auto form = listed("smsgctm").press("sendbtn");
    // Each call of messages() gives what was said since the call before, so each step expects its
    // own message alone. The text is checked before its length, and the length before the
    // provider.
    EXPECT_THAT(office.messages(), ElementsAre(Says("簡訊內容未輸入")));
    EXPECT_THAT(form.column("ctmno"), ElementsAre("C001", "C003")) << "unticked rows and rows without a number go";
    // The limit is 160 bytes of Big5 and this character takes two: 81 of them make 162 and are
    // refused, while 80 make 160 and pass.
    form.type("smstext", QString(81, QChar(0x4e00))).press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("簡訊長度不可超過70個中文字或160個英數字")));
    form.type("smstext", QString(80, QChar(0x4e00))).press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("ISP尚未提供傳送服務")));
    // A new query lists the customers unticked. Sending then drops the unticked rows, which here
    // empties the list.
    form.press("querybtn").press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("傳送資料未建立!")));
    EXPECT_EQ(form.rowCount(), 0);
    EXPECT_THAT(server.requestLines(), IsEmpty());
}

TEST_F(CustomerBatches, TickAllTurnsOnOrOffByTheFirstRow) {
    // Only the second row is ticked, and the button still turns all on because the first row is
    // off. Later the last row is off but the first is on, so it turns all off.
    auto form = clerk.open("mailctm").press("querybtn").clickCell(1, "sendmark").press("selectbtn");
    EXPECT_THAT(form.column("sendmark"), ElementsAre("1", "1", "1", "1"));
    form.clickCell(3, "sendmark").press("selectbtn");
    EXPECT_THAT(form.column("sendmark"), ElementsAre("0", "0", "0", "0"));
    form.type("xendno", "").press("querybtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("無此期間資料")));
}

/// The real mail client, whose `sendmail` is a stand-in that keeps each message in a file of its own.
class BatchMail : public CustomerBatches {
protected:
    void SetUp() override {
        NV_LINUX_ONLY("the stand-in for sendmail is a shell script, and Windows mails through MAPI");
        // The script's folder goes in front so that its sendmail is found first. The old path
        // stays behind it because the script itself needs cat.
        qputenv("PATH", commands.path().toUtf8() + ':' + searchPath);
        QFile script(commands.filePath("sendmail"));
        script.open(QIODevice::WriteOnly);
        // The shell replaces $$ by its process id, which gives each message its own file name.
        script.write(QString("#!/bin/sh\ncat > '%1/sent.'$$\n").arg(office.folder()).toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Mails are handed on to the real client and are still recorded, as the tests also read
        // office.mails().
        office.fakes().mail.through = &client;
    }
    // The environment belongs to the whole process, so later tests would otherwise find the script
    // too.
    void TearDown() override { qputenv("PATH", searchPath); }

    QTemporaryDir commands;
    DesktopMailClient client;
    // Read when the fixture is built, before SetUp changes the variable.
    const QByteArray searchPath = qgetenv("PATH");
};

TEST_F(BatchMail, OneMessagePerTickedRowIsParsedBackWhole) {
    const QString attachment = office.write("rpt/會費通知.txt", "附件內容");
    listed("mailctm")
        .type("subject", " 六月份會費繳納通知 ")
        .type("mailtext", "您好\n請於月底前繳納\n")
        .type("attach", attachment)
        .press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("通知郵件傳送完成!")));
    // The strict policy raises an error on a malformed message instead of repairing it. Files are
    // sorted by process id as a number, since as text 1000 would come before 999.
    const QString parsed = python(R"(
import email, email.policy, glob, sys
for path in sorted(glob.glob(sys.argv[1] + '/sent.*'), key=lambda p: int(p.rsplit('.', 1)[1])):
    m = email.message_from_binary_file(open(path, 'rb'), policy=email.policy.strict)
    print(m['to'], m['subject'], repr(m.get_body().get_content()), sep='|')
    for a in m.iter_attachments(): print(a.get_filename(), a.get_payload(decode=True).decode())
)",
                                  {office.folder()});
    const QString one = "|六月份會費繳納通知|'您好\\r\\n請於月底前繳納'\n會費通知.txt 附件內容\n";
    EXPECT_EQ(parsed, "ming@example.com" + one + "tung@example.com" + one);
    // Counted in characters after line ends became CR LF: 2 for the first line, 2 for its line end
    // and 7 for the second line.
    EXPECT_EQ(office.mails().at(0).attachmentPosition, 11) << "before the line end that closes the text";
}

TEST_F(BatchMail, AMissingAttachmentIsSaidAndTheMailsGoWithout) {
    auto form = listed("mailctm").type("subject", "通知").type("attach", "nosuch.pdf").press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("附件檔案不存在,不傳送附件"), Says("通知郵件傳送完成!")));
    const auto mails = office.mails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0].attachment, "");
    EXPECT_FALSE(mails[0].windowShown);
    // Two rows are left of four: C002 has no address and C004 was not ticked.
    EXPECT_THAT(form.column("sendmark"), ElementsAre("0", "0")) << "rows that went are no longer ticked";
}

TEST(MailText, EveryKindOfLineEndBecomesOneCrLf) {
    for (const QString typed : {"一\n二", "一\r\n二", "一\r二"})
        EXPECT_EQ(withCrLf(typed), "一\r\n二") << typed.toStdString();
    // The pair counts as one line end, then the lone LF and the lone CR as one each, which makes
    // three.
    EXPECT_EQ(withCrLf("\r\n\n\r"), "\r\n\r\n\r\n");
}

TEST(SmsRequest, KeepsTheServicesOrderAndEncodesBig5ByteByByte) {
    const sms::Account account{"h", "帳", "p w"};
    // The second Big5 byte of 帳 is the letter b, so it is sent unescaped after %B1. Outer spaces
    // and line ends are trimmed from the number and the text, but the space inside the password is
    // kept and escaped.
    EXPECT_EQ(sms::sendTarget(account, " 09 ", " 甲~-_.\r\n "),
              "/SmSendGet.asp?username=%B1b&password=p%20w&dstaddr=09&DestName=&dlvtime=&vldtime=&smbody=%A5%D2~-_."
              "&response=");
    // Trailing spaces do not count towards the 160 bytes.
    EXPECT_TRUE(sms::fits(QString(80, QChar(0x4e00)) + "  "));
    EXPECT_TRUE(sms::fits(QString(160, 'a')));
    // 79 characters of two bytes and three of one make 161.
    EXPECT_FALSE(sms::fits(QString(79, QChar(0x4e00)) + "abc"));
}

} // namespace
} // namespace nv::test
