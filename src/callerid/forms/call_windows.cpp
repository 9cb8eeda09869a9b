#include "callerid/forms/call_windows.h"

#include "callerid/forms/call_handover.h"
#include "callerid/rules/call_messages.h"
#include "callerid/rules/callers.h"
#include "callerid/rules/message_search.h"
#include "classes/forms/stdforms.h"
#include "platform/values/big5.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace nv {
namespace {

void callHandled(Station& station) {
    station.caller().callFormOpen = false;
    station.caller().lineBusy = {};
}

/// The pop-up of one outside line: who is calling. It records the call as missed the moment it opens, and hands
/// the call, with that message's number, to the caller's record when it is answered.
///
/// Its arguments are its top and left in text cells, the caller's kind "客戶" or "未知來電", the customer's code,
/// the number, the name, the address and the contact person.
///
/// Its artwork is the installation's: the line's picture `jpg/telmsg1.jpg` .. `jpg/telmsg4.jpg` behind the boxes
/// and `jpg/tel.jpg` on the answer button; without them it keeps the plain look. A click anywhere on it but the
/// answer button dismisses it, so that a clerk who is typing elsewhere waves it away with one click.
class opentel : public stdforms {
public:
    opentel(const Opening& opening, int line)
        : stdforms(opening, "來電(一)視窗"), line_(line),
          picture_(installedPicture("jpg/telmsg" + QString::number(line) + ".jpg")) {
        setKind(WindowKind::Floating);
        hideTitleBar();
        putProperty("top", request().argument(0));
        putProperty("left", request().argument(1));
        Panel& card = body().card();
        const auto shown = [this](const QString& definition, const QString& caption, int argument) -> Entry& {
            return box(definition, caption).initial(request().argument(argument)).readOnly();
        };
        Entry& number = shown("callid C(20)", {}, 4);
        card.line(label("L" + QString::number(line)).heading(), number);
        card.row(shown("ctmno C(10)", "來電代號", 3), shown("ctmtype C(10)", "來電類別", 2));
        card.row(shown("ctmname C(100)", "來電名稱", 5));
        card.row(shown("addressc C(120)", "公司地址", 6).chars(40));
        card.row(shown("attention C(30)", "聯  絡  人", 7));
        scmdbtn& answerButton =
            button("answerbtn", "接聽電話" + QString::number(line), [this] { answer(); }).icon("phone");
        if (const QPixmap phone = installedPicture("jpg/tel.jpg"); !phone.isNull())
            static_cast<QAbstractButton*>(answerButton.widget())->setIcon(QIcon(phone));
        answerButton_ = answerButton.widget();
        footer().lineAtRight(answerButton);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        stdforms::paintEvent(event);
        if (picture_.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(rect(), picture_);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The release: the press has gone to the window's focus rules already.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !isClosed() && !isBusy()) {
            act([this] { dismiss(); });
            return true;
        }
        return stdforms::eventFilter(watched, event);
    }

private:
    QPixmap installedPicture(const QString& file) const {
        const QString path = station().path(file);
        return QFileInfo::exists(path) ? QPixmap(path) : QPixmap();
    }

    /// Every part of the window but the answer button dismisses it when clicked.
    void watchClicks() {
        installEventFilter(this);
        for (QWidget* part : findChildren<QWidget*>())
            if (part != answerButton_ && !answerButton_->isAncestorOf(part))
                part->installEventFilter(this);
    }

    void Load() override {
        watchClicks();
        const QString kind = request().argument(2).text().trimmed();
        if (kind == "客戶" || kind == "未知來電") {
            const QString customer = kind == "客戶" ? request().argument(3).text() : QString();
            act([&] {
                pmsgtno_ = recordMissedCall(station(), customer, request().argument(4).text(),
                                            customer.isEmpty() ? QString() : request().argument(5).text(),
                                            customer.isEmpty() ? QString() : request().argument(6).text());
            });
        }
        // Two blanks, zeros or other text keep the window until it is clicked.
        const int seconds = settings().mark(setting::callWindowSeconds).trimmed().toInt();
        if (seconds > 0)
            QTimer::singleShot(seconds * 1000, this, [this] {
                if (!isClosed())
                    act([this] { dismiss(); });
            });
    }

    void answer() {
        const QString kind = entry("ctmtype").text().trimmed();
        if (kind == "客戶")
            openCallersRecord(*this, membersDesktop(*this), entry("ctmno").text(), pmsgtno_);
        else
            openUnknownCaller(*this, entry("callid").text(), pmsgtno_);
        station().caller().lineBusy.at(line_ - 1) = true;
        finish(pmsgtno_);
    }

    void dismiss() {
        station().caller().lineBusy.at(line_ - 1) = false;
        finish();
    }

    int line_;
    QPixmap picture_;
    QWidget* answerButton_ = nullptr;
    QString pmsgtno_; ///< The missed-call message that this window recorded; empty when none was.
};

/// A call from a number that no customer has: find the customer and add the number to the further numbers, add
/// the caller as a new customer, or leave a message. Its arguments are the number and the call's message number.
class tunknow : public stdforms {
public:
    explicit tunknow(const Opening& opening)
        : stdforms(opening, "未知來電通知視窗"), pmsgtno_(request().argument(1).text().trimmed()) {
        keepOwnTables();
        if (!pmsgtno_.isEmpty())
            setKind(WindowKind::Modeless);
        Panel& card = body().card();
        card.row(box("callid C(20)", "來電號碼").initial(request().argument(0).text().trimmed()).readOnly());
        card.row(box("ctmno C(10)", "代        號"), box("tel C(20)", "電        話"));
        card.row(box("ctmname C(100)", "名　　稱").chars(40));
        card.row(box("addressc C(120)", "公司地址").chars(40));
        card.row(code("salesno C(10)", "轉交業務", codes::salespeople),
                 lookup("業務名稱", codes::salespeople, "salesname").readOnly());
        card.row(date("svokdate D", "預計回覆日期"));
        card.row(memo("askmemo M", "留        言", 4).phrases());
        footer().line({&button("findbtn", "查客戶", [this] { findCustomer(); }).icon("search"),
                       &button("clearbtn", "清除", [this] { clear(); }),
                       &button("groupbtn", "加入電話群組", [this] { addToGroup(); }).icon("phone"),
                       &button("newbtn", "新增客戶", [this] { addCustomer(); }).icon("new"),
                       &button("msgbtn", "留言", [this] { leaveMessage(); }).icon("message")},
                      {&closeButton("離開")});
    }

private:
    void Load() override { station().caller().callFormOpen = true; }

    QString callerNumber() const { return entry("callid").text().trimmed(); }
    QString customerCode() const { return big5::padded(entry("ctmno").text(), 10); }

    void findCustomer() {
        pstemp_ = true;
        Cursor found = findCustomersToCall(store(), customerCode(), entry("ctmname").text(), entry("tel").text(),
                                           entry("addressc").text());
        if (found.isEmpty())
            throw Refusal("S查無資料");
        const QString chosen = run("lookctm", {.rows = &found}).value_or("").text();
        if (big5::trimmedRight(chosen).isEmpty())
            return;
        const std::optional<Row> customer = store().find("ctm", "ctmno", chosen);
        if (!customer)
            return;
        entry("ctmno").setValue(customer->text("ctmno"));
        entry("ctmname").setValue(customer->text("ctmname"));
        entry("tel").setValue(customer->text("tel1"));
        entry("addressc").setValue(customer->text("addressc"));
    }

    void clear() {
        for (const char* box : {"ctmno", "ctmname", "tel", "addressc"})
            entry(box).setValue(QString());
    }

    void addToGroup() {
        if (callerNumber().isEmpty())
            return;
        // The message waits for the write lock to be let go.
        const bool added = pstemp_ && addNumberToCustomer(store(), customerCode(), callerNumber());
        if (pstemp_ && !added)
            msgbox("S 找不到任何客戶可以加入電話群組");
        if (!added)
            throw Refusal("S 未輸入客戶資料,故無法加入電話群組");
        openCallersRecord(*this, false, customerCode(), pmsgtno_);
        finish(Value(true));
    }

    void addCustomer() {
        if (big5::trimmedRight(customerCode()).isEmpty())
            throw Refusal("S 未輸入客戶代號,無法新增客戶");
        addCallerAsCustomer(store(), customerCode(), entry("ctmname").text(),
                            callerNumber().isEmpty() ? entry("tel").text() : callerNumber(), entry("addressc").text());
        msgbox("S 新增完成");
        openCallersRecord(*this, membersDesktop(*this), customerCode(), pmsgtno_);
        finish(Value(true));
    }

    void leaveMessage() {
        const QString text = entry("askmemo").text();
        checkCallMessage(station(), text, entry("salesno").text());
        // The caller's number and the address in the box go with the message, also after a search.
        MessageFields fields{{"salesno", entry("salesno").value()},
                             {"svokdate", entry("svokdate").value()},
                             {"askmemo", text},
                             {"ctmname", entry("ctmname").text()},
                             {"tradedate", Date(station().now().date())},
                             {"tradetime", callTime(station())},
                             {"address", entry("addressc").text()},
                             {"tel", callerNumber()}};
        MessageFields newRow;
        if (pstemp_) {
            newRow.emplace_back("ctmno", customerCode());
            for (const auto& [field, value] : contactOf(station(), customerCode()))
                if (field != "address" && field != "tel")
                    newRow.emplace_back(field, value);
        }
        writeCallMessage(station(), pmsgtno_, fields, newRow);
        pmsgtno_.clear();
        msgbox("S 留言完成!");
        callHandled(station());
        finish(Value(true));
    }

    void Unload() override {
        // Left through "離開": the call is over. The other ways out hand it to a form that ends it.
        if (!result())
            callHandled(station());
    }

    QString pmsgtno_;     ///< The call's missed-call message, which a message completes.
    bool pstemp_ = false; ///< The customers were searched at least once.
};

/// The message window of the customer and member forms: a message about the customer for a member of staff. With the
/// number of a call's missed-call message it completes that message. Its arguments are that number, the kind of
/// party, the code and the name; its result, once a message is written, is that message's number.
class addmsg : public stdforms {
public:
    explicit addmsg(const Opening& opening)
        : stdforms(opening, "留言記錄視窗"), pmsgtno_(request().argument(0).text().trimmed()) {
        Panel& card = body().card();
        card.row(box("ctmno C(10)", "代        號").initial(request().argument(2)).readOnly(),
                 box("ctmtype C(10)", "類別").initial(request().argument(1)).readOnly());
        card.row(box("ctmname C(100)", "名　　稱").initial(request().argument(3)).chars(40));
        card.row(code("salesno C(10)", "轉交業務", codes::salespeople),
                 lookup("業務名稱", codes::salespeople, "salesname").readOnly());
        card.row(date("svokdate D", "預計回覆日期"));
        card.row(memo("askmemo M", "留        言", 5).phrases());
        footer().line({&button("historybtn", "歷史", [this] { history(); }).icon("browse"),
                       &button("msgbtn", "留言", [this] { leaveMessage(); }).icon("message"),
                       &button("mailbtn", "傳郵件", [this] { sendMail(); }).icon("mail"),
                       &button("smsbtn", "傳簡訊", [this] { sendSms(); }).icon("sms")},
                      {&closeButton("離開")});
    }

private:
    QString customerCode() const { return big5::padded(entry("ctmno").text(), 10); }

    void history() {
        Cursor messages = messagesOfCustomer(store(), customerCode());
        if (messages.isEmpty())
            throw Refusal("S 無此客戶留言記錄");
        run("looksvev1", {.rows = &messages});
    }

    void leaveMessage() {
        const QString text = entry("askmemo").text();
        checkCallMessage(station(), text, entry("salesno").text());
        if (entry("ctmtype").text().trimmed() != "客戶")
            return finish();
        MessageFields fields{{"salesno", entry("salesno").value()},
                             {"svokdate", entry("svokdate").value()},
                             {"askmemo", text},
                             {"ctmno", customerCode()},
                             {"ctmname", entry("ctmname").text()}};
        for (auto& field : contactOf(station(), customerCode()))
            fields.push_back(field);
        const QString written =
            writeCallMessage(station(), pmsgtno_, fields,
                             {{"tradedate", Date(station().now().date())}, {"tradetime", callTime(station())}});
        pmsgtno_.clear();
        msgbox("S 留言完成!");
        finish(written);
    }

    void sendMail() {
        run("addmail", {.arguments = {entry("ctmtype").text(), entry("ctmno").text(), entry("ctmname").text(), ""}});
    }

    void sendSms() { run("addmsg2", {.arguments = {store().lookUp("ctm", "ctmno", customerCode(), "motel2")}}); }

    QString pmsgtno_;
};

} // namespace

void registerCallWindows(Registry& registry) {
    for (int line = 1; line <= 4; ++line)
        registry.add<opentel>("opentel" + QString::number(line), line);
    registry.add<tunknow>("tunknow");
    registry.add<addmsg>("addmsg");
}

} // namespace nv
