/*
 * Takes in what a member pays and settles charge lines with it. The form `paycharge` holds the
 * head in `paycharge_v` and the lines in `paychai_v`, each line naming a charge line by slip, item
 * and due date. Lines are typed, picked through `seekchargei` or brought in by `getcharge`; the
 * cheque is entered in `cashckin`. Both dialogs reach the form's cursors by name and change them
 * in place, so they work only above this form. Saving and deleting change the settlement and the
 * payment in one transaction.
 */
#include "cash/forms/payment_form.h"

#include "cash/forms/document_search.h"
#include "cash/rules/charges.h"
#include "cash/rules/payments.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "core/numbering.h"

namespace nv {
namespace {

/// What a member pays, and which charge lines it settles.
class paycharge : public EntryForm {
public:
    explicit paycharge(const Opening& opening)
        : EntryForm(opening, {.caption = "費用繳費管理系統",
                              .master = "paycharge_v",
                              .keys = codes::payments,
                              .details = {"paychai_v"},
                              .numbering = &numbering::payments,
                              .searchWindow = "paychasfmt",
                              .browseWindow = "lookpaychabrs",
                              .afterBrowse = WithoutKey::ShowsFirst,
                              .texts = {.saved = "Y存檔完成,是否繼續",
                                        .saveFailed = "S存檔不成功,請重存!",
                                        .askDelete = "Y確定刪除本筆資料",
                                        .deleteFailed = "S存檔不成功,請重存!"}}) {
        // Shared by the three amount boxes, so that the read-only total follows whichever of them
        // the clerk leaves.
        const Action total = [this] { head().set("totpay", paymentTotal(head())); };
        const QString amounts = ninesMask(14, setting::amountDecimals);
        Panel& card = body().card();
        // The voucher number is shown under the same condition by which `check()` takes one.
        card.row(keyBox("繳款單號"), date("datadate", "繳款日期").todayWhenEmpty(),
                 box("cashno", "收支單號").readOnly().visibleWhen([this] { return postsVouchers(station()); }));
        card.row(code("ctmno", "會員代號", codes::customers).with(lookup({}, codes::customers, "ctmname").chars(30)));
        card.row(box("cashpay", "本次收現").mask(amounts).onLeave(total),
                 box("checkpay", "期　　票")
                     .mask(amounts)
                     .onLeave(total)
                     .with(iconButton("chkbtn", "more", "應付票據輸入視窗", [this] { cheque(); })),
                 box("dispay", "折　　讓").mask(amounts).onLeave(total),
                 box("totpay", "沖帳總計").mask(amounts).readOnly());
        card.row(memo("remark", "備        註", 2));
        body().line(button("getbtn", "帶入資料", [this] { load(); }).tip("按左鍵,可自動抓取未沖帳資料"),
                    button("autobtn", "自動沖帳", [this] { spread(); }).tip("按左鍵,自動沖帳"));

        // The box is made ahead of the grid so that its handlers can be attached. Double click and
        // F2 open the same pick list, and a typed number has to pass `isKnownSlip`.
        Entry& slip = box("tradeno", "收費單號");
        slip.onDoubleClick([this] { pickCharge(); }).onKey(Qt::Key_F2, [this] { pickCharge(); });
        slip.onValid([this, &slip] { return isKnownSlip(slip); });
        // The amount owed and the balance are not typed: `owed()` looks them up from the charge
        // line that the row names. Only the amount settled and the closing mark and note say what
        // this payment does to it.
        body().fill(
            grid(lines("paychai_v"))
                .columns(lineNumber(), slip, code("itemno", "科目代號", codes::items),
                         lookup("科目名稱", codes::items, "itemname").chars(14), box("exdate", "預計收款日"),
                         computed("amount N(14,2)", "應收金額", [this](const Row& line) { return owed(line, false); })
                             .mask(amounts),
                         computed("balance N(14,2)", "目前未收", [this](const Row& line) { return owed(line, true); })
                             .mask(amounts),
                         box("tpay", "本次沖帳").mask(amounts), tick("clsmark", "結案"),
                         box("clsnote", "結案說明").phrases().chars(20))
                .visibleRows(10));
    }

private:
    Cursor& paymentLines() { return lines("paychai_v"); }

    void check() override {
        // The voucher's number is spent before the transaction, as the payment's is: a failed save leaves a gap. A
        // payment keeps the number it has, also when its save was refused and is tried again.
        if (postsVouchers(station()) && head().text("cashno").trimmed().isEmpty())
            head().set("cashno", takeNumber(station(), numbering::vouchers));
    }

    void prepare() override { completePayment(head(), paymentLines()); }

    // The settlement comes first, while the store still holds the payment as it was last saved;
    // the base form writes the new one afterwards. Both use the same transaction, so neither is
    // kept without the other.
    void write(Transaction& transaction) override {
        settlePayment(transaction, station(), head(), paymentLines());
        EntryForm::write(transaction);
    }

    // `unsettlePayment` gets only the key, so it has to run while the payment is still stored;
    // after the base form's erase there would be nothing to find by it.
    void erase(Transaction& transaction) override {
        unsettlePayment(transaction, key());
        EntryForm::erase(transaction);
    }

    /// What the charge line that a payment line names is owed, as stored; blank when it names none.
    Value owed(const Row& line, bool balance) {
        // A small cursor is built with the earlier lines of the same key and then the line itself.
        // If a slip has two charge lines with the same item and due date, and two payment lines
        // name them, the second payment line is looked up with the first ahead of it and so gets
        // the second charge line.
        Cursor one(std::make_shared<const Columns>(paymentLines().columns()));
        // The lines above that name the same charge lines take the first of them.
        for (const Row& other : paymentLines()) {
            // Compares addresses, so `line` must be a row of `paymentLines()` itself. With a copy
            // the loop would not stop, and would count the row and those below it as earlier
            // lines.
            if (&other == &line)
                break;
            if (other.text("tradeno") == line.text("tradeno") && other.text("itemno") == line.text("itemno") &&
                other.date("exdate") == line.date("exdate"))
                one.append(other);
        }
        // The line goes in last, which is why `back()` below is the answer for it.
        one.append(line);
        const auto found = owedLines(store(), one).back();
        // Gives a blank and not 0, so a line that names no charge line differs from one that is
        // fully paid.
        if (!found)
            return {};
        return balance ? found->balance : found->amount;
    }

    // A blank number passes, so the clerk can leave an empty line. The test is only that some
    // charge line has the number; member, item and due date are not compared.
    bool isKnownSlip(Entry& slip) {
        if (slip.isBlank() || store().contains("chargei", "tradeno", slip.value()))
            return true;
        msgbox("S此資料不在檔內");
        return false;
    }

    void pickCharge() {
        if (!isEditing())
            return;
        // The list is narrowed by the member's code, so it can't be opened without one.
        if (head().text("ctmno").trimmed().isEmpty())
            throw Refusal("S 請輸入會員代號");
        Row& line = paymentLines().current();
        // The order of the arguments matters: `seekchargei` takes the member's code from the
        // fourth place.
        const auto picked =
            run("seekchargei", {.arguments = {line["tradeno"], pickListRow, pickListColumn, head().text("ctmno")}});
        if (!picked)
            return;
        // The answer is slip, item and ISO date, parted by tabs. `split` keeps empty parts, so a
        // blank item still makes three; an answer with another count leaves the line as it was.
        const QStringList key = picked->text().split('\t');
        if (key.size() == 3)
            line.set("tradeno", key[0]).set("itemno", key[1]).set("exdate", Date::fromIso(key[2]));
    }

    void load() {
        if (!isEditing())
            return;
        const QString member = head().text("ctmno");
        if (member.trimmed().isEmpty())
            throw Refusal("S 未輸入會員代號");
        Cursor& rows = paymentLines();
        // The clerk is asked only when the first line names an item. A first line without one, as
        // on a payment just begun, counts as nothing to lose.
        if (!rows.isEmpty() && !rows.at(0).isBlank("itemno") &&
            !station().confirms("Y此繳費單已有資料,是否刪除重新抓入"))
            return;
        while (!rows.isEmpty())
            rows.remove(0);
        // The dialog appends to the same cursor that was just emptied, so its answer isn't needed
        // here. Closing it without bringing anything in leaves the payment without lines.
        run("getcharge", {.arguments = {member}});
        rows.goTop();
    }

    void spread() {
        // Spreading is for a new payment only; on a stored one the amounts are changed line by
        // line.
        if (!isAdding())
            throw Refusal("S 新增狀態才可使用本功能");
        // The total is worked out afresh, since the cheque dialog may have changed the cheque's amount.
        head().set("totpay", paymentTotal(head()));
        // The total just worked out is the sum to be spread, so the lines must have been brought
        // in or typed before.
        autoSettle(store(), paymentLines(), head().number("totpay"));
        focusOn(entry("xbrowse1.tradeno"));
    }

    // The mode travels as a number, which the dialog turns back into an `EditMode` to decide
    // whether it takes input.
    void cheque() {
        run("cashckin", {.arguments = {static_cast<int>(mode())}});
        // The cheque's amount is a field of the payment's head and part of the total, so the total
        // is renewed once the dialog closes. While browsing nothing can have changed, and the head
        // is left alone.
        if (isEditing())
            head().set("totpay", paymentTotal(head()));
    }
};

/// Brings in the member's open charge lines of a period and item range, below the payment's lines.
class getcharge : public stdforms {
public:
    // Both ends of the period start at today, so unless the clerk widens it only the charges due
    // today are brought in.
    explicit getcharge(const Opening& opening)
        : stdforms(opening, "收費資料帶入視窗"), items_(range("科目代號 從", codes::items)),
          due_(range("預計收款日 從").initial(station().today(), station().today())) {
        body().card().row(items_).row(due_);
        footer().lineAtRight(okButton([this] { bringIn(); }), cancelButton("放棄"));
    }

private:
    void bringIn() {
        // This is the cursor of the payment form beneath, not a copy: rows appended here appear
        // there at once.
        Cursor& lines = cursor("paychai_v");
        const Cursor open = openCharges(store(), request().argument(0).text(), items_.from().text(), items_.to().text(),
                                        due_.from().date(), due_.to().date());
        for (const Row& charge : open) {
            Row& line = lines.append();
            // Slip, item and due date are the fields by which `owed()` finds the charge line
            // again, so they have to be copied unchanged.
            for (const char* field : {"tradeno", "itemno", "exdate", "datadate", "ctmno", "clsmark", "clsnote"})
                line.set(field, charge[field]);
            // Has to follow the copying, which also sets `clsmark`. The line starts with nothing
            // settled and not closed, until the clerk or the automatic settlement fills it in.
            line.set("tpay", 0).set("clsmark", 0);
        }
        // Numbers the lines that were there before and the new ones in one run.
        lines.renumber("line_no");
        finish(true);
    }

    Range& items_;
    Range& due_;
};

/// The post-dated cheque of the payment on the form beneath. It takes input only while that is added or edited.
class cashckin : public stdforms {
public:
    explicit cashckin(const Opening& opening) : stdforms(opening, "應收票據輸入視窗") {
        Cursor& payment = cursor("paycharge_v");
        // The boxes write straight into the payment's head, so there is nothing to hand back, and
        // the cheque is stored when the payment is saved.
        setRecord(payment);
        const auto mode = static_cast<EditMode>(request().argument(0).integer());
        const bool editing = mode == EditMode::Add || mode == EditMode::Edit;
        // Adding a payment also counts as editing here, since the head's row already exists when
        // this dialog opens. Any other mode only shows the cheque.
        setMode(editing ? EditMode::Edit : EditMode::Browse);
        // Filled in only while editing, so that looking at a stored payment doesn't change its
        // row.
        if (editing && payment.current().isBlank("paydate"))
            payment.current().set("paydate", station().today());
        Panel& card = body().card();
        card.row(box("checkno", "票據號碼"), date("cashdate", "兌現日期").todayWhenEmpty());
        card.row(box("checkpay", "票面金額").mask(ninesMask(14, setting::amountDecimals)), box("paybank", "付款銀行"));
        card.row(date("paydate", "收票日期"), tick("outplace", "外        地"));
        // The expected date is the cheque's date plus the days typed: the 10th and 3 days give the
        // 13th. Without a cheque date it stays empty instead of being counted from an empty date.
        card.row(box("cashday", "預計兌現天數").onLeave([&payment] {
            Row& row = payment.current();
            row.set("pcashdate",
                    row.date("cashdate").isEmpty() ? Date() : row.date("cashdate").addDays(row.integer("cashday")));
        }),
                 box("pcashdate", "預估兌現日期").readOnly());
        footer().lineAtRight(okButton([this] { finish(true); }));
    }
};

} // namespace

void registerPaymentWindows(Registry& registry) {
    registry.add<paycharge>("paycharge");
    registry.add<getcharge>("getcharge");
    registry.add<cashckin>("cashckin");
    // `paychasfmt` is the name that the payment form gives as its search window, and `lookpaycha`
    // is the list registered next.
    registry.add<SearchDialog>("paychasfmt", "繳費資料查詢視窗", [](SearchDialog& dialog) {
        searchDocuments(dialog, {.numberCaption = "繳費單號",
                                 .numbers = codes::payments,
                                 .dateCaption = "查詢建檔日期範圍 從:",
                                 .dateField = "datadate",
                                 .order = "paycharge.cashino",
                                 .results = "lookpaycha",
                                 .fromTheStart = true});
    });
    registry.add<ListWindow>(
        "lookpaycha",
        ListSetup{"繳費資料瀏覽視窗",
                  {{"繳費單號", "cashino"}, {"建檔日期", "datadate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"}}});
    // An open charge line of the member whose code is the fourth argument. It hands back the line's slip, item and
    // due date, by which a payment line names it.
    registry.add<ListWindow>("seekchargei", ListSetup{.caption = "收費明細資料瀏覽視窗",
                                                      .columns = {{"收費單號", "tradeno"},
                                                                  {"建檔日期", "datadate"},
                                                                  {"科目代號", "itemno"},
                                                                  {"科目名稱", "itemname"},
                                                                  {"應收金額", "amount"},
                                                                  {"預計繳款日", "exdate"},
                                                                  {"已沖金額", "payamo"}},
                                                      .view = "chargei_sv",
                                                      .result =
                                                          [](const Row& row) {
                                                              // `pickCharge()` splits this text at the tabs and
                                                              // reads the parts in this order, so the two must be
                                                              // changed together. The date goes as ISO text
                                                              // because `Date::fromIso` reads it back there.
                                                              return Value(row.text("tradeno") + '\t' +
                                                                           row.text("itemno") + '\t' +
                                                                           row.date("exdate").toIso());
                                                          },
                                                      .names = {{"itemname", codes::items}}});
}

} // namespace nv
