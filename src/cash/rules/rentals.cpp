/*
 * Keeps the returned quantities on rental lines in step with the returns, and posts a rental to an
 * income voucher. Returns find their rental line by rental number and goods code, which is why
 * both complete functions refuse repeated goods. settleReturn and unsettleReturn read the stored
 * retitem lines, so they must run before those are replaced or deleted. postRentalVoucher opens
 * its own transaction, while the settling functions work in the caller's.
 */
#include "cash/rules/rentals.h"

#include "cash/rules/voucher_posting.h"
#include "core/numbering.h"
#include "core/station.h"

#include <set>

namespace nv {
namespace {

// Codes are compared trimmed, so "A1" and "A1 " count as the same goods.
void refuseRepeatedGoods(const Cursor& lines) {
    std::set<QString> seen;
    for (const Row& line : lines)
        if (!seen.insert(line.text("goodno").trimmed()).second)
            throw Refusal("W品項代號重複:" + line.text("goodno").trimmed() + ",同一品項請合併為一行");
}

std::vector<Settling> settlingsOf(const QString& rental, const Cursor& lines, Date returned) {
    std::vector<Settling> settlings;
    for (const Row& line : lines) {
        Settling settling{.key = {rental, line.text("goodno")}, .amount = line.number("returqty")};
        // storedSettlings passes an empty date, so what is taken back carries no retdate stamp.
        if (!returned.isEmpty())
            settling.stamps = {{"retdate", returned}};
        settlings.push_back(settling);
    }
    return settlings;
}

std::vector<Settling> storedSettlings(Store& store, const QString& number) {
    // The rental comes from the stored return header, so a return moved to another rental is still
    // taken back from the old one, provided that header isn't overwritten first.
    const QString rental = store.lookUp("retbor", "tradeno", number, "otradeno").text();
    return settlingsOf(rental, store.select("select * from retitem where tradeno = ? order by rid", {number}), {});
}

} // namespace

const Ledger& rentalLedger() {
    // The key fields stand in the order in which settlingsOf fills its keys: rental number, then
    // goods code.
    static const Ledger ledger{"britem", {"tradeno", "goodno"}, "tradeqty", "retqty", "closemark", "Y", "N", true};
    return ledger;
}

void completeRental(Row& rental, Cursor& lines) {
    // A line with quantity 0 stays if it has a price. Dropping comes before the check for repeats,
    // so a discarded line can't cause a refusal.
    lines.removeIf([](const Row& line) {
        return line.isBlank("goodno") || (line.number("tradeqty") == 0 && line.number("saleprice") == 0);
    });
    refuseRepeatedGoods(lines);
    for (const char* field : {"tradeno", "tradedate", "ctmno", "pretdate"})
        lines.setAll(field, rental[field]);
}

void completeReturn(Row& giving, Cursor& lines) {
    lines.removeIf([](const Row& line) { return line.isBlank("goodno") || line.number("returqty") == 0; });
    refuseRepeatedGoods(lines);
    for (const char* field : {"tradeno", "pretdate", "ctmno"})
        lines.setAll(field, giving[field]);
}

// A copy starts with nothing returned; otherwise it would carry over the returns made against the
// original.
void openCopiedRentalLine(Row& line) {
    line.set("retqty", 0).set("closemark", "").set("retdate", Date());
}

Cursor outstandingLines(Store& store, const QString& rental) {
    // A line marked 'Y' is left out even when some of its quantity is still out.
    return store.select("select goodno, tradeqty, retqty, saleprice from britem"
                        " where tradeno = ? and tradeqty > retqty and closemark <> 'Y' order by goodno, rid",
                        {rental});
}

LentGoods lentGoods(Store& store, const QString& rental, const QString& goodno) {
    const auto found =
        store.selectFirst("select tradeqty, retqty from britem where tradeno = ? and goodno = ?", {rental, goodno});
    if (!found)
        return {};
    // Lent quantity first, then what is still out: 5 lent and 2 back gives 5 and 3.
    return {found->number("tradeqty"), found->number("tradeqty") - found->number("retqty")};
}

void settleReturn(Transaction& transaction, const Row& giving, const Cursor& lines) {
    resettle(transaction, rentalLedger(), storedSettlings(transaction.store(), giving.text("tradeno")),
             settlingsOf(giving.text("otradeno"), lines, giving.date("pretdate")));
}

void unsettleReturn(Transaction& transaction, const QString& number) {
    resettle(transaction, rentalLedger(), storedSettlings(transaction.store(), number), {});
}

QString postRentalVoucher(Station& station, const QString& rental) {
    const Settings& settings = station.settings();
    if (!settings.isOn(setting::voucherSerial))
        throw Refusal("S 收支單號需為流水號才可自動轉收支單 , 請至系統參數設定修改");
    const QString item = settings.text(setting::rentalVoucherAccount).trimmed();
    if (item.isEmpty())
        throw Refusal("S 租借轉收支單的科目未設定 , 請至系統參數設定中設定");
    Store& store = station.store();
    const auto header = store.find("borrow", "tradeno", rental);
    if (!header)
        throw Refusal("W此資料不在檔內");
    // A rental posted before keeps its voucher number; a new one is taken only when cashno is
    // blank.
    QString number = header->text("cashno").trimmed();
    if (number.isEmpty())
        number = takeNumber(station, numbering::vouchers);

    // The number is spent: a lock met by the voucher is waited for, and the voucher written again under it.
    station.saving([&] {
        Transaction transaction(store);
        // Read afresh in each attempt, so the update below starts from the row as it is now, not
        // from `header`.
        Row stored = *store.find("borrow", "tradeno", rental);
        IncomeVoucher voucher(transaction, number, stored.date("tradedate"));
        for (const Row& line : store.select("select * from britem where tradeno = ? order by goodno, rid", {rental})) {
            // Every line goes under the one item from the settings, at quantity times price: 3 at
            // 50 posts 150.
            Row& posted = voucher.addLine(item, line.number("tradeqty") * line.number("saleprice"), line.text("ctmno"),
                                          line.text("desc2"));
            posted.set("goodno", line["goodno"]);
        }
        voucher.post();
        // Stored in the voucher's own transaction, so the rental gets the number only if the
        // voucher is written too.
        store.update("borrow", stored.set("cashno", number));
        transaction.commit();
    });
    return number;
}

} // namespace nv
