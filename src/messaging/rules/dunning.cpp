#include "messaging/rules/dunning.h"

#include "platform/store/sql/text.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <map>
#include <set>

namespace nv {
namespace {

/// The open lines of one item (or, in the total layout, of the member): what is still owed, and the values of the
/// first line, which has the earliest due date.
struct Group {
    QString item;
    Date due;
    Decimal owed;
};

/// What the query asks of a line `i`; `parameters` become its values.
QString linesWhere(const DunningQuery& query, Values& parameters) {
    parameters = {query.firstDue, query.lastDue, query.firstMember, query.lastMember, query.firstItem, query.lastItem};
    return "i.exdate >= ? and i.exdate <= ? and i.ctmno >= ? and i.ctmno <= ? and i.itemno >= ? and i.itemno <= ?"
           " and i.clsmark <> 1 and i.amount > i.payamo";
}

/// Each member's groups in item order, from the member's lines in due date order, which come together.
std::map<QString, std::vector<Group>, big5::Less> groupsOf(const Cursor& lines, bool byItem) {
    std::map<QString, std::vector<Group>, big5::Less> debtors;
    const Columns& columns = lines.columns();
    const int member = columns.requiredIndex("ctmno"), item = columns.requiredIndex("itemno"),
              due = columns.requiredIndex("exdate"), amount = columns.requiredIndex("amount"),
              paid = columns.requiredIndex("payamo");
    std::vector<Group>* groups = nullptr;
    QString code;
    for (const Row& line : lines) {
        if (!groups || big5::compare(line.at(member).text(), code) != 0) {
            code = line.at(member).text();
            groups = &debtors[code];
        }
        const QString itemCode = byItem ? line.at(item).text() : QString();
        auto group = std::ranges::find(*groups, itemCode, &Group::item);
        if (group == groups->end()) {
            groups->push_back({itemCode, line.at(due).date(), {}});
            group = groups->end() - 1;
        }
        group->owed += line.at(amount).number() - line.at(paid).number();
    }
    for (auto& [code, groups] : debtors)
        std::ranges::stable_sort(
            groups, [](const Group& left, const Group& right) { return big5::compare(left.item, right.item) < 0; });
    return debtors;
}

/// The name of each item met so far, or none for a code of no item. The items are few, and looked up once each.
using ItemNames = std::map<QString, std::optional<QString>, big5::Less>;

QString dateText(Date due, DateFormat format) {
    return due.isEmpty() ? QString() : due.toString(format);
}

/// The text of one member, or empty when a record that it names is missing.
QString textOf(const std::vector<Group>& groups, const ItemNames& items, const Row& member, const DunningQuery& query) {
    QString body;
    const auto amount = [&](Decimal owed) { return owed.rounded(query.decimals).toString(query.decimals); };
    if (query.layout == DunningLayout::TotalWithDueDate) {
        body = dateText(groups.front().due, query.dateFormat) + "未繳費用$" + amount(groups.front().owed);
    } else {
        if (query.layout == DunningLayout::FirstDueDateByItem)
            body = dateText(groups.front().due, query.dateFormat);
        for (const Group& group : groups) {
            const auto item = items.find(group.item);
            if (item == items.end() || !item->second)
                return {};
            const QString name = item->second->left(4).trimmed();
            if (query.layout == DunningLayout::DueDateOfEachItem)
                body += dateText(group.due, query.dateFormat) + ' ';
            body += name + '$' + amount(group.owed) + ',';
        }
    }
    QString opening = query.prefix;
    opening.replace("#ctmname#", member.text("ctmname").trimmed());
    return opening + ',' + body + query.suffix;
}

/// Looks up the items of the lines that are not known yet, in one read.
void learnItems(Store& store, const Cursor& lines, ItemNames& items) {
    std::set<QString, big5::Less> unknown;
    const int item = lines.columns().requiredIndex("itemno");
    QString last;
    for (const Row& line : lines) {
        const QString code = line.at(item).text();
        if (code == last)
            continue;
        if (!items.contains(code))
            unknown.insert(code);
        last = code;
    }
    if (unknown.empty())
        return;
    const Values codes(unknown.begin(), unknown.end());
    const Query look =
        store.lookingUp({"costi", "itemno", "itemname"}, {sql::placeholders(static_cast<int>(codes.size())), codes});
    const Cursor found = store.select(look.sql, look.parameters);
    for (const Row& item : found)
        items.emplace(item.text("itemno"), item.text("itemname")); // The first in stored order.
    for (const QString& code : unknown)
        items.emplace(code, std::nullopt);
}

/// Gives the members of a chunk their texts, from one read of their lines.
void writeTexts(Store& store, const DunningQuery& query, ItemNames& items, std::span<Row> members) {
    const bool byItem = query.layout != DunningLayout::TotalWithDueDate;
    Values parameters;
    const QString where =
        linesWhere(query, parameters) + " and i.ctmno in (" + sql::placeholders(ChunkedRows::chunkRows) + ')';
    // Always as many codes, so that every chunk is read by the same statement; a code twice is no harm.
    const auto named = std::ranges::find_if(members, [](const Row& member) { return !member.text("ctmno").isEmpty(); });
    const QString first = named == members.end() ? QString() : named->text("ctmno");
    for (int index = 0; index < ChunkedRows::chunkRows; ++index) {
        const std::size_t place = static_cast<std::size_t>(index);
        const QString code = place < members.size() ? members[place].text("ctmno") : QString();
        parameters.push_back(code.isEmpty() ? first : code);
    }
    const Cursor lines = store.select("select i.ctmno, i.itemno, i.exdate, i.amount, i.payamo from chargei i where " +
                                          where + " order by i.ctmno, i.exdate, i.rid",
                                      parameters);
    if (byItem)
        learnItems(store, lines, items);
    const auto debtors = groupsOf(lines, byItem);
    if (members.empty())
        return;
    // Worked out as the chunk is read, the text is no change of the clerk's.
    const int text = members.front().columns().requiredIndex("rem");
    const int sent = members.front().columns().requiredIndex("sendmark");
    for (Row& member : members) {
        const auto debtor = member.text("ctmno").isEmpty() ? debtors.end() : debtors.find(member.text("ctmno"));
        member.fillAt(text, debtor == debtors.end() ? QString() : textOf(debtor->second, items, member, query));
        member.fillAt(sent, 0);
    }
}

} // namespace

std::shared_ptr<ChunkedRows> dunningList(Store& store, const DunningQuery& query) {
    Values parameters;
    // Each member asks for an open line of its own, through the index of the lines by member: a list of the codes of
    // every open line would be made again for each chunk of the first pass.
    QString where = "ctmno >= ? and ctmno <= ? and exists (select 1 from chargei i where i.ctmno = ctm.ctmno and " +
                    linesWhere(query, parameters) + ')';
    parameters.insert(parameters.begin(), {query.firstMember, query.lastMember});
    if (!query.category.trimmed().isEmpty()) {
        where += " and ckindno = ?";
        parameters.push_back(query.category.trimmed());
    }
    // A code is dunned once, with its first record: picked as the rows are listed, as the rows of a code need not
    // come together in stored order.
    return std::make_shared<ChunkedRows>(
        store,
        ChunkedRows::Query{.table = "ctm",
                           .fields = {"*"},
                           .addedColumns = {"sendmark N(1)"},
                           .where = where,
                           .parameters = parameters,
                           .orderBy = store.inBig5Order("ctmno"),
                           .completes = [&store, query, items = std::make_shared<ItemNames>()](
                                            std::span<Row> members) { writeTexts(store, query, *items, members); },
                           .firstOfEach = 1});
}

} // namespace nv
