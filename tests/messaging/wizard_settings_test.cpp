#include "core/setting_table.h"
#include "shell/menu/system_menu.h"
#include "sms_server.h"
#include "support/clerk.h"

#include <QLabel>
#include <QMenuBar>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

/// Whether the menu offers a bar now, as it does when its pad drops down.
bool offers(Desk& desk, const QString& submenu, const QString& prompt) {
    for (QMenu* menu : desk.menuBar()->findChildren<QMenu*>()) {
        if (menu->title() != submenu)
            continue;
        emit menu->aboutToShow();
        for (QAction* bar : menu->actions())
            if (bar->text() == prompt)
                return bar->isEnabled();
    }
    throw std::logic_error("No such bar");
}

class WizardSettings : public testing::Test {
protected:
    Office office;
    Clerk clerk{office};
};

TEST_F(WizardSettings, SwitchingAWizardOnOffersItsBarsAfterARestartAndLeavesOtherSettingsAlone) {
    Settings& settings = office.settings();
    settings.set({'5', 96}, "7");
    settings.set({'5', 144, 6}, "KEEP01");
    settings.set({'4', 4, 3}, "xyz");
    settings.save();
    buildMenu(clerk.desk());
    EXPECT_FALSE(offers(clerk.desk(), "簡訊精靈模組", "簡訊精靈參數設定"));

    // Another station changes a general setting while this one has the form open.
    auto form = clerk.open("advmark", {.arguments = {3}});
    {
        Office other(office);
        other.settings().set(setting::dateFormat, "2");
        other.settings().save();
    }
    form.choose("sms", "啟動").type("smsaccount", "  acct01").type("smspassword", "pw&1").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("進階參數更新完成,請關閉本系統,重新進入")));
    EXPECT_FALSE(clerk.isOpen("advmark"));
    EXPECT_TRUE(offers(clerk.desk(), "簡訊精靈模組", "簡訊精靈參數設定"));

    office.restart();
    const Settings& after = office.settings();
    EXPECT_EQ(after.mark(setting::smsWizard), "1");
    EXPECT_EQ(after.mark(setting::smsAccount), "acct01" + QString(14, ' '));
    EXPECT_EQ(after.secret(Secret::SmsPassword), "pw&1");
    EXPECT_EQ(after.mark({'5', 96}), "7");
    EXPECT_EQ(after.mark({'5', 144, 6}), "KEEP01");
    EXPECT_EQ(after.mark({'4', 4, 3}), "xyz");
    EXPECT_EQ(after.mark(setting::dateFormat), "2") << "the other station's save is kept";
    EXPECT_FALSE(office.read(Settings::fileName).contains("pw&1"));
}

TEST_F(WizardSettings, AFreshStringIsWrittenBackAsItStoodAndTheRequestedPageShowsFirst) {
    const QString fresh4 = office.settings().variable("_xsysmark4").text();
    const QString fresh5 = office.settings().variable("_xsysmark5").text();
    auto form = clerk.open("advmark", {.arguments = {6}});
    EXPECT_EQ(form.form().control("stdpage1").getProperty("activepage"), Value(6));
    EXPECT_EQ(form.text("extension"), office.settings().text(setting::extension));
    form.press("okbtn");
    office.restart();
    EXPECT_EQ(office.settings().variable("_xsysmark4").text(), fresh4);
    EXPECT_EQ(office.settings().variable("_xsysmark5").text(), fresh5);
}

TEST_F(WizardSettings, TextsAreCutToTheirPlaceAndACounterIsWrittenOnlyWhenChanged) {
    office.add("crseqno", {{"sveventno", "T00007"}, {"wkmsgno", "W00003"}});
    const QString folder = office.settings().mark(setting::callServerFolder);
    auto form = clerk.open("advmark", {.arguments = {2}});
    EXPECT_EQ(form.text("sveventno"), "T00007");
    office.store().execute("update crseqno set wkmsgno = 'W00004'"); // another station takes a to-do number
    form.type("sveventno", "T00042").type("server", "   Z:\\CALL\\DATA\\").key(Qt::Key_Tab).press("cancelbtn");
    EXPECT_THAT(office.column("crseqno", "sveventno"), ElementsAre("T00042"));
    EXPECT_THAT(office.column("crseqno", "wkmsgno"), ElementsAre("W00004"));
    EXPECT_EQ(office.settings().mark(setting::callServerFolder), folder) << "quit saves nothing";

    clerk.open("advmark", {.arguments = {2}}).type("server", QString(45, 'D')).press("okbtn");
    EXPECT_EQ(office.settings().mark(setting::callServerFolder), QString(40, 'D'));
    clerk.open("advmark", {.arguments = {2}}).type("server", "  Z:\\CALL\\").press("okbtn");
    EXPECT_EQ(office.settings().text(setting::callServerFolder), "Z:\\CALL\\");
}

TEST_F(WizardSettings, OutsideLinesRunFromOneToFourAndAStoredNoneStaysUntilTheSpinnerIsTurned) {
    office.settings().set(setting::outsideLines, "0"); // as a fresh string holds it: no line polled
    auto form = clerk.open("advmark", {.arguments = {2}});
    EXPECT_EQ(form.form().control("lines").getProperty("value"), Value(1)) << "0 is no choice of the spinner";
    form.press("okbtn");
    EXPECT_EQ(office.settings().mark(setting::outsideLines), "0");

    clerk.open("advmark", {.arguments = {2}}).type("lines", "3").press("okbtn");
    EXPECT_EQ(office.settings().mark(setting::outsideLines), "3");
    clerk.open("advmark", {.arguments = {2}}).press("okbtn");
    EXPECT_EQ(office.settings().mark(setting::outsideLines), "3");
}

/// Where a widget stands in its window.
QRect placeOf(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

QRect placeOf(Window& form, const QString& control) {
    return placeOf(form.form().control(control).widget());
}

TEST_F(WizardSettings, EachNumberingRowStandsUnderItsColumnHeads) {
    for (const auto& [page, name] : {std::pair{2, QString("msg")}, std::pair{5, QString("todo")}}) {
        auto form = clerk.open("advmark", {.arguments = {page}});
        const Control& heads = form.form().control(name + "heads");
        ASSERT_TRUE(heads.label());
        EXPECT_EQ(heads.label()->text(), "單號名稱");
        const QRect names = placeOf(heads.label());
        const QRect choices = placeOf(form, name + "heads");
        const QRect prefix = placeOf(form, name + "prefixhead");
        const QRect counter = placeOf(form, name + "counterhead");
        EXPECT_EQ(names.center().y(), choices.center().y());
        EXPECT_EQ(choices.center().y(), counter.center().y());
        EXPECT_EQ(choices.left(), placeOf(form, name + "scheme").left()) << name.toStdString();
        EXPECT_EQ(prefix.left(), placeOf(form, name + "prefix").left()) << name.toStdString();
        EXPECT_EQ(counter.left(), placeOf(form, page == 2 ? "sveventno" : "wkmsgno").left()) << name.toStdString();
        EXPECT_LT(choices.bottom(), placeOf(form, name + "scheme").top());
        form.press("cancelbtn");
    }
}

class BalanceQuery : public WizardSettings {
protected:
    void setUpAccount(const QString& host, const QString& provider = "0") {
        Settings& settings = office.settings();
        settings.set(setting::smsProvider, provider);
        settings.set(setting::smsAccount, "acct 01");
        settings.setSecret(Secret::SmsPassword, "p=w");
        settings.setVariable("_xsmshost", host);
    }
};

TEST_F(BalanceQuery, AsksWithTheSavedAccountAndShowsTheCount) {
    SmsServer server(SmsServer::Mode::Answering, "Result=0\r\nAccountPoint=125\r\nAccountName=x");
    setUpAccount(server.host());
    clerk.open("advmark", {.arguments = {3}}).type("smsaccount", "typed").press("smsbalance");
    EXPECT_THAT(server.requestLines(), ElementsAre("GET /SmQueryGet.asp?username=acct%2001&password=p%3Dw HTTP/1.1"));
    EXPECT_THAT(office.messages(), ElementsAre("目前簡訊剩餘125通"));
}

TEST_F(BalanceQuery, APageWithoutACountSaysTheQueryFailed) {
    for (const char* page : {"Result=1\r\nError=busy", "Result=0\r\nAccountPoint=\r\n"}) {
        SmsServer server(SmsServer::Mode::Answering, page);
        setUpAccount(server.host());
        auto form = clerk.open("advmark", {.arguments = {3}});
        form.press("smsbalance");
        EXPECT_EQ(server.requestLines().size(), 1u);
        EXPECT_THAT(office.messages(), ElementsAre(Says("查詢簡訊主機失敗"))) << page;
        form.press("cancelbtn");
    }
}

TEST_F(BalanceQuery, ADownOrSilentServiceOrAnUnsupportedProviderIsSaid) {
    const struct {
        SmsServer::Mode mode;
        QString provider;
        const char* said;
    } cases[] = {
        {SmsServer::Mode::Down, "0", "查詢簡訊主機失敗"},
        {SmsServer::Mode::Silent, "0", "查詢簡訊主機失敗"},
        {SmsServer::Mode::Answering, "1", "ISP尚未提供傳送服務"},
    };
    for (const auto& test : cases) {
        SmsServer server(test.mode);
        setUpAccount(server.host(), test.provider);
        auto form = clerk.open("advmark", {.arguments = {3}});
        form.press("smsbalance");
        EXPECT_THAT(office.messages(), ElementsAre(Says(test.said))) << test.said;
        form.press("cancelbtn");
    }
    setUpAccount("");
    clerk.open("advmark").press("smsbalance");
    EXPECT_THAT(office.messages(), ElementsAre(Says("簡訊主機未設定")));
}

} // namespace
} // namespace nv::test
