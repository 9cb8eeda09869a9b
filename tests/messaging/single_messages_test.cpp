#include "core/setting_table.h"
#include "sms_server.h"
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class SingleMessages : public testing::Test {
protected:
    void useService(const QString& host) {
        office.settings().set(setting::smsProvider, "0");
        office.settings().set(setting::smsAccount, "acct01");
        office.settings().setSecret(Secret::SmsPassword, "pw");
        office.settings().setVariable("_xsmshost", host);
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(SingleMessages, AnSmsThatWentClosesTheWindowAndOneThatDidNotKeepsIt) {
    SmsServer server;
    useService(server.host());
    auto form = clerk.open("addmsg2", {.arguments = {"0912000333"}});
    form.press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("手機號碼或是簡訊內容未輸入")));
    form.type("smstext", "明天開會").press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre("已成功傳送"));
    EXPECT_FALSE(form.isOpen());
    EXPECT_THAT(server.targets(), ElementsAre(Says("dstaddr=0912000333&")));

    SmsServer down(SmsServer::Mode::Down);
    useService(down.host());
    auto again = clerk.open("addmsg2").type("motel2", "0912").type("smstext", "明天開會").press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre("傳送有誤,請檢查"));
    EXPECT_EQ(again.text("smstext"), "明天開會");
}

TEST_F(SingleMessages, AMailGoesWithItsLineEndsAsTypedAndTheClientsWindowWhenSet) {
    office.settings().turn(setting::mailWindowShown, true);
    const QString attachment = office.write("a.txt", "x");
    auto form = clerk.open("addmail", {.arguments = {"客戶", "C001", "王小明", "ming@example.com"}});
    EXPECT_EQ(form.text("ctmno"), "C001");
    form.type("subject", "通知").type("mailtext", "一\n二").type("attach", attachment).press("sendbtn");
    const auto mails = office.mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipient, "ming@example.com");
    EXPECT_EQ(mails[0].text, "一\n二");
    EXPECT_EQ(mails[0].attachmentPosition, 1);
    EXPECT_TRUE(mails[0].windowShown);

    form.type("attach", "nosuch.txt").press("sendbtn");
    office.fakes().mail.outcome = MailClient::Outcome::NotInstalled;
    form.type("attach", "").press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("電子郵件服務程式未安裝完整"), Says("電子郵件服務程式未安裝完整")));
    EXPECT_EQ(office.mails().size(), 1) << "nothing is handed over for a missing attachment";
}

} // namespace
} // namespace nv::test
