/*
 * Builds the printed papers of a voucher from its stored `cashi` lines. `voucherSlip` puts all the
 * lines into one report with their sums and pads it to whole pages, while `voucherReceipts` calls
 * `receiptFor` once for each line that it keeps. Both read the lines by number and then by `rid`,
 * and both throw Refusal when there is nothing to print.
 */
#include "cash/rules/voucher_papers.h"

#include "cash/rules/slips.h"
#include "core/conversions/number_pictures.h"
#include "core/conversions/numerals.h"
#include "core/station.h"

namespace nv {
namespace {

/// `lcYear`, `lcMonth` and `lcDay`, or with the prefix "lcD" those of the cheque.
void addDateParts(Report& receipt, const QString& prefix, Date date, DateFormat format) {
    // Pads with zeros on the left: month 3 gives "03".
    const auto digits = [](int number, int count) { return QString("%1").arg(number, count, 10, QChar('0')); };
    receipt.variables[prefix + "Year"] = digits(date.yearIn(format), 4);
    receipt.variables[prefix + "Month"] = digits(date.month(), 2);
    receipt.variables[prefix + "Day"] = digits(date.day(), 2);
}

// For "Qty" with 2 decimals this sets `cQtydec` to "2" and `cQtypic` to the picture that `getimk`
// makes for that width.
void addDecimals(Report& receipt, const QString& name, int width, int decimals) {
    receipt.variables['c' + name + "dec"] = QString::number(decimals);
    receipt.variables['c' + name + "pic"] = getimk(width, decimals);
}

// The receipt is about `line`, whose values go into the variables, but its rows are all of
// `lines`. `lcTpr` is made from `tpriceb`, or from `tpricea` when `tpriceb` is blank.
Report receiptFor(Station& station, const Cursor& lines, const Row& line) {
    Report receipt{"rpchksign",
                   lines,
                   {{"lcPtype", "rpchksign"},
                    {"lcTradeno", line["tradeno"]},
                    {"lcCtmno", line["ctmno"]},
                    {"lcCtmname", station.store().lookUp("ctm", "ctmno", line["ctmno"], "ctmname")},
                    {"lcCheckno", line["checkno"]},
                    {"lcRem", line["rem"]},
                    {"lnTpricea", line["tpricea"]},
                    {"lnTpriceb", line["tpriceb"]},
                    {"lnAmount", line["amount"]},
                    {"ldDatadate", line["datadate"]},
                    {"ldCashdate", line["cashdate"]},
                    {"lcCamo", capprice(line.number("amount"))},
                    {"lcTpr", capprice(line.number(line.isBlank("tpriceb") ? "tpricea" : "tpriceb"))}}};
    addDateParts(receipt, "lc", line.date("datadate"), station.dateFormat());
    addDateParts(receipt, "lcD", line.date("cashdate"), station.dateFormat());
    const Settings& settings = station.settings();
    addDecimals(receipt, "Qty", 13, settings.number(setting::receiptQuantityDecimals));
    addDecimals(receipt, "Pri", 14, settings.number(setting::receiptPriceDecimals));
    addDecimals(receipt, "Amo", 14, settings.number(setting::amountDecimals));
    return receipt;
}

} // namespace

Report voucherSlip(Station& station, const QString& tradeno) {
    Store& store = station.store();
    // The item's name comes from a subquery, so a line whose item is not in `costi` still prints,
    // without a name.
    Report slip{"rpcashfmt", store.select("select *, (select itemname from costi where itemno = cashi.itemno) itemname"
                                          " from cashi where tradeno = ? order by line_no, rid",
                                          {tradeno})};
    if (slip.rows.isEmpty())
        throw Refusal("W無此資料");
    slip.variables = {{"lcPtype", slip.layout},
                      {"lcTradeno", tradeno},
                      {"ldDatadate", store.lookUp("cash", "tradeno", tradeno, "datadate")},
                      {"cAmodec", station.settings().text(setting::amountDecimals)},
                      {"nTpricea", slip.rows.sum("tpricea")},
                      {"nTpriceb", slip.rows.sum("tpriceb")}};
    // This must come after the assignment above, which replaces all the variables and would drop
    // the two counts set here.
    fillSlipPages(slip, "rem");
    return slip;
}

std::vector<Report> voucherReceipts(Station& station, const QString& tradeno, const QString& ctmno) {
    Cursor lines = station.store().select("select * from cashi where tradeno = ? order by line_no, rid", {tradeno});
    // A blank code keeps every line. Both codes are trimmed, so padding in either does not prevent
    // a match.
    if (!ctmno.trimmed().isEmpty())
        lines.removeIf([&](const Row& line) { return line.text("ctmno").trimmed() != ctmno.trimmed(); });
    // Tested after the filter, so a customer without lines in an existing voucher is refused too.
    if (lines.isEmpty())
        throw Refusal("W無此資料");
    std::vector<Report> receipts;
    for (const Row& line : lines)
        receipts.push_back(receiptFor(station, lines, line));
    return receipts;
}

} // namespace nv
