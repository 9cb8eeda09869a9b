#include "messaging/forms/customer_batches.h"

#include "core/mail/mail_message.h"
#include "messaging/forms/batch_window.h"
#include "messaging/rules/batch_customers.h"
#include "messaging/rules/line_ends.h"
#include "messaging/rules/sms_service.h"

#include "platform/os/paths.h"
#include "platform/values/big5.h"

#include <QFileInfo>

namespace nv {
namespace {

QString counted(int number) {
    return QString::number(number).rightJustified(5);
}

/// The customers of a code range, a category, a postal code and a piece of address, one row each.
class CustomerBatch : public BatchWindow {
public:
    CustomerBatch(const Opening& opening, const QString& caption, const QString& target)
        : BatchWindow(opening, caption), target_(target) {}

protected:
    void layOutFilters(Panel& panel) {
        codes_ = &range("客戶代號", codes::customers);
        panel.row(*codes_,
                  choice("ckindno C(10)", "客戶類別").from("ckind", "ckindno", "ckindno").with(note("(空白表全部)")));
        panel.row(box("areano C(10)", "郵遞區號"), box("address C(60)", "地        址 從").with(note("(空白表全部)")));
        panel.line(button("querybtn", "查詢資料", [this] { query(); }).icon("search"));
    }

    void query() {
        showList(batchCustomers(store(), {.firstCode = codes_->from().text(),
                                          .lastCode = codes_->to().text(),
                                          .customerClass = entry("ckindno").text(),
                                          .postalCode = entry("areano").text(),
                                          .address = entry("address").text()}));
    }

    /// "S...完成!" when every row went; otherwise names those that did not, which stay listed and ticked.
    void report(const Outcome& outcome, const QString& done, const QString& failed) {
        if (outcome.unsent.isEmpty())
            msgbox(done + os::shownPath(station().folder()));
        else
            msgbox("W" + outcome.unsent.join(",") + failed);
    }

    const QString target_;

private:
    Range* codes_ = nullptr;
};

/// Batch e-mail: each mail goes silently through the mail client, with the same subject, text and attachment.
class mailctm : public CustomerBatch {
public:
    explicit mailctm(const Opening& opening) : CustomerBatch(opening, "客戶整批郵件發送", "email") {
        layOutFilters(body());
        body().fill(listGrid("客戶代號", "客戶名稱", "email", "E-MAIL", "通知"));
        body().line(tickAllButton());
        body().row(box("subject C(150)", "主旨").phrases());
        body().row(memo("mailtext M", "發送內容", 4).phrases());
        body().row(box("attach C(60)", "郵件附件")
                       .holdsPath()
                       .with(iconButton("attachbtn", "folder", "輸選擇附件檔案", [this] { chooseAttachment(); })));
        footer().lineAtRight(button("sendbtn", "E-Mail", [this] { send(); }).icon("mail").prominent(),
                             cancelButton("結束作業").named("closebtn"));
    }

private:
    void chooseAttachment() {
        if (const auto chosen = station().ports().dialogs.chooseFileToOpen({"請選擇檔案:", {}, {}, "選擇"}))
            entry("attach").setValue(*chosen);
    }

    void send() {
        keepSendable(target_);
        const int total = list().count();
        QString attachment = entry("attach").text().trimmed();
        if (attachment.isEmpty() || !QFileInfo(station().path(attachment)).isFile()) {
            msgbox("W附件檔案不存在,不傳送附件");
            attachment.clear();
        }
        const QString text = withCrLf(entry("mailtext").text());
        const Mail mail{{},
                        entry("subject").text().trimmed(),
                        text,
                        attachment.isEmpty() ? QString() : station().path(attachment),
                        attachmentPositionIn(text)};
        MailClient& client = station().ports().mail;
        const Outcome outcome =
            sendEach([total](int done,
                             int) { return "傳送郵件中,共" + counted(total) + "筆/目前第" + counted(done + 1) + "筆"; },
                     [&](Row& row) {
                         Mail one = mail;
                         one.recipient = row.text("email").trimmed();
                         switch (client.send(one, false)) {
                         case MailClient::Outcome::Sent:
                             return Delivery::Sent;
                         case MailClient::Outcome::NotInstalled:
                             return Delivery::Unreachable;
                         default:
                             return Delivery::Failed;
                         }
                     },
                     [](const Row& row) { return row.text("email").trimmed(); });
        report(outcome, "S通知郵件傳送完成!", " 郵件傳送有誤,請檢查!");
    }
};

/// Batch SMS: the same text to each mobile number, through the SMS account.
class smsgctm : public CustomerBatch {
public:
    explicit smsgctm(const Opening& opening) : CustomerBatch(opening, "客戶整批簡訊發送", "motel2") {
        layOutFilters(body());
        body().fill(listGrid("客戶代號", "客戶名稱", "motel2", "行動電話", "發送"));
        body().line(tickAllButton());
        body().row(memo("smstext M", "發送內容", 4).phrases());
        footer().lineAtRight(button("sendbtn", "發送簡訊", [this] { send(); }).icon("sms").prominent(),
                             cancelButton("結束作業").named("closebtn"));
    }

private:
    void send() {
        keepSendable(target_);
        const QString text = entry("smstext").text().trimmed();
        if (text.isEmpty())
            throw Refusal("S 簡訊內容未輸入");
        if (!sms::fits(text))
            throw Refusal("S 簡訊長度不可超過70個中文字或160個英數字");
        big5::encode(text); // Refuses, naming it, a character that no message can carry.
        const sms::Account account = sms::account(settings(), sms::Purpose::Messages);
        const Outcome outcome = sendEach(
            [this](int done, int total) { return QString("傳送簡訊中,共%1筆/目前第%2筆").arg(total).arg(done + 1); },
            [&](Row& row) { return sms::deliver(account, row.text("motel2"), text); },
            [](const Row& row) { return row.text("motel2").trimmed(); });
        report(outcome, "S簡訊傳送完成!", "傳送有誤,請檢查!");
    }
};

} // namespace

void registerCustomerBatches(Registry& registry) {
    registry.add<mailctm>("mailctm");
    registry.add<smsgctm>("smsgctm");
}

} // namespace nv
