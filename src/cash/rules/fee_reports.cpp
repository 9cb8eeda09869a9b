#include "cash/rules/fee_reports.h"

#include "core/station.h"

#include <map>
#include <set>

namespace nv {
namespace {

const char* const chargeWithMember =
    "select chargei.*, ctm.ctmname, ctm.addressc, ctm.tel1, ctm.areano, ctm.attention, ctm.fax1, ctm.ckindno,"
    " (select itemname from costi where itemno = chargei.itemno) itemname"
    " from chargei left join ctm on ctm.ctmno = chargei.ctmno";

QString amountDecimals(Station& station) {
    return station.settings().text(setting::amountDecimals);
}

Cursor chargesChosen(Station& station, const ChargeChoice& choice, const QString& condition, bool byItem) {
    QString sql = QString(chargeWithMember) + " where chargei.exdate between ? and ? and chargei.ctmno between ? and ?";
    Values parameters{choice.due.first, choice.due.last, choice.firstMember, choice.lastMember};
    if (byItem) {
        sql += " and chargei.itemno between ? and ?";
        parameters.insert(parameters.end(), {choice.firstItem, choice.lastItem});
    }
    if (!condition.isEmpty())
        sql += " and " + condition;
    Cursor lines = station.store().select(sql + " order by chargei.ctmno, chargei.exdate, chargei.rid", parameters);
    if (!choice.memberKind.trimmed().isEmpty())
        lines.removeIf([&](const Row& line) { return line.text("ckindno").trimmed() != choice.memberKind.trimmed(); });
    if (lines.isEmpty())
        throw Refusal("W沒有資料");
    lines.goTop();
    return lines;
}

std::map<QString, Value> boundsOf(Station& station, const ChargeChoice& choice) {
    return {{"cAmodec", amountDecimals(station)}, {"cBctmno", choice.firstMember}, {"cEctmno", choice.lastMember},
            {"dBexdate", choice.due.first},       {"dEexdate", choice.due.last},   {"cBitemno", choice.firstItem},
            {"cEitemno", choice.lastItem},        {"cCkindno", choice.memberKind}};
}

/// The codes of a list typed or ticked as "A01,A02,". Whole codes: "12" is not in "112,".
std::optional<QSet<QString>> codesOf(const QString& list) {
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

std::vector<Report> chargeSlip(Station& station, const QString& tradeno) {
    Store& store = station.store();
    Cursor lines = store.select("select chargei.*, (select itemname from costi where itemno = chargei.itemno) itemname"
                                " from chargei where tradeno = ? order by line_no, rid",
                                {tradeno});
    const auto slip = store.find("charge", "tradeno", tradeno);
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
    std::vector<Report> reports;
    reports.push_back(std::move(report));
    return reports;
}

Report chargeNotices(Station& station, const ChargeChoice& choice, NoticeKind kind, const QString& text) {
    ChargeChoice everyKind = choice;
    everyKind.memberKind.clear();
    Report report{kind == NoticeKind::Mail       ? "rppaidadvl"
                  : kind == NoticeKind::Standard ? "rppaidadv5"
                                                 : "rpreminder",
                  chargesChosen(station, everyKind, "chargei.clsmark <> 1", true), boundsOf(station, choice)};
    report.variables.erase("cCkindno");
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
    Report report{"rpunpaid", chargesChosen(station, choice, condition, true), boundsOf(station, choice)};
    report.variables["nClsmark"] = static_cast<int>(state);
    report.variables["nPtype"] = state == LineState::Closed ? 1 : state == LineState::Open ? 2 : 3;
    return report;
}

Report chargeTotals(Station& station, const ChargeChoice& choice) {
    const Cursor lines = chargesChosen(station, choice, {}, false);
    Cursor members(std::make_shared<const Columns>(lines.columns()));
    for (const Row& line : lines) {
        if (members.isEmpty() || members.at(members.count() - 1).text("ctmno") != line.text("ctmno")) {
            members.append(line);
            continue;
        }
        Row& member = members.at(members.count() - 1);
        member.set("amount", member.number("amount") + line.number("amount"));
        member.set("payamo", member.number("payamo") + line.number("payamo"));
    }
    members.goTop();
    Report report{"rppaidt", std::move(members), boundsOf(station, choice)};
    report.variables.erase("cBitemno");
    report.variables.erase("cEitemno");
    return report;
}

Report periodReceipts(Station& station, const ReceiptsChoice& choice) {
    using Order = ReceiptsChoice::Order;
    const bool detail = choice.detail;
    const Order order = !detail && choice.order == Order::Item ? Order::Date : choice.order;
    QString sql = detail ? "select paychai.*, ctm.ctmname from paychai left join ctm on ctm.ctmno = paychai.ctmno"
                           " where paychai.datadate between ? and ? and paychai.ctmno between ? and ?"
                           " and paychai.itemno between ? and ? order by paychai.datadate, paychai.cashino, "
                           "paychai.line_no"
                         : "select paycharge.*, ctm.ctmname from paycharge left join ctm on ctm.ctmno = "
                           "paycharge.ctmno where paycharge.datadate between ? and ? and paycharge.ctmno between ? "
                           "and ? order by paycharge.datadate, paycharge.cashino";
    Values parameters{choice.paid.first, choice.paid.last, choice.firstMember, choice.lastMember};
    if (detail)
        parameters.insert(parameters.end(), {choice.firstItem.trimmed(), choice.lastItem.trimmed()});
    Cursor rows = station.store().select(sql, parameters);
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

std::optional<Days> monthPeriod(const QString& text, DateFormat format) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 6)
        return std::nullopt;
    bool isNumber = false;
    const int month = trimmed.mid(4, 2).toInt(&isNumber);
    if (!isNumber || month < 1 || month > 12)
        throw Refusal("S月份輸入錯誤");
    const Date first = typedMonth(trimmed, format);
    if (first.isEmpty())
        throw Refusal("S月份輸入錯誤");
    return monthAround(first);
}

std::optional<CollectionMonths> collectionMonths(const QString& text, DateFormat format) {
    const auto now = monthPeriod(text, format);
    if (!now)
        return std::nullopt;
    const Days previous = monthAround(now->first.addMonths(-1));
    const Days next = monthAround(now->first.addMonths(1));
    return CollectionMonths{
        *now, previous, next, text.trimmed(), monthText(previous.first, format), monthText(next.first, format)};
}

Report monthlyCollections(Station& station, const CollectionChoice& choice) {
    Store& store = station.store();
    const CollectionMonths& months = choice.months;
    const int decimals = station.settings().number(setting::totalDecimals);

    QString sql = "select ctmno, ctmname, parentno from ctm where ctmno between ? and ?";
    if (choice.withSubordinates)
        sql += " and parentno = ''";
    const Cursor listedMembers = store.select(sql + " order by ctmno", {choice.firstMember, choice.lastMember});
    if (listedMembers.isEmpty())
        throw Refusal("W無此資料");

    std::multimap<QString, Row> payments;
    store.scan("select * from paychai where datadate between ? and ? and itemno between ? and ?",
               {months.previous.first, months.now.last, choice.firstItem, choice.lastItem}, [&](const Row& line) {
                   payments.emplace(line.text("ctmno"), line);
                   return true;
               });
    std::multimap<QString, Row> dues;
    store.scan("select chargei.*, (select itemname from costi where itemno = chargei.itemno) itemname from chargei"
               " where exdate between ? and ? and itemno between ? and ?",
               {months.now.first, months.now.last, choice.firstItem, choice.lastItem}, [&](const Row& line) {
                   dues.emplace(line.text("ctmno"), line);
                   return true;
               });
    std::multimap<QString, QString> subordinates;
    if (choice.withSubordinates)
        store.scan("select ctmno, parentno from ctm where parentno <> ''", {}, [&](const Row& member) {
            subordinates.emplace(member.text("parentno"), member.text("ctmno"));
            return true;
        });

    Cursor rows =
        Cursor::of({"ctmno C(10)", "ctmname C(100)", "totamount N(14,4)", "nowamount N(14,4)", "nowunpay N(14,4)",
                    "prepay N(14,4)", "nextpay N(14,4)", "beforepay N(14,4)", "beforememo M", "costimemo M"});
    std::map<QString, std::pair<QString, int>> everyItem;
    const auto itemCounts = [](const std::map<QString, std::pair<QString, int>>& counts) {
        QStringList parts;
        for (const auto& [item, nameAndCount] : counts)
            parts << nameAndCount.first.trimmed() + '(' + QString::number(nameAndCount.second) + ')';
        return parts.join(',');
    };
    const auto keyOf = [](const Row& line) {
        return line.text("tradeno").trimmed() + '\x1f' + line.text("itemno").trimmed() + '\x1f' +
               line.date("exdate").toIso();
    };
    for (const Row& member : listedMembers) {
        QStringList group{member.text("ctmno")};
        for (auto [at, end] = subordinates.equal_range(member.text("ctmno")); at != end; ++at)
            group << at->second;

        Decimal total, now, unpaid, ahead, nextOnes, earlier;
        std::map<QString, Decimal> earlierByMonth;
        std::map<QString, std::pair<QString, int>> items;
        std::set<QString> dueKeys;
        for (const QString& code : group) {
            for (auto [at, end] = dues.equal_range(code); at != end; ++at) {
                const Row& due = at->second;
                unpaid += due.number("amount") - due.number("payamo");
                dueKeys.insert(keyOf(due));
                for (auto* counts : {&items, &everyItem}) {
                    auto& [name, count] = (*counts)[due.text("itemno")];
                    name = due.text("itemname");
                    ++count;
                }
            }
        }
        for (const QString& code : group) {
            for (auto [at, end] = payments.equal_range(code); at != end; ++at) {
                const Row& paid = at->second;
                const Decimal amount = paid.number("tpay");
                const Date day = paid.date("datadate");
                const Date due = paid.date("exdate");
                if (months.previous.contains(day)) {
                    if (months.now.contains(due))
                        ahead += amount;
                    continue;
                }
                total += amount;
                if (months.now.contains(due) && dueKeys.contains(keyOf(paid)))
                    now += amount;
                if (months.next.contains(due))
                    nextOnes += amount;
                if (due <= months.previous.last) {
                    earlier += amount;
                    earlierByMonth[QString::number(due.month())] += amount;
                }
            }
        }
        QStringList memo;
        for (const auto& [month, amount] : earlierByMonth)
            memo << amount.rounded(decimals).toString(decimals) + '(' + month + "月)";
        rows.append()
            .set("ctmno", member["ctmno"])
            .set("ctmname", member["ctmname"])
            .set("totamount", total)
            .set("nowamount", now)
            .set("nowunpay", unpaid)
            .set("prepay", ahead)
            .set("nextpay", nextOnes)
            .set("beforepay", earlier)
            .set("beforememo", memo.join(','))
            .set("costimemo", itemCounts(items));
    }
    rows.goTop();
    const Settings& settings = station.settings();
    return {"rpmcash",
            std::move(rows),
            {{"lcNowmonth", months.nowText},
             {"lcPremonth", months.previousText},
             {"lcNextMonth", months.nextText},
             {"ldBnowday", months.now.first},
             {"ldEnowday", months.now.last},
             {"ldBpreday", months.previous.first},
             {"ldEpreday", months.previous.last},
             {"ldBnextday", months.next.first},
             {"ldEnextday", months.next.last},
             {"lcBctmno", choice.firstMember},
             {"lcEctmno", choice.lastMember},
             {"lcBitemno", choice.firstItem},
             {"lcEitemno", choice.lastItem},
             {"llParent", choice.withSubordinates},
             {"cQtydec", settings.text(setting::quantityDecimals)},
             {"cPridec", settings.text(setting::priceDecimals)},
             {"cAmodec", settings.text(setting::totalDecimals)},
             {"lcTotcostimemo", itemCounts(everyItem)}}};
}

Report feeReceipts(Station& station, const QString& firstPayment, const QString& lastPayment, const QString& firstItem,
                   const QString& lastItem, const QString& ctmno) {
    // Item bounds count over their own length: a blank one excludes nothing, and A050 lies under A05.
    QString sql = "select paychai.*, ctm.ctmname, ctm.ckindno,"
                  " (select itemname from costi where itemno = paychai.itemno) itemname"
                  " from paychai left join ctm on ctm.ctmno = paychai.ctmno"
                  " where paychai.cashino between ? and ? and (? = '' or paychai.itemno >= ?)"
                  " and (? = '' or substr(paychai.itemno, 1, length(?)) <= ?)";
    const QString first = firstItem.trimmed();
    const QString last = lastItem.trimmed();
    Values parameters{firstPayment, lastPayment, first, first, last, last, last};
    if (!ctmno.trimmed().isEmpty()) {
        sql += " and paychai.ctmno = ?";
        parameters.push_back(ctmno.trimmed());
    }
    Cursor lines = station.store().select(sql + " order by paychai.ctmno, paychai.itemno, paychai.cashino, paychai.rid",
                                          parameters);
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
