/*
 * Builds the rental form and the return form, and registers both with their search dialogs and
 * result lists. Each form runs one completing rule twice, on copies to check the entry and on the
 * real head and lines to prepare the save, so both steps meet the same refusals. The return form
 * can also load the lines still out on a rental, and it settles that rental in the transaction
 * that writes the return. Forms, dialogs and lists find each other by registered window name, so
 * these strings have to agree.
 */
#include "cash/forms/rental_forms.h"

#include "cash/forms/document_search.h"
#include "cash/rules/rentals.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "core/station.h"

namespace nv {
namespace {

/// Refuses, before a number is spent, what the save would refuse.
template <class Complete>
void checkCopy(const Row& head, const Cursor& lines, Complete complete) {
    // The rule needs a row and a cursor it may change, while head and lines arrive const. It works
    // on these locals, and whatever it fills in is dropped on return. Only an exception from
    // complete gets out, which is how a refusal reaches the caller.
    Row copy = head;
    Cursor rows = lines;
    complete(copy, rows);
}

/// Goods lent to a member, and the voucher of their rent.
class borrow : public EntryForm {
public:
    explicit borrow(const Opening& opening)
        : EntryForm(opening, {.caption = "租借資料管理系統",
                              .master = "borrow_v",
                              .keys = codes::rentals,
                              .details = {"britem_v"},
                              .numbering = &numbering::rentals,
                              .searchWindow = "borrowsfmt",
                              .browseWindow = "lookbrwbrs",
                              .printWindow = "pborrow"}) {
        Panel& card = body().card();
        card.row(keyBox("租借單號"), date("tradedate", "租借日期").todayWhenEmpty(), date("pretdate", "預計歸還日"));
        card.row(code("ctmno", "會員代號", codes::customers).with(lookup({}, codes::customers, "ctmname").chars(30)),
                 box("cashno", "收支單號").readOnly());
        card.row(memo("rem", "備註", 2).phrases());
        // The clerk can't type closemark and retqty here. A copied line goes through
        // openCopiedRentalLine, the one place in this grid where a copy can be treated differently
        // from a typed line.
        body().fill(grid(lines("britem_v"))
                        .columns(code("goodno", "品項代號", codes::goods),
                                 lookup("品項名稱", codes::goods, "goodname").chars(18),
                                 lookup("單位", codes::goods, "unit").chars(6),
                                 box("tradeqty", "借出數量").mask(commaMask(14, setting::quantityDecimals)),
                                 box("saleprice", "單價"), box("desc2", "說明"), box("closemark", "結案").readOnly(),
                                 box("retqty", "歸還數量").readOnly(), box("retdate", "實際歸還日"))
                        .onCopy(openCopiedRentalLine)
                        .visibleRows(10));
        body().line(button("cashbtn", "轉收支單", [this] { postVoucher(); }));
    }

private:
    // A condition added to completeRental counts for the check and for prepare alike, since both
    // call it with the same two arguments.
    void check() override { checkCopy(head(), lines("britem_v"), completeRental); }
    void prepare() override { completeRental(head(), lines("britem_v")); }

    // postRentalVoucher gets the station and the key, not the form's head or lines, so entries not
    // yet saved would not reach it. Modes other than Browse and AfterDelete are therefore refused
    // first. A master cursor at its end has no rental to post and ends the call without a message.
    void postVoucher() {
        if (mode() != EditMode::Browse && mode() != EditMode::AfterDelete)
            throw Refusal("S 查詢狀況才可轉收支單");
        if (master().eof())
            return;
        try {
            // A StoreError turns into a refusal worded for the clerk; exceptions of other types
            // pass through as they are. In both cases goTo and the success message are skipped.
            station().waitingForLocks([&] { postRentalVoucher(station(), key()); });
        } catch (const StoreError&) {
            throw Refusal("S 轉收支單不成功,請重存!");
        }
        goTo(key());
        msgbox("S 轉收支單成功");
    }
};

/// Goods brought back against one rental.
class retbor : public EntryForm {
public:
    explicit retbor(const Opening& opening)
        : EntryForm(opening, {.caption = "還貨資料管理系統",
                              .master = "retbor_v",
                              .keys = codes::returns,
                              .details = {"retitem_v"},
                              .numbering = &numbering::returns,
                              .searchWindow = "retborsfmt",
                              .browseWindow = "lookretbbrs",
                              .printWindow = "pretbor",
                              .afterBrowse = WithoutKey::ShowsFirst,
                              .texts = {.saved = "Y存檔完成,是否繼續",
                                        .saveFailed = "S存檔不成功,請重存!",
                                        .askDelete = "Y確定刪除本筆資料",
                                        .deleteFailed = "S存檔不成功,請重存!"}}) {
        Panel& card = body().card();
        card.row(keyBox("歸還單號"), date("pretdate", "歸還日期").todayWhenEmpty());
        card.row(code("otradeno", "租借單號", codes::rentals)
                     .with(button("getbtn", ".....", [this] { load(); }).tip("按右鍵由進貨單抓取資料")),
                 code("ctmno", "會員代號", codes::customers).with(lookup({}, codes::customers, "ctmname").chars(30)));
        card.row(memo("rem", "備註", 2).phrases());
        const QString quantities = commaMask(14, setting::quantityDecimals);
        // Both computed columns ask lentOf, which looks in the store by the head's rental number
        // and the row's goods code. A quantity typed into returqty is not part of that lookup, so
        // it does not change the lent or outstanding figures by itself.
        body().fill(
            grid(lines("retitem_v"))
                .columns(code("goodno", "品項代號", codes::goods),
                         lookup("品項名稱", codes::goods, "goodname").chars(18),
                         computed("lent N(13,3)", "借出數量", [this](const Row& line) { return lentOf(line).lent; })
                             .mask(quantities),
                         lookup("單位", codes::goods, "unit").chars(6),
                         computed("out N(13,3)", "未還數量", [this](const Row& line) { return lentOf(line).out; })
                             .mask(quantities),
                         box("returqty", "本次還貨").mask(quantities), box("desc2", "說明"))
                .visibleRows(10));
    }

private:
    Cursor& returnLines() { return lines("retitem_v"); }

    void check() override { checkCopy(head(), returnLines(), completeReturn); }
    void prepare() override { completeReturn(head(), returnLines()); }

    // The rental is settled before the return itself is written, in the same transaction. If
    // settleReturn throws, the base write is not reached.
    void write(Transaction& transaction) override {
        settleReturn(transaction, head(), returnLines());
        EntryForm::write(transaction);
    }

    // Counterpart of write: the settlement is undone first, by the key of the return alone, and
    // then the base class erases the record. Both steps share the transaction, so keep them
    // together when changing either.
    void erase(Transaction& transaction) override {
        unsettleReturn(transaction, key());
        EntryForm::erase(transaction);
    }

    /// The rental line of the goods as stored.
    LentGoods lentOf(const Row& line) { return lentGoods(store(), head().text("otradeno"), line.text("goodno")); }

    // Replaces the lines of the return with those still out on the rental named in the head. It
    // changes the form's rows only; the rental is not touched until write runs. Outside editing
    // the button does nothing.
    void load() {
        if (!isEditing())
            return;
        Cursor& rows = returnLines();
        // The clerk is asked only when the first line has a goods code. An empty grid, or one
        // whose first line is still blank, is replaced without a question.
        if (!rows.isEmpty() && !rows.at(0).isBlank("goodno") &&
            !station().confirms("Y 此歸還單已有資料,是否刪除重新抓入"))
            return;
        const QString rental = head().text("otradeno");
        const Cursor outstanding = outstandingLines(store(), rental);
        // The message does not end the load. With nothing outstanding the return date is still set
        // and the old lines are still removed, which leaves the grid empty.
        if (outstanding.isEmpty())
            msgbox("W 無此租借單未還貨資料");
        // The member is taken over from the rental. If no rental has this number, the ctmno
        // already in the head stays.
        if (const auto found = store().find("borrow", "tradeno", rental))
            head().set("ctmno", found->text("ctmno"));
        head().set("pretdate", station().today());
        // Row 0 is removed until none is left, because the rows behind it move up. Counting an
        // index upwards while removing would skip every second row.
        while (!rows.isEmpty())
            rows.remove(0);
        // Each line starts with a return quantity of 0, so the clerk enters what really came back
        // instead of correcting a proposed full return.
        for (const Row& line : outstanding)
            rows.append(line).set("returqty", 0);
        rows.goTop();
    }
};

} // namespace

// The names given to the registry are the ones used elsewhere as plain strings: borrowsfmt and
// retborsfmt as searchWindow of the two forms, lookborrow and lookretbor as results of the two
// dialogs. Rename them in both places.
void registerRentalWindows(Registry& registry) {
    registry.add<borrow>("borrow");
    registry.add<retbor>("retbor");
    registry.add<SearchDialog>("borrowsfmt", "會員租借查詢處理", [](SearchDialog& dialog) {
        searchDocuments(dialog, {.numberCaption = "租借單號",
                                 .numbers = codes::rentals,
                                 .dateCaption = "查詢借貨日期範圍 從:",
                                 .dateField = "tradedate",
                                 .order = "borrow.tradedate, borrow.tradeno",
                                 .results = "lookborrow",
                                 .numberFillsTheOthers = true,
                                 .onlyKnownMembers = true});
    });
    registry.add<SearchDialog>("retborsfmt", "歸還查詢處理", [](SearchDialog& dialog) {
        searchDocuments(dialog, {.numberCaption = "歸還單號",
                                 .numbers = codes::returns,
                                 .dateCaption = "查詢歸還日期範圍 從:",
                                 .dateField = "pretdate",
                                 .order = "retbor.tradeno",
                                 .results = "lookretbor",
                                 .numberFillsTheOthers = true,
                                 .onlyKnownMembers = true});
    });
    registry.add<ListWindow>("lookborrow", ListSetup{"借貨單據瀏覽",
                                                     {{"租借單號", "tradeno"},
                                                      {"租借日期", "tradedate"},
                                                      {"會員代號", "ctmno"},
                                                      {"會員名稱", "ctmname"},
                                                      {"預計歸還日", "pretdate"}}});
    registry.add<ListWindow>(
        "lookretbor",
        ListSetup{"歸還資料查詢",
                  {{"歸還單號", "tradeno"}, {"歸還日期", "pretdate"}, {"會員編號", "ctmno"}, {"會員名稱", "ctmname"}}});
}

} // namespace nv
