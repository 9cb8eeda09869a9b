/*
 * Sells short-menu items and switches tastes on and off. A sale writes the item's line and, for a
 * set meal, a line for each component, all tied by one `bpkno`. A taste touch edits the codes in
 * `omemo`, rebuilds names and charges from them, and then carries the charges to the group's main
 * line. Both run inside `Till::wholly` and end with `closeTouch`.
 */
#include "touchpanel/rules/short_menu.h"

#include "platform/values/big5.h"
#include "touchpanel/rules/closing_step.h"

namespace nv::touch {

namespace {

constexpr int setMealType = 2;

// Both end dates count: with `probdate` on the 1st and `proedate` on the 5th, `proprice` still
// holds on the 5th and `saleprice` returns on the 6th.
Decimal priceToday(const Row& item, Date today) {
    const bool promoted = item.flag("probdate") && item.date("probdate") <= today && today <= item.date("proedate");
    return item.number(promoted ? "proprice" : "saleprice");
}

/// A taste as it stands in the list `omemo`.
QString entryOf(const QString& tasteno) {
    // The padding keeps one code from matching the start of another: without it, the entry for 1
    // would also be found in a list that holds 12.
    constexpr int codeWidth = 10;
    return ',' + big5::padded(tasteno, codeWidth);
}

/// In the order of their codes. A code that is no taste any more adds neither name nor price.
Cursor tastesOn(Source& source, const Row& line) {
    Cursor chosen = tastes(source);
    chosen.removeIf([&](const Row& taste) { return !hasTaste(line, taste.text("tasteno")); });
    return chosen;
}

void writeTastes(Source& source, Row& line) {
    const Cursor chosen = tastesOn(source, line);
    QStringList names;
    for (const Row& taste : chosen)
        names << taste.text("taname").trimmed();
    line.set("rem", names.join(',')).set("oaddpri", chosen.sum("taprice"));
}

/// Reprices the line that charges for the current line's tastes, and gives its key; 0 when there is none.
int chargeTastes(Till& till) {
    Cursor& lines = till.order.opitem_v;
    const QString attached = till.shortMenuNames().attached;
    const Value group = lines.current()["bpkno"];
    Row* item = kindOf(lines.current()) == attached ? nullptr : &lines.current();
    Decimal ofComponents;
    for (Row& line : lines) {
        if (line["bpkno"] != group)
            continue;
        if (kindOf(line) == attached)
            ofComponents += line.number("oaddpri");
        else if (!item)
            item = &line;
    }
    if (!item)
        return 0;
    // The item's own charge is summed afresh from `omemo`, because its `oaddpri` may already
    // include the components'. Own tastes of 10 and components at 5 and 3 give 18, however often
    // this runs.
    item->set("oaddpri", tastesOn(till.sources.local, *item).sum("taprice") + ofComponents);
    addUpPrice(*item);
    return item->integer("pkno");
}

} // namespace

void sellShortMenuItem(Till& till, const QString& category, int item, const QString& name) {
    if (name.trimmed().isEmpty())
        return;
    till.wholly([&] {
        Source& source = till.sources.local;
        Order& order = till.order;
        const FieldValues key{{"tsmno", category}, {"pkno", item}};
        const Row stored = source.firstOrEmpty("tsmenui", key);
        const Value categoryName = source.firstOrEmpty("tsmenu", {{"tsmno", category}})["tsmname"];
        // Taken once for the whole sale; `chargeTastes` finds a component's item by it.
        const int group = order.takeGroupNumber();
        const auto appendLine = [&](const QString& lineName) -> Row& {
            Row& line = order.appendLine().set("goodname2", lineName).set("tradeqty", 1).set("bpkno", group);
            return line.set("tsmno", category).set("tsgno", item).set("mkdname", categoryName);
        };

        const Decimal price = priceToday(stored, Date(till.station.now().date()));
        Row& line = appendLine(name.trimmed()).set("pkno", order.takeLineKey());
        line.set("saleprice", price)
            .set("saleprice2", price)
            .set("cost", stored["cost"])
            .set("notdis", stored["nodismk"]);
        // Component lines get no `pkno` or `saleprice` here; their price goes into `listprice`.
        if (stored.integer("goodtype") == setMealType)
            for (const Row& component : source.rows("tststg", key))
                appendLine('-' + component.text("goodname").trimmed())
                    .set("listprice", component["saleprice"])
                    .set("okind", till.shortMenuNames().attached);
        closeTouch(till, source, closing::shortMenuItem, {.name = name.trimmed()});
    });
}

bool hasTaste(const Row& line, const QString& tasteno) {
    return line.text("omemo").contains(entryOf(tasteno));
}

void toggleTaste(Till& till, const QString& tasteno) {
    if (till.order.opitem_v.eof())
        return;
    till.wholly([&] {
        Row& line = till.order.opitem_v.current();
        if (hasTaste(line, tasteno))
            line.set("omemo", line.text("omemo").remove(entryOf(tasteno)));
        else
            line.set("omemo", line.text("omemo") + entryOf(tasteno));
        // Comes before `chargeTastes`, which reads the `oaddpri` of component lines and would
        // otherwise add up the charge from before this touch.
        writeTastes(till.sources.local, line);
        closeTouch(till, till.sources.local, closing::taste, {.currentLine = chargeTastes(till)});
    });
}

} // namespace nv::touch
