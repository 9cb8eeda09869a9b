/*
 * Builds the reports of member fees from stored charges and payments. The charge lists share one
 * path: chosenLines makes the conditions, lineFields picks the columns, and chargesChosen puts
 * them into a ChunkedRows that the report streams, while boundsOf supplies the choice as layout
 * variables. Slips and receipts are read whole into a Cursor instead, and period receipts are then
 * narrowed in memory by the ticked codes. The list and receipt builders throw Refusal on an empty
 * result; chargeSlip gives no report.
 */
#include "cash/rules/fee_reports.h"

#include "core/station.h"
#include "customers/rules/where.h"
#include "platform/store/chunked_rows.h"

#include <map>

namespace nv {
namespace {

QString amountDecimals(Station& station) {
    return station.settings().text(setting::amountDecimals);
}

/// The choice's conditions on the lines that `table` names.
Where chosenLines(const ChargeChoice& choice, const QString& table, bool byItem) {
    Where where;
    where.between(table + ".exdate", choice.due.first, choice.due.last);
    where.between(table + ".ctmno", choice.firstMember, choice.lastMember);
    // chargeTotals passes false, so its sums take in all items, whatever item bounds the choice
    // holds.
    if (byItem)
        where.between(table + ".itemno", choice.firstItem, choice.lastItem);
    return where;
}

// One list serves three uses: the names offered by chargeFieldNames, the columns added by
// lineFields, and the test in chargesChosen for whether the customer join is needed. A name added
// here has to be one that joinedCustomerField can handle.
const QStringList customerFields{"ctmname", "addressc", "tel1", "areano", "attention", "fax1", "ckindno"};

/// What a chunk reads of each line: the fields of chargeFieldNames() that are printed, and those of `needed`.
QStringList lineFields(Store& store, const QStringList& printed, const QStringList& needed) {
    // A "*" makes `wanted` true for every name, so the item name and the customer fields are read
    // besides the table's own. Otherwise a field is read when it is printed or needed, whatever
    // its case.
    const bool every = printed.contains("*");
    const auto wanted = [&](const QString& field) {
        return every || printed.contains(field, Qt::CaseInsensitive) || needed.contains(field, Qt::CaseInsensitive);
    };
    // The line's own fields are named by their table, as its member's record has fields of the same names.
    QStringList fields;
    if (every)
        fields << "*";
    else
        for (const Field& field : *store.catalogue().table("chargei").columns)
            if (wanted(field.name))
                fields << "chargei." + field.name;
    // Gives a single name even if an item code is stored twice, that of the lowest rid, and empty
    // text rather than null for an item not in costi.
    if (wanted("itemname"))
        fields << "coalesce((select itemname from costi where costi.itemno = chargei.itemno order by costi.rid "
                  "limit 1), '') as itemname";
    for (const QString& field : customerFields)
        if (wanted(field))
            fields << joinedCustomerField(field);
    return fields;
}

/// The lines chosen, by member and due date, each with those of its member's name, address, numbers and kind and
/// its item's name that are printed, read a chunk at a time as they are printed. With `summed` only each member's
/// first line is listed, holding those fields summed over the member's lines.
std::shared_ptr<ChunkedRows> chargesChosen(Station& station, const ChargeChoice& choice, const QString& condition,
                                           bool byItem, const QStringList& summed = {}) {
    Where where = chosenLines(choice, "chargei", byItem);
    if (!condition.isEmpty())
        where.add(condition, {});
    // The summed fields are passed as needed ones, since they must be read even when they are not
    // printed.
    const QStringList fields = lineFields(station.store(), choice.printed, summed);
    // Looks for the same text that lineFields added, so the join is asked for only when a customer
    // field is among the columns.
    const bool joinsMember = std::ranges::any_of(
        customerFields, [&](const QString& field) { return fields.contains(joinedCustomerField(field)); });
    // A trimmed copy, captured by value below, because `keeps` can be called while later chunks
    // are read, after this function has returned.
    const QString kind = choice.memberKind.trimmed();
    auto lines = std::make_shared<ChunkedRows>(
        station.store(),
        ChunkedRows::Query{
            .table = "chargei",
            .fields = fields,
            .joined = joinsMember ? customerJoin("chargei") : QString(),
            .where = where.sql(),
            .parameters = where.parameters(),
            .orderBy = "chargei.ctmno, chargei.exdate",
            .tested = kind.isEmpty() ? QStringList() : QStringList(customerField("chargei", "ckindno")),
            .keeps = [kind](const Row& line) { return kind.isEmpty() || line.text("ckindno").trimmed() == kind; },
            .firstOfEach = summed.isEmpty() ? 0 : 1,
            .summed = summed});
    // Asked before the report is handed over, so that an empty choice is refused rather than
    // printed blank.
    if (lines->isEmpty())
        throw Refusal("W沒有資料");
    return lines;
}

// Gives all the bounds of the choice; a caller erases those that it does not apply, so that the
// layout is not told of a limit that had no effect.
std::map<QString, Value> boundsOf(Station& station, const ChargeChoice& choice) {
    return {{"cAmodec", amountDecimals(station)}, {"cBctmno", choice.firstMember}, {"cEctmno", choice.lastMember},
            {"dBexdate", choice.due.first},       {"dEexdate", choice.due.last},   {"cBitemno", choice.firstItem},
            {"cEitemno", choice.lastItem},        {"cCkindno", choice.memberKind}};
}

Cursor codesToTick(Store& store, const QString& table, const QString& keyField, const QString& first,
                   const QString& last) {
    // `table` and `keyField` go into the SQL as they stand, so pass only names fixed in the code;
    // the bounds travel as parameters.
    Where where;
    where.between(keyField, first.trimmed(), last.trimmed());
    Cursor rows =
        store.select("select * from " + table + " where " + where.sql() + " order by " + keyField, where.parameters());
    rows.addColumn("selmark N(1)");
    return rows;
}

/// The codes of a list typed or ticked as "A01,A02,". Whole codes: "12" is not in "112,".
std::optional<QSet<QString>> codesOf(const QString& list) {
    // No list and an empty list differ: blank text gives nullopt, which lets every code through,
    // while "," gives an empty set, which lets none through.
    if (list.trimmed().isEmpty())
        return std::nullopt;
    QSet<QString> codes;
    for (const QString& code : list.split(','))
        if (!code.trimmed().isEmpty())
            codes.insert(code.trimmed());
    return codes;
}

/// Whether the code is in the list; no list holds every code.
bool listed(const std::optional<QSet<QString>>& codes, const QString& code) {
    return !codes || codes->contains(code.trimmed());
}

} // namespace

QStringList chargeFieldNames(Store& store) {
    QStringList names;
    for (const Field& field : *store.catalogue().table("chargei").columns)
        names << field.name;
    return names << "itemname" << customerFields;
}

std::vector<Report> chargeSlip(Station& station, const QString& tradeno) {
    Store& store = station.store();
    Cursor lines = store.select("select chargei.*, (select itemname from costi where itemno = chargei.itemno) itemname"
                                " from chargei where tradeno = ? order by line_no, rid",
                                {tradeno});
    const auto slip = store.find("charge", "tradeno", tradeno);
    // Both parts are needed: a slip without lines, or lines without a slip record, print nothing.
    if (lines.isEmpty() || !slip)
        return {};
    const QString member = slip->text("ctmno");
    Report report{"rpcharge",
                  std::move(lines),
                  {{"cTradeno", tradeno},
                   {"dDatadate", slip->date("datadate")},
                   {"cCtmno", member},
                   {"cScore", slip->text("score")},
                   {"nTamount", slip->number("tamount")},
                   {"cCtmname", store.lookUp("ctm", "ctmno", member, "ctmname")},
                   {"cTel", store.lookUp("ctm", "ctmno", member, "tel1")},
                   {"cAddress", store.lookUp("ctm", "ctmno", member, "addressc")},
                   {"cAmodec", amountDecimals(station)}}};
    // push_back moves the report in, where a braced list would copy it.
    std::vector<Report> reports;
    reports.push_back(std::move(report));
    return reports;
}

Report chargeNotices(Station& station, const ChargeChoice& choice, NoticeKind kind, const QString& text) {
    // Notices are not narrowed by member kind: this copy with a blank kind picks the lines, and
    // cCkindno is taken out of the variables below to match.
    ChargeChoice everyKind = choice;
    everyKind.memberKind.clear();
    Report report{.layout = kind == NoticeKind::Mail       ? "rppaidadvl"
                            : kind == NoticeKind::Standard ? "rppaidadv5"
                                                           : "rpreminder",
                  .variables = boundsOf(station, choice),
                  .streamed = chargesChosen(station, everyKind, "chargei.clsmark <> 1", true)};
    report.variables.erase("cCkindno");
    // The reminder gets the text and no nPtype; the other two get nPtype, 1 for Mail and 2 for
    // Standard, and their text is ignored.
    if (kind == NoticeKind::Reminder)
        report.variables["cAdvdata"] = text.trimmed();
    else
        report.variables["nPtype"] = kind == NoticeKind::Mail ? 1 : 2;
    return report;
}

Report chargeLines(Station& station, const ChargeChoice& choice, LineState state) {
    const QString condition = state == LineState::Closed ? "chargei.clsmark = 1"
                              : state == LineState::Open ? "chargei.clsmark = 0"
                                                         : QString();
    Report report{.layout = "rpunpaid",
                  .variables = boundsOf(station, choice),
                  .streamed = chargesChosen(station, choice, condition, true)};
    // The layout gets the state under two numberings: Open is 0 in nClsmark but 2 in nPtype, while
    // Closed is 1 and All is 3 in both.
    report.variables["nClsmark"] = static_cast<int>(state);
    report.variables["nPtype"] = state == LineState::Closed ? 1 : state == LineState::Open ? 2 : 3;
    return report;
}

Report chargeTotals(Station& station, const ChargeChoice& choice) {
    // A member's row is the first of its lines by due date, holding what all of its lines in the period were charged
    // and paid: summed as the lines are listed, exactly, with no other read of them.
    Report report{.layout = "rppaidt",
                  .variables = boundsOf(station, choice),
                  .streamed = chargesChosen(station, choice, {}, false, {"amount", "payamo"})};
    report.variables.erase("cBitemno");
    report.variables.erase("cEitemno");
    return report;
}

Cursor membersToTick(Store& store, const QString& first, const QString& last) {
    return codesToTick(store, "ctm", "ctmno", first, last);
}

Cursor itemsToTick(Store& store, const QString& first, const QString& last) {
    return codesToTick(store, "costi", "itemno", first, last);
}

Report periodReceipts(Station& station, const ReceiptsChoice& choice) {
    using Order = ReceiptsChoice::Order;
    const bool detail = choice.detail;
    // Item order belongs to detail lines; payments asked for in that order fall back to date
    // order.
    const Order order = !detail && choice.order == Order::Item ? Order::Date : choice.order;
    const QString table = detail ? "paychai" : "paycharge";
    Where where;
    where.between(table + ".datadate", choice.paid.first, choice.paid.last);
    where.between(table + ".ctmno", choice.firstMember, choice.lastMember);
    if (detail)
        where.between("paychai.itemno", choice.firstItem.trimmed(), choice.lastItem.trimmed());
    // This order stands when Order::Date applies; the other orders sort the rows again further
    // down.
    const QString stored =
        detail ? "paychai.datadate, paychai.cashino, paychai.line_no" : "paycharge.datadate, paycharge.cashino";
    // The left join keeps payments whose member is not in ctm. The conditions are joined on after
    // arg(), so they are not searched for place markers.
    Cursor rows = station.store().select(
        QString("select %1.*, ctm.ctmname from %1 left join ctm on ctm.ctmno = %1.ctmno").arg(table) + " where " +
            where.sql() + " order by " + stored,
        where.parameters());
    // The ranges have already limited the read, and the lists narrow it further: with members A01
    // to A99 and the list "A01,B02," only A01 is left.
    const auto members = codesOf(choice.members);
    const auto items = codesOf(choice.items);
    rows.removeIf([&](const Row& row) {
        return !listed(members, row.text("ctmno")) || (detail && !listed(items, row.text("itemno")));
    });
    if (rows.isEmpty())
        throw Refusal("W資料不在檔內!");
    if (order == Order::Member)
        rows.sortBy({"ctmname"});
    else if (order == Order::Number)
        rows.sortBy({"cashino"});
    else if (order == Order::Item)
        rows.sortBy({"itemno", "datadate"});
    rows.goTop();
    return {detail ? "rppayi" : "rppay",
            std::move(rows),
            {{"cAmodec", amountDecimals(station)},
             {"dBdate", choice.paid.first},
             {"dEdate", choice.paid.last},
             {"cBctmno", choice.firstMember},
             {"cEctmno", choice.lastMember}}};
}

Report feeReceipts(Station& station, const QString& firstPayment, const QString& lastPayment, const QString& firstItem,
                   const QString& lastItem, const QString& ctmno) {
    // The two item bounds are tested differently. With A03 to A05, A050 is cut to A05 and stays,
    // while A06 goes; `last` is passed twice, once for the length and once for the comparison.
    Where where;
    where.between("paychai.cashino", firstPayment, lastPayment).within("paychai.itemno", firstItem.trimmed(), {});
    // The last item counts over its own length: A050 lies under A05.
    if (const QString last = lastItem.trimmed(); !last.isEmpty())
        where.add("substr(paychai.itemno, 1, length(?)) <= ?", {last, last});
    where.equals("paychai.ctmno", ctmno);
    Cursor lines = station.store().select("select paychai.*, ctm.ctmname, ctm.ckindno,"
                                          " (select itemname from costi where itemno = paychai.itemno) itemname"
                                          " from paychai left join ctm on ctm.ctmno = paychai.ctmno where " +
                                              where.sql() +
                                              " order by paychai.ctmno, paychai.itemno, paychai.cashino, paychai.rid",
                                          where.parameters());
    if (lines.isEmpty())
        throw Refusal("W沒有資料");
    return {"rpreceipt",
            std::move(lines),
            {{"cBcashino", firstPayment},
             {"cEcashino", lastPayment},
             {"cBitemno", firstItem},
             {"cEitemno", lastItem},
             {"cCtmno", ctmno},
             {"cAmodec", amountDecimals(station)}}};
}

} // namespace nv
