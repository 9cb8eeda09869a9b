#include "messaging/forms/wizard_settings_form.h"

#include "classes/controls/plain_controls.h"
#include "classes/forms/settings_form.h"
#include "messaging/rules/sms_service.h"
#include "messaging/rules/wizard_settings.h"

namespace nv {
namespace {

const QStringList numberingSchemes{"流水號", "自定", "年月日", "年月"};
const QStringList providers{"ISP1", "ISP2", "ISP3"};
constexpr char accountHint[] = "最長輸入20碼英數字";

/// The wizards' switches and set-up, in parameter strings 4 and 5. A save writes only those two strings, the SMS
/// host and the SMS passwords into the settings file, so that what other stations saved meanwhile stays.
class advmark : public SettingsForm {
public:
    explicit advmark(const Opening& opening) : SettingsForm(opening, "進階系統參數設定") {
        setKind(WindowKind::Modeless);
        pages_ = &body().pages();
        layOutTransfer(pages_->page("客戶傳輸精靈"));
        layOutCallerId(pages_->page("來電精靈"));
        layOutSms(pages_->page("簡訊精靈"));
        layOutMail(pages_->page("郵件精靈"));
        layOutToDo(pages_->page("待辦事項"));
        layOutDunning(pages_->page("催繳簡訊"));
        footer().lineAtRight(okButton([this] { confirm(); }), cancelButton("離開"));
    }

private:
    void opened() override {
        const int page = request().argument(0).integer();
        if (page >= 1 && page <= pages_->pageCount())
            pages_->turnTo(page - 1);
        SettingsForm::opened();
    }

    void layOutTransfer(Panel& page) {
        page.row(optionSetting("transfer", "[01]客戶傳輸精靈", setting::transferWizard, {"不使用", "啟動"}));
        optionSetting("transferin", "[02]客戶傳入功能", setting::transferInHidden, {"顯示", "不顯示"})
            .setVisible(false);
        optionSetting("transferout", "[03]客戶傳出功能", setting::transferOutHidden, {"顯示", "不顯示"})
            .setVisible(false);
    }

    void layOutCallerId(Panel& page) {
        page.row(optionSetting("callerid", "[01]來電精靈", setting::callerIdEdition,
                               {"不使用", "啟動(留言版)", "啟動(顯示版)", "啟動(撥號版)"}));
        page.row(textSetting("server", "[02]伺服器位置", setting::callServerFolder)
                     .with(note("(伺服器位置設定如:Z:\\CALL\\DATA\\,最長40碼)")));
        page.row(optionSetting("extfrom", "[03]分機號碼設定方式", setting::extensionFromLogin, {"依參數", "依帳號"}));
        page.row(textSetting("extension", "[04]參數分機號碼", setting::extension).with(note("(最長5碼)")));
        page.row(outsideLines().with(note("(1-4支)")));
        page.row(optionSetting("autoanswer", "[06]自動接聽電話", setting::callsOpenTheirForm, {"否", "是"}));
        page.row(
            textSetting("holdtime", "[07]顯示版來電視窗保留", setting::callWindowSeconds).with(note("秒(最長2碼)")));
        numberingRow(page, "msg", "[01]留言單號", setting::messageScheme, setting::messagePrefix, "sveventno");
    }

    /// One to four lines may be chosen. A stored digit outside that range ('0' in a fresh string: no line polled)
    /// shows as the nearest bound but is written back as it stood until the clerk turns the spinner, so that merely
    /// confirming the form never starts polling a line.
    spin& outsideLines() {
        spin& lines = numberSetting("lines", "[05]顯示版外線電話支數", setting::outsideLines, 1, 4);
        const QString stored = settings().mark(setting::outsideLines);
        if (stored >= "1" && stored <= "4")
            return lines;
        auto turned = std::make_shared<bool>(false);
        lines.onChange([turned] { *turned = true; });
        onSave([turned, stored](Settings& changed) {
            if (!*turned)
                changed.set(setting::outsideLines, stored);
        });
        return lines;
    }

    void layOutSms(Panel& page) {
        page.row(optionSetting("sms", "[01]簡訊精靈", setting::smsWizard, {"不使用", "啟動"}));
        accountRows(page, "sms", setting::smsProvider, setting::smsAccount, Secret::SmsPassword);
        page.row(variableSetting(smsHostVariable, "簡訊主機", 60).with(note("(例:sms.example.com:9600)")));
        page.line(
            button("smsbalance", "簡訊餘額查詢", [this] { sms::showBalance(station(), sms::Purpose::Messages); }));
    }

    void layOutMail(Panel& page) {
        page.row(optionSetting("mail", "[01]郵件精靈", setting::mailWizard, {"不使用", "啟動"}));
        page.row(optionSetting("mailwindow", "[02]發送郵件出現郵件視窗", setting::mailWindowShown, {"否", "是"}));
    }

    void layOutToDo(Panel& page) {
        page.row(optionSetting("todo", "[01]待辦精靈", setting::todoWizard, {"不使用", "啟動"}));
        numberingRow(page, "todo", "[01]待辦單號", setting::todoScheme, setting::todoPrefix, "wkmsgno");
    }

    void layOutDunning(Panel& page) {
        page.row(optionSetting("dunning", "[01]催繳精靈", setting::dunningWizard, {"不使用", "啟動"}));
        accountRows(page, "dunning", setting::dunningProvider, setting::dunningAccount, Secret::DunningPassword);
        // Both accounts are kept at the one ISP1 service, whose host is entered on the SMS page.
        page.row(
            computed("dunninghost C(60)", "簡訊主機", [this](const Row&) { return entry(smsHostVariable).value(); }));
        page.line(button("dunbalance", "簡訊餘額查詢", [this] { sms::showBalance(station(), sms::Purpose::Dunning); }));
    }

    void accountRows(Panel& page, const QString& name, const Setting& provider, const Setting& account, Secret secret) {
        page.row(optionSetting(name + "isp", "[02]簡訊ISP", provider, providers));
        page.row(textSetting(name + "account", "[03]簡訊帳號", account).with(note(accountHint)));
        // The password is kept sealed, apart from the string; a box left empty after the key was lost stays so.
        getkey& password = box(name + "password C(20)", "簡訊密碼");
        password.secret().initial(settings().secret(secret).value_or(QString()));
        page.row(password.with(note(accountHint)));
        onSave([&password, secret](Settings& changed) { changed.setSecret(secret, password.text().trimmed()); });
    }

    /// A numbering scheme, its first character and the last number issued, which is written to the shared counter
    /// as soon as it is changed, whether or not the settings are then confirmed. The row stands under column heads in
    /// a block of its own, so that its columns are not pushed apart by the long boxes of the page's other rows.
    void numberingRow(Panel& page, const QString& name, const QString& caption, const Setting& scheme,
                      const Setting& prefix, const QString& counterField) {
        page.section("單號設定");
        Panel& block = *page.columns({1}).front();
        numberingHeads(block, name);
        Entry& counter = box(counterField + " C(10)", {});
        counter.initial(store().selectValue("select " + counterField + " from crseqno limit 1"));
        counter.onChange([this, &counter, counterField] { writeCounter(counterField, counter.text()); });
        block.row(optionSetting(name + "scheme", caption, scheme, numberingSchemes),
                  textSetting(name + "prefix", {}, prefix), counter);
    }

    void writeCounter(const QString& field, const QString& number) {
        Transaction transaction(store());
        std::optional<Row> counter = store().selectFirst("select * from crseqno limit 1");
        if (!counter)
            counter = store().newRow("crseqno");
        counter->set(field, number);
        if (counter->isStored())
            store().update("crseqno", *counter);
        else
            store().insert("crseqno", *counter);
        transaction.commit();
    }

    void confirm() {
        save("45", {smsHostVariable});
        msgbox("S進階參數更新完成,請關閉本系統,重新進入");
        finish();
    }

    stdpage* pages_ = nullptr;
};

} // namespace

void registerWizardSettings(Registry& registry) {
    registry.add<advmark>("advmark");
}

} // namespace nv
