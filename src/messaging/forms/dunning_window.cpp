#include "messaging/forms/dunning_window.h"

#include "messaging/forms/batch_window.h"
#include "messaging/rules/dunning.h"
#include "messaging/rules/sms_service.h"
#include "platform/os/paths.h"

namespace nv {
namespace {

class debtmsg : public BatchWindow {
public:
    explicit debtmsg(const Opening& opening) : BatchWindow(opening, "催繳整批簡訊發送") {
        Panel& criteria = body().card();
        criteria.row(
            choice("ckindno C(10)", "會員類別").from("ckind", "ckindno", "ckindno").with(note("(空白表全部)")));
        criteria.row(range("預計收款日", "D").covering("chargei", "exdate").named("dues"),
                     range("會員代號", codes::customers).named("members"));
        criteria.row(range("科目代號", codes::items).named("items"),
                     options("layout N(1)", "資料型態",
                             {"科目分別列預交日顯示第一筆", "科目分別列預交日皆顯示", "總額預交日顯示第一筆"})
                         .span(3));
        criteria.row(box("prefix C(100)", "前置內容").phrases(), box("suffix C(100)", "結尾內容").phrases());
        criteria.line(button("querybtn", "查詢資料", [this] { query(); }).icon("search"));
        xbrowse& grid = listGrid("會員代號", "會員名稱", "motel2", "行動電話", "發送");
        grid.buttonColumn("內容", "內容", [this] { editText(); });
        body().fill(grid);
        body().line(tickAllButton());
        footer().line({&adjustButton()}, {&button("sendbtn", "發送簡訊", [this] { send(); }).icon("sms").prominent(),
                                          &cancelButton("結束作業").named("closebtn")});
    }

private:
    Range& bounds(const QString& name) { return static_cast<Range&>(control(name)); }

    void query() {
        DunningQuery wanted{
            .firstDue = bounds("dues").from().date(),
            .lastDue = bounds("dues").to().date(),
            .firstMember = bounds("members").from().text(),
            .lastMember = bounds("members").to().text(),
            .firstItem = bounds("items").from().text(),
            .lastItem = bounds("items").to().text(),
            .category = entry("ckindno").text(),
            .prefix = entry("prefix").text().trimmed(),
            .suffix = entry("suffix").text().trimmed(),
            .layout = static_cast<DunningLayout>(std::clamp(entry("layout").integer(), 1, 3)),
            .dateFormat = station().dateFormat(),
            .decimals = std::max(0, settings().number(setting::amountDecimals)),
        };
        showList(dunningList(store(), wanted));
    }

    void editText() {
        Row& row = list().current();
        if (const auto text = run("deditdesc", {.arguments = {row.text("rem"), row.text("ctmname")}}))
            row.set("rem", *text);
    }

    void send() {
        keepSendable("motel2");
        const sms::Account account = sms::account(settings(), sms::Purpose::Dunning);
        QString tooLong;
        const Outcome outcome = sendEach(
            [](int done, int total) { return QString("傳送簡訊中,共%1筆/目前第%2筆").arg(total).arg(done + 1); },
            [&](Row& row) {
                const QString text = row.text("rem").trimmed();
                // A row that is not sent for its text is done with all the same: it leaves the list with the rest.
                const bool isHeld = !sms::fits(text) || text.isEmpty();
                if (!sms::fits(text))
                    tooLong += row.text("ctmno").trimmed() + ',';
                if (isHeld) {
                    row.set("sendmark", 0);
                    return Delivery::Held;
                }
                return sms::deliver(account, row.text("motel2"), text);
            },
            [](const Row& row) { return row.text("motel2").trimmed(); });
        // The send consumes the list; only a row that the service did not take stays, ticked, to be sent again.
        list().removeIf([](const Row& row) { return !row.flag("sendmark"); });
        list().goTop();
        if (!tooLong.isEmpty())
            msgbox("S" + tooLong + "簡訊過長無法發送");
        if (outcome.unsent.isEmpty())
            msgbox("S簡訊傳送完成!" + os::shownPath(station().folder()));
        else
            msgbox("W" + outcome.unsent.join(",") + "傳送有誤,請檢查!");
    }
};

/// One text of the dunning list, to read and correct. Its one button hands the text back.
class deditdesc : public stdforms {
public:
    explicit deditdesc(const Opening& opening)
        : stdforms(opening, opening.request.argument(1).text().trimmed() + " 簡訊發送內容") {
        body().fill(memo("rem M", {}, 8).initial(request().argument(0)));
        footer().lineAtRight(
            button("closebtn", "確定", [this] { finish(entry("rem").text()); }).icon("ok").prominent());
    }
};

} // namespace

void registerDunningWindows(Registry& registry) {
    registry.add<debtmsg>("debtmsg");
    registry.add<deditdesc>("deditdesc");
}

} // namespace nv
