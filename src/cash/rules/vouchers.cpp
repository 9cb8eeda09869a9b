/*
 * Cleans and totals a voucher's lines before it is stored, and lists the stored vouchers by date.
 */
#include "cash/rules/vouchers.h"

namespace nv {

void totalVoucher(Row& voucher, const Cursor& lines) {
    voucher.set("tpricea", lines.sum("tpricea")).set("tpriceb", lines.sum("tpriceb"));
}

void completeVoucher(Row& voucher, Cursor& lines) {
    // Either blank is enough to drop a line, so this must run before the totals are taken.
    lines.removeIf([](const Row& line) { return line.isBlank("line_no") || line.isBlank("itemno"); });
    lines.setAll("datadate", voucher["datadate"]);
    totalVoucher(voucher, lines);
}

Cursor vouchersDated(Store& store, Date from, Date to) {
    // `between` includes both `from` and `to`.
    return store.select("select cash.tradeno, cash.datadate, rem, amount, cashdate, paybank, checkno"
                        " from cash left join cashi using (tradeno)"
                        " where cash.datadate between ? and ? order by cash.tradeno, line_no",
                        {from, to});
}

} // namespace nv
