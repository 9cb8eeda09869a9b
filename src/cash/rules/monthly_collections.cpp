#include "cash/rules/monthly_collections.h"

#include "core/station.h"
#include "customers/rules/where.h"

#include <map>
#include <set>

namespace nv {
namespace {

using LinesOfMembers = std::multimap<QString, Row>;
/// For each item, its name and how many of its lines fell due.
using ItemCounts = std::map<QString, std::pair<QString, int>>;

/// What one row of the report sums, over a member and those under it.
struct Collected {
    Decimal total;   ///< Paid in the month.
    Decimal now;     ///< Paid in the month against a line that falls due in it.
    Decimal unpaid;  ///< Not yet paid of what falls due in the month.
    Decimal ahead;   ///< Paid in the month before against what falls due in this one.
    Decimal next;    ///< Paid in the month against what falls due in the next.
    Decimal earlier; ///< Paid in the month against what fell due before the month before ended.
    std::map<QString, Decimal> earlierByMonth; ///< The same by the number of the month it fell due in.
    ItemCounts items;
    std::set<QString> dueKeys;
};

/// The members that have a row: with their subordinates counted, only those who are nobody's subordinate.
Cursor listedMembers(Store& store, const CollectionChoice& choice) {
    Where where;
    where.between("ctmno", choice.firstMember, choice.lastMember);
    if (choice.withSubordinates)
        where.add("parentno = ''", {});
    Cursor members = store.select("select ctmno, ctmname, parentno from ctm where " + where.sql() + " order by ctmno",
                                  where.parameters());
    if (members.isEmpty())
        throw Refusal("W無此資料");
    return members;
}

LinesOfMembers linesByMember(Store& store, const QString& select, const Where& where) {
    LinesOfMembers lines;
    store.scan(select + " where " + where.sql(), where.parameters(), [&](const Row& line) {
        lines.emplace(line.text("ctmno"), line);
        return true;
    });
    return lines;
}

/// The payment lines of the month and of the month before, of the chosen items.
LinesOfMembers paymentsOf(Store& store, const CollectionChoice& choice) {
    Where where;
    where.between("datadate", choice.months.previous.first, choice.months.now.last);
    where.between("itemno", choice.firstItem, choice.lastItem);
    return linesByMember(store, "select * from paychai", where);
}

/// The charge lines of the chosen items that fall due in the month.
LinesOfMembers duesOf(Store& store, const CollectionChoice& choice) {
    Where where;
    where.between("exdate", choice.months.now.first, choice.months.now.last);
    where.between("itemno", choice.firstItem, choice.lastItem);
    return linesByMember(
        store, "select chargei.*, (select itemname from costi where itemno = chargei.itemno) itemname from chargei",
        where);
}

/// Each member's subordinates, one generation down; none when they are not counted.
std::multimap<QString, QString> subordinatesOf(Store& store, const CollectionChoice& choice) {
    std::multimap<QString, QString> subordinates;
    if (choice.withSubordinates)
        store.scan("select ctmno, parentno from ctm where parentno <> ''", {}, [&](const Row& member) {
            subordinates.emplace(member.text("parentno"), member.text("ctmno"));
            return true;
        });
    return subordinates;
}

/// The codes whose lines count in a member's row: its own and its subordinates'.
QStringList groupOf(const Row& member, const std::multimap<QString, QString>& subordinates) {
    QStringList group{member.text("ctmno")};
    for (auto [at, end] = subordinates.equal_range(member.text("ctmno")); at != end; ++at)
        group << at->second;
    return group;
}

/// A charge line and the payment lines against it share the slip, the item and the day it falls due.
QString dueKey(const Row& line) {
    return line.text("tradeno").trimmed() + '\x1f' + line.text("itemno").trimmed() + '\x1f' +
           line.date("exdate").toIso();
}

void countItem(ItemCounts& counts, const QString& item, const QString& name, int lines) {
    auto& [itemName, count] = counts[item];
    itemName = name;
    count += lines;
}

/// As the report prints them: "月費(2),年費(1)".
QString itemCountsText(const ItemCounts& counts) {
    QStringList parts;
    for (const auto& [item, nameAndCount] : counts)
        parts << nameAndCount.first.trimmed() + '(' + QString::number(nameAndCount.second) + ')';
    return parts.join(',');
}

void takeDue(Collected& collected, const Row& due) {
    collected.unpaid += due.number("amount") - due.number("payamo");
    collected.dueKeys.insert(dueKey(due));
    countItem(collected.items, due.text("itemno"), due.text("itemname"), 1);
}

/// A payment of the month before counts only as paid ahead for this month; one of this month counts by when the
/// line it pays fell due.
void takePayment(Collected& collected, const Row& paid, const CollectionMonths& months) {
    const Decimal amount = paid.number("tpay");
    const Date due = paid.date("exdate");
    if (months.previous.contains(paid.date("datadate"))) {
        if (months.now.contains(due))
            collected.ahead += amount;
        return;
    }
    collected.total += amount;
    if (months.now.contains(due) && collected.dueKeys.contains(dueKey(paid)))
        collected.now += amount;
    if (months.next.contains(due))
        collected.next += amount;
    if (due <= months.previous.last) {
        collected.earlier += amount;
        collected.earlierByMonth[QString::number(due.month())] += amount;
    }
}

/// The dues of the whole group are taken before its payments, which are matched against them.
Collected collectedFor(const QStringList& group, const LinesOfMembers& dues, const LinesOfMembers& payments,
                       const CollectionMonths& months) {
    Collected collected;
    for (const QString& code : group)
        for (auto [at, end] = dues.equal_range(code); at != end; ++at)
            takeDue(collected, at->second);
    for (const QString& code : group)
        for (auto [at, end] = payments.equal_range(code); at != end; ++at)
            takePayment(collected, at->second, months);
    return collected;
}

/// As the report prints it: "100(11月),1500(3月)".
QString earlierMemo(const Collected& collected, int decimals) {
    QStringList memo;
    for (const auto& [month, amount] : collected.earlierByMonth)
        memo << amount.rounded(decimals).toString(decimals) + '(' + month + "月)";
    return memo.join(',');
}

Cursor collectionRows() {
    return Cursor::of({"ctmno C(10)", "ctmname C(100)", "totamount N(14,4)", "nowamount N(14,4)", "nowunpay N(14,4)",
                       "prepay N(14,4)", "nextpay N(14,4)", "beforepay N(14,4)", "beforememo M", "costimemo M"});
}

void appendRow(Cursor& rows, const Row& member, const Collected& collected, int decimals) {
    rows.append()
        .set("ctmno", member["ctmno"])
        .set("ctmname", member["ctmname"])
        .set("totamount", collected.total)
        .set("nowamount", collected.now)
        .set("nowunpay", collected.unpaid)
        .set("prepay", collected.ahead)
        .set("nextpay", collected.next)
        .set("beforepay", collected.earlier)
        .set("beforememo", earlierMemo(collected, decimals))
        .set("costimemo", itemCountsText(collected.items));
}

std::map<QString, Value> variablesOf(const Settings& settings, const CollectionChoice& choice,
                                     const ItemCounts& everyItem) {
    const CollectionMonths& months = choice.months;
    return {{"lcNowmonth", months.nowText},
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
            {"lcTotcostimemo", itemCountsText(everyItem)}};
}

} // namespace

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
    const Cursor members = listedMembers(store, choice);
    const LinesOfMembers payments = paymentsOf(store, choice);
    const LinesOfMembers dues = duesOf(store, choice);
    const auto subordinates = subordinatesOf(store, choice);
    const int decimals = station.settings().number(setting::totalDecimals);

    Cursor rows = collectionRows();
    ItemCounts everyItem;
    for (const Row& member : members) {
        const Collected collected = collectedFor(groupOf(member, subordinates), dues, payments, choice.months);
        appendRow(rows, member, collected, decimals);
        for (const auto& [item, nameAndCount] : collected.items)
            countItem(everyItem, item, nameAndCount.first, nameAndCount.second);
    }
    rows.goTop();
    return {"rpmcash", std::move(rows), variablesOf(station.settings(), choice, everyItem)};
}

} // namespace nv
