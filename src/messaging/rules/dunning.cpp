#include "messaging/rules/dunning.h"

#include "platform/store/store.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// The open lines of one item (or, in the total layout, of the member): what is still owed, and the values of the
/// first line, which has the earliest due date.
struct Group {
    QString item;
    Date due;
    Decimal owed;
};

struct Debtor {
    QString code;
    std::vector<Group> groups;
};

/// Members in code order, each with its groups in item order; the lines come ordered by member and due date.
std::vector<Debtor> debtorsOf(const Cursor& lines, bool byItem) {
    std::vector<Debtor> debtors;
    for (const Row& line : lines) {
        const QString code = line.text("ctmno");
        if (debtors.empty() || debtors.back().code != code)
            debtors.push_back({code, {}});
        std::vector<Group>& groups = debtors.back().groups;
        const QString item = byItem ? line.text("itemno") : QString();
        auto group = std::ranges::find(groups, item, &Group::item);
        if (group == groups.end()) {
            groups.push_back({item, line.date("exdate"), {}});
            group = groups.end() - 1;
        }
        group->owed += line.number("amount") - line.number("payamo");
    }
    for (Debtor& debtor : debtors)
        std::ranges::stable_sort(debtor.groups, [](const Group& left, const Group& right) {
            return big5::compare(left.item, right.item) < 0;
        });
    return debtors;
}

QString dateText(Date due, DateFormat format) {
    return due.isEmpty() ? QString() : due.toString(format);
}

/// The text of one member, or empty when a record that it names is missing.
QString textOf(Store& store, const Debtor& debtor, const Row& member, const DunningQuery& query) {
    QString body;
    const auto amount = [&](Decimal owed) { return owed.rounded(query.decimals).toString(query.decimals); };
    if (query.layout == DunningLayout::TotalWithDueDate) {
        body = dateText(debtor.groups.front().due, query.dateFormat) + "未繳費用$" + amount(debtor.groups.front().owed);
    } else {
        if (query.layout == DunningLayout::FirstDueDateByItem)
            body = dateText(debtor.groups.front().due, query.dateFormat);
        for (const Group& group : debtor.groups) {
            const std::optional<Row> item = store.find("costi", "itemno", group.item);
            if (!item)
                return {};
            const QString name = item->text("itemname").left(4).trimmed();
            if (query.layout == DunningLayout::DueDateOfEachItem)
                body += dateText(group.due, query.dateFormat) + ' ';
            body += name + '$' + amount(group.owed) + ',';
        }
    }
    QString opening = query.prefix;
    opening.replace("#ctmname#", member.text("ctmname").trimmed());
    return opening + ',' + body + query.suffix;
}

} // namespace

void fillDunningList(Store& store, const DunningQuery& query, Cursor& rows) {
    QString sql = "select i.ctmno, i.itemno, i.exdate, i.amount, i.payamo from chargei i"
                  " where i.exdate >= ? and i.exdate <= ? and i.ctmno >= ? and i.ctmno <= ?"
                  " and i.itemno >= ? and i.itemno <= ? and i.clsmark <> 1 and i.amount > i.payamo";
    Values parameters{query.firstDue,   query.lastDue,   query.firstMember,
                      query.lastMember, query.firstItem, query.lastItem};
    if (!query.category.trimmed().isEmpty()) {
        sql += " and exists (select 1 from ctm c where c.ctmno = i.ctmno and c.ckindno = ?)";
        parameters.push_back(query.category.trimmed());
    }
    const Cursor lines = store.select(sql + " order by i.ctmno, i.exdate, i.rid", parameters);

    rows.clear();
    for (const Debtor& debtor : debtorsOf(lines, query.layout != DunningLayout::TotalWithDueDate)) {
        const std::optional<Row> member = store.find("ctm", "ctmno", debtor.code);
        Row& row = member ? rows.append(*member) : rows.append();
        row.set("ctmno", debtor.code);
        row.set("rem", member ? textOf(store, debtor, *member, query) : QString());
        row.set("sendmark", 0);
    }
    rows.goTop();
}

} // namespace nv
