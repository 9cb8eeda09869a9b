/*
 * Each report here is one query whose rows go to a named report layout together with the variables
 * for its heading. Member and goods are left joined, so a line still prints when its customer or
 * goods code is not on file. An empty result ends in a Refusal before any report is built.
 */
#include "cash/rules/rental_reports.h"

#include "cash/rules/slips.h"
#include "core/station.h"

namespace nv {

Report rentalSlip(Station& station, const QString& tradeno, bool isReturn) {
    const QString lines = isReturn ? "retitem" : "britem";
    const QString header = isReturn ? "retbor" : "borrow";
    // Only the two table names vary, both from the fixed pairs above; rentals and returns
    // otherwise share the query. The header's rem is renamed hrem because l.* may bring columns of
    // its own.
    Cursor rows = station.store().select(
        "select l.*, c.ctmname, c.addressc, c.tel1, c.areano, c.attention, c.fax1, h.rem hrem, g.goodname, g.unit"
        " from " +
            lines + " l left join ctm c on c.ctmno = l.ctmno left join " + header +
            " h on h.tradeno = l.tradeno left join goods g on g.goodno = l.goodno where l.tradeno = ?"
            " order by l.goodno, l.rid",
        {tradeno});
    if (rows.isEmpty())
        throw Refusal("W沒有資料");
    // The heading is taken from the first line, which stands for the whole slip: completeRental
    // and completeReturn stamp the same ctmno and pretdate on every line. `rows` isn't moved into
    // the slip, since `first` still refers to it below.
    const Row& first = rows.at(0);
    Report slip{isReturn ? "rpretbor" : "rpborwfmt",
                rows,
                {{"cQtydec", station.settings().text(setting::quantityDecimals)},
                 {"cTradeno", tradeno},
                 {"dPretdate", first["pretdate"]},
                 {"cCtmno", first["ctmno"]},
                 {"cCtmname", first["ctmname"]},
                 {"cAddresss", first["addressc"]},
                 {"cTel", first["tel1"]},
                 {"cFax", first["fax1"]},
                 {"cAttention", first["attention"]}}};
    if (isReturn) {
        slip.variables["lrem"] = first["hrem"];
        // The number of the rental being returned is on the return's header, which the query
        // doesn't select.
        slip.variables["cOtradeno"] = station.store().lookUp("retbor", "tradeno", tradeno, "otradeno");
    } else {
        slip.variables["cRemark"] = first["hrem"];
        slip.variables["dTradedate"] = first["tradedate"];
    }
    fillSlipPages(slip, "goodno", "***以下空白***");
    return slip;
}

Report rentalList(Station& station, const RentalChoice& choice) {
    // The quantities decide, not closemark: 5 lent and 3 back leaves 2, which is Out; 5 back
    // leaves 0, which is Back. All adds no condition.
    const QString condition = choice.state == ReturnState::Out    ? " and b.tradeqty - b.retqty > 0"
                              : choice.state == ReturnState::Back ? " and b.tradeqty - b.retqty <= 0"
                                                                  : "";
    Cursor rows = station.store().select(
        "select b.*, c.ctmname, g.goodname from britem b left join ctm c on c.ctmno = b.ctmno"
        " left join goods g on g.goodno = b.goodno where b.goodno between ? and ? and b.ctmno between ? and ?"
        " and b.tradedate between ? and ?" +
            condition + " order by b.tradedate, b.tradeno, b.goodno",
        {choice.firstGoods, choice.lastGoods, choice.firstMember, choice.lastMember, choice.lent.first,
         choice.lent.last});
    if (rows.isEmpty())
        throw Refusal("S無資料");
    const Settings& settings = station.settings();
    // Listed in the order of ReturnState, which starts at 1, hence the subtraction: Back is 2 and
    // takes index 1.
    static const QStringList states{"未還", "已還", "全部"};
    return {"rpborday",
            std::move(rows),
            {{"lcDatatype", states[static_cast<int>(choice.state) - 1]},
             {"lcBgoodno", choice.firstGoods},
             {"lcEgoodno", choice.lastGoods},
             {"lcBctmno", choice.firstMember},
             {"lcEctmno", choice.lastMember},
             {"ldBdate", choice.lent.first},
             {"ldEdate", choice.lent.last},
             {"cQtydec", settings.text(setting::quantityDecimals)},
             {"cPridec", settings.text(setting::priceDecimals)},
             {"cAmodec", settings.text(setting::totalDecimals)}}};
}

} // namespace nv
