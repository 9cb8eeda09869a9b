/*
 * Builds two reports on quotations: a single quotation as a paper, and the list of lines quoted in
 * a period. Both read qitem, add a lineamount column to the cursor and fill it through lineAmount
 * under the office's QuotationRules, so that printed amounts are rounded like those that
 * totalQuotation adds up. The paper carries the quotation and its customer in variables, the list
 * carries them on each row.
 */
#include "contacts/rules/quotation_papers.h"

#include "contacts/rules/nothing_to_print.h"
#include "contacts/rules/quotations.h"
#include "core/station.h"
#include "customers/rules/where.h"

namespace nv {
Report quotationPaper(Station& station, const QString& quotno, bool withPhotos) {
    Store& store = station.store();
    const std::optional<Row> quotation = store.find("quot", "quotno", quotno);
    if (!quotation)
        throw Refusal(station.text("W此資料不在檔內", "WNo such quotation"));
    // The LEFT JOIN keeps a line whose goods are not on file; its name, spec and photo are then
    // empty texts.
    Cursor lines =
        store.select("SELECT qitem.*, ifnull(goods.goodname, '') AS goodname, ifnull(goods.spec, '') AS spec,"
                     " ifnull(goods.photopath, '') AS photopath"
                     " FROM qitem LEFT JOIN goods ON goods.goodno = qitem.goodno"
                     " WHERE qitem.quotno = ? ORDER BY qitem.line_no, qitem.rid",
                     {quotno});
    const QuotationRules rules = QuotationRules::of(station.settings());
    lines.addColumn("lineamount N(14,4)");
    for (Row& line : lines) {
        line.set("lineamount", lineAmount(line, rules));
        // A blank path stays blank, so that a line without a photo does not get a path made from
        // nothing.
        if (!line.isBlank("photopath"))
            line.set("photopath", station.path(line.text("photopath")));
    }
    const std::optional<Row> customer = store.find("ctm", "ctmno", quotation->text("ctmno"));
    // A quotation whose customer is not on file still prints: `of` then gives an empty Value for
    // each customer variable.
    const auto of = [&](const char* field) { return customer ? (*customer)[field] : Value(); };
    // The 1 and 2 tested below are TaxKind::Triplicate and TaxKind::Duplicate as stored in
    // taxmark.
    const int kind = quotation->integer("taxmark");
    // The lines are moved into the paper, so every change to them has to come before this;
    // afterwards they are reached through `paper.rows`.
    Report paper{withPhotos ? "rpquotf" : "rpquot", std::move(lines)};
    paper.variables = {{"lcQuotno", quotation->text("quotno")},
                       {"ldDatadate", (*quotation)["datadate"]},
                       {"lcCtmno", quotation->text("ctmno")},
                       {"lcCtmname", of("ctmname")},
                       {"lcAttention", of("attention")},
                       {"lcTel", of("tel1")},
                       {"lcFax", of("fax1")},
                       {"lcAddress", of("addressc")},
                       {"lcVaidity", (*quotation)["vaidity"]},
                       {"lcPayment", (*quotation)["payment"]},
                       {"lcCurtype", (*quotation)["curtype"]},
                       {"lcTaxkind", kind == 1   ? "三聯"
                                     : kind == 2 ? "二聯"
                                                 : "零稅"},
                       {"lnAmount", (*quotation)["amount"]},
                       {"lnTax", (*quotation)["tax"]},
                       {"lnTamount", (*quotation)["tamount"]},
                       {"lcRem", (*quotation)["rem"]}};
    return paper;
}

Report quotedLines(Station& station, const QuotedLinesCriteria& criteria) {
    // Tax and tamount belong to the whole quotation and repeat on each of its lines: a quotation
    // of 1050 with three lines shows 1050 three times, so adding them up over the rows would count
    // it three times.
    QString sql = "SELECT qitem.quotno, qitem.datadate, qitem.ctmno, qitem.goodno, qitem.line_no, qitem.tradeqty,"
                  " qitem.unit, qitem.saleprice, qitem.cost,"
                  " ifnull((SELECT goodname FROM goods WHERE goods.goodno = qitem.goodno), '') AS goodname,"
                  " ifnull((SELECT ctmname FROM ctm WHERE ctm.ctmno = qitem.ctmno), '') AS ctmname,"
                  " quot.tax, quot.tamount"
                  " FROM qitem LEFT JOIN quot ON quot.quotno = qitem.quotno"
                  " WHERE ";
    Where where;
    where.between("qitem.datadate", criteria.from, criteria.to)
        .within("qitem.goodno", criteria.firstGoods.trimmed(), criteria.lastGoods.trimmed())
        .within("qitem.ctmno", criteria.firstCustomer.trimmed(), criteria.lastCustomer.trimmed());
    sql += where.sql() + " ORDER BY qitem.datadate, qitem.quotno, qitem.line_no";
    // An empty period is refused here, before the amounts are worked out.
    Report report = refusedWhenEmpty(station, {"rpdayqc",
                                               station.store().select(sql, where.parameters()),
                                               {{"dBdate", criteria.from}, {"dEdate", criteria.to}}});
    const QuotationRules rules = QuotationRules::of(station.settings());
    report.rows.addColumn("lineamount N(14,4)");
    for (Row& line : report.rows)
        line.set("lineamount", lineAmount(line, rules));
    return report;
}

} // namespace nv
