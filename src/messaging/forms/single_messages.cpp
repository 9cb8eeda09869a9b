#include "messaging/forms/single_messages.h"

#include "classes/forms/stdforms.h"
#include "core/mail/mail_message.h"
#include "messaging/rules/sms_service.h"
#include "platform/values/big5.h"

#include <QFileInfo>

namespace nv {
namespace {

constexpr char mailFailure[] = "W電子郵件服務程式未安裝完整,請洽硬體資訊人員";

class addmail : public stdforms {
public:
    explicit addmail(const Opening& opening) : stdforms(opening, "郵件傳送視窗") {
        body().row(box("ctmno C(10)", "代        號").initial(request().argument(1)).readOnly(),
                   box("ctype C(10)", "類別").initial(request().argument(0)).readOnly());
        body().row(box("ctmname C(50)", "名　　稱").initial(request().argument(2)));
        body().row(box("email C(60)", "EMAIL").initial(request().argument(3)));
        body().row(box("subject C(60)", "主      題"));
        body().row(memo("mailtext M", "內      容", 6));
        body().row(box("attach C(60)", "郵件附件")
                       .holdsPath()
                       .with(iconButton("attachbtn", "folder", "輸選擇附件檔案", [this] { chooseAttachment(); })));
        footer().lineAtRight(button("sendbtn", "傳郵件", [this] { send(); }).icon("mail").prominent(),
                             cancelButton("離開"));
    }

private:
    void opened() override { focusOn(entry("email")); }

    void chooseAttachment() {
        if (const auto chosen = station().ports().dialogs.chooseFileToOpen({"請選擇檔案:", {}, {}, "選擇"}))
            entry("attach").setValue(*chosen);
    }

    /// The text goes with its line ends as typed. The client shows its own window when the settings ask for it.
    void send() {
        const QString attachment = entry("attach").text().trimmed();
        Mail mail{entry("email").text().trimmed(), entry("subject").text().trimmed(), entry("mailtext").text(), {}};
        if (!attachment.isEmpty()) {
            mail.attachment = station().path(attachment);
            mail.attachmentPosition = attachmentPositionIn(mail.text);
            if (!QFileInfo(mail.attachment).isFile())
                throw Refusal(mailFailure);
        }
        const bool showWindow = settings().isOn(setting::mailWindowShown);
        const MailClient::Outcome outcome = station().ports().mail.send(mail, showWindow);
        if (outcome == MailClient::Outcome::Failed || outcome == MailClient::Outcome::NotInstalled)
            throw Refusal(mailFailure);
    }
};

class addmsg2 : public stdforms {
public:
    explicit addmsg2(const Opening& opening) : stdforms(opening, "發送簡訊視窗") {
        body().row(box("motel2 C(20)", "手機號碼").initial(request().argument(0)));
        body().row(memo("smstext M", "簡訊內容", 5).phrases());
        footer().lineAtRight(button("sendbtn", "傳送", [this] { send(); }).icon("sms").prominent(),
                             cancelButton("離開"));
    }

private:
    void send() {
        const QString mobile = entry("motel2").text().trimmed();
        const QString text = entry("smstext").text().trimmed();
        if (mobile.isEmpty() || text.isEmpty())
            throw Refusal("S 手機號碼或是簡訊內容未輸入");
        if (!sms::fits(text))
            throw Refusal("S 簡訊長度不可超過70個中文字或160個英數字");
        big5::encode(text);
        const sms::Account account = sms::account(settings(), sms::Purpose::Messages);
        if (sms::deliver(account, mobile, text) != Delivery::Sent)
            throw Refusal("S 傳送有誤,請檢查");
        msgbox("S已成功傳送");
        entry("smstext").setValue("");
        finish();
    }
};

} // namespace

void registerSingleMessages(Registry& registry) {
    registry.add<addmail>("addmail");
    registry.add<addmsg2>("addmsg2");
}

} // namespace nv
