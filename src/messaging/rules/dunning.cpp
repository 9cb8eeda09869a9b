#include "messaging/rules/dunning.h"

#include "platform/store/sql/text.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <map>
#include <set>

namespace nv {
namespace {

/// The open lines of one item (or, in the total layout, of the member): what is still owed, and the earliest due
/// date among them.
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

/// The name of each item met so far as a text writes it (its first 4 characters, trimmed), or none for a code of no
/// item. The items are few, and looked up once each.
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
            const QString& name = *item->second;
            if (query.layout == DunningLayout::DueDateOfEachItem)
                body += dateText(group.due, query.dateFormat) + ' ';
            body += name + '$' + amount(group.owed) + ',';
        }
    }
    QString opening = query.prefix;
    opening.replace("#ctmname#", member.text("ctmname").trimmed());
    return opening + ',' + body + query.suffix;
}

/// Looks up, in one read, the items that are not known yet.
void learnItems(Store& store, const std::set<QString, big5::Less>& codes, ItemNames& items) {
    std::vector<Value> unknown;
    for (const QString& code : codes)
        if (!items.contains(code))
            unknown.emplace_back(code);
    if (unknown.empty())
        return;
    const Query look = store.lookingUp({"costi", "itemno", "itemname"},
                                       {sql::placeholders(static_cast<int>(unknown.size())), unknown});
    const Cursor found = store.select(look.sql, look.parameters);
    for (const Row& item : found)
        items.emplace(item.text("itemno"), item.text("itemname").left(4).trimmed()); // The first in stored order.
    for (const Value& code : unknown)
        items.emplace(code.text(), std::nullopt);
}

/// The lines of the members of a chunk, in code order, by the members' codes: each code a seek of the index on the
/// lines' code. A range of the chunk's codes would read every line on a server, which keeps that index in its own
/// order and not in Big5 order. A member's lines come in no set order among themselves: a group takes the earliest
/// due date of its lines, so that the store need not sort each member's lines by date.
void readLines(Store& store, const DunningQuery& query, std::span<const QString> codes,
               const std::function<void(const Row&)>& take) {
    Values parameters;
    const QString where =
        linesWhere(query, parameters) + " and i.ctmno in (" + sql::placeholders(ChunkedRows::chunkRows) + ')';
    // Always as many codes, so that every chunk is read by the same statement; a code twice is no harm.
    for (std::size_t place = 0; place < static_cast<std::size_t>(ChunkedRows::chunkRows); ++place)
        parameters.emplace_back(codes[std::min(place, codes.size() - 1)]);
    // Handed over as read: on a server a scan measured quicker than a read whole, for one more round trip a chunk.
    store.scan("select i.ctmno, i.itemno, i.exdate, i.amount, i.payamo from chargei i where " + where +
                   " order by i.ctmno",
               parameters, [&](const Row& line) {
                   take(line);
                   return true;
               });
}

/// Gives the members of a chunk their texts, from one read of their lines.
void writeTexts(Store& store, const DunningQuery& query, ItemNames& items, std::span<Row> members) {
    if (members.empty())
        return;
    const bool byItem = query.layout != DunningLayout::TotalWithDueDate;
    const int code = members.front().columns().requiredIndex("ctmno");
    // The members by code: the list's order, unless another station has changed a code meanwhile. A member
    // deleted meanwhile has no code and no lines.
    std::vector<std::pair<QString, std::size_t>> byCode;
    for (std::size_t place = 0; place < members.size(); ++place)
        if (QString text = members[place].at(code).text(); !text.isEmpty())
            byCode.emplace_back(std::move(text), place);
    std::ranges::stable_sort(
        byCode, [](const auto& left, const auto& right) { return big5::compare(left.first, right.first) < 0; });
    // Each code's groups, kept with the first member of that code.
    std::vector<std::vector<Group>> groups(byCode.size());
    std::set<QString, big5::Less> itemCodes;
    if (!byCode.empty()) {
        std::vector<QString> codes;
        codes.reserve(byCode.size());
        for (const auto& [text, place] : byCode)
            codes.push_back(text);
        // The lines come in code order, as the members now stand: each is the current code's, or a later one's.
        std::size_t current = 0;
        QString lastCode;
        bool begun = false, ofMember = false;
        readLines(store, query, codes, [&](const Row& line) {
            const QString lineCode = line.at(0).text();
            if (!begun || lineCode != lastCode) {
                begun = true;
                lastCode = lineCode;
                while (current < codes.size() && big5::compare(codes[current], lineCode) < 0)
                    ++current;
                ofMember = current < codes.size() && big5::compare(codes[current], lineCode) == 0;
            }
            if (!ofMember)
                return;
            std::vector<Group>& owing = groups[current];
            const QString item = byItem ? line.at(1).text() : QString();
            const Date due = line.at(2).date();
            auto group = std::ranges::find(owing, item, &Group::item);
            if (group == owing.end()) {
                if (byItem)
                    itemCodes.insert(item);
                owing.push_back({item, due, {}});
                group = owing.end() - 1;
            } else if (due < group->due) {
                group->due = due;
            }
            group->owed += line.at(3).number() - line.at(4).number();
        });
    }
    if (byItem)
        learnItems(store, itemCodes, items);
    // Worked out as the chunk is read, the text is no change of the clerk's.
    const int text = members.front().columns().requiredIndex("rem");
    const int sent = members.front().columns().requiredIndex("sendmark");
    for (Row& member : members) {
        member.fillAt(text, QString());
        member.fillAt(sent, 0);
    }
    for (std::size_t at = 0, first = 0; at < byCode.size(); ++at) {
        if (big5::compare(byCode[first].first, byCode[at].first) != 0)
            first = at;
        std::vector<Group>& owing = groups[first];
        if (owing.empty())
            continue;
        if (first == at)
            // By item, and items that sort alike by their first due date, whatever order the lines came in.
            std::ranges::stable_sort(owing, [](const Group& left, const Group& right) {
                const int order = big5::compare(left.item, right.item);
                return order != 0 ? order < 0 : left.due < right.due;
            });
        Row& member = members[byCode[at].second];
        member.fillAt(text, textOf(owing, items, member, query));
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
