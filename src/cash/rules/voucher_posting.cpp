/*
 * Collects the lines of an income voucher in memory; `post` then replaces what is stored under its
 * number, so all lines must be added before it.
 */
#include "cash/rules/voucher_posting.h"

namespace nv {

IncomeVoucher::IncomeVoucher(Transaction& transaction, QString number, Date date)
    : store_(transaction.store()), number_(std::move(number)), date_(date),
      lines_(store_.catalogue().table("cashi").columns) {}

Row& IncomeVoucher::addLine(const QString& itemno, Decimal income, const QString& ctmno, const QString& rem) {
    // Summed before rounding: two incomes of 1.004 give lines of 1.00 each but a total of 2.01.
    income_ += income;
    Row& line = lines_.append();
    // The count already includes this line, so numbering starts at 1.
    line.set("tradeno", number_).set("datadate", date_).set("line_no", lines_.count());
    return line.set("itemno", itemno).set("tpricea", income.rounded(2)).set("ctmno", ctmno).set("rem", rem);
}

void IncomeVoucher::post(Decimal total) {
    store_.execute("delete from cash where tradeno = ?", {number_});
    store_.execute("delete from cashi where tradeno = ?", {number_});
    store_.insert("cash", store_.newRow("cash").set("tradeno", number_).set("datadate", date_).set("tpricea", total));
    for (Row& line : lines_)
        store_.insert("cashi", line);
}

} // namespace nv
