/*
 * Lists the menu functions that rights are given for, and builds, compares and encodes rows that
 * hold ten ticks for each function. functionList takes the functions from the site's table or from
 * the system menu. needsRenewal compares a user's rows with that list, and fillRights makes new
 * rows from it, carrying old ticks over. The loops over the ticks rely on tickField and tickCount
 * matching the row fields `ok0` to `ok9`.
 */
#include "shell/rules/user_rights.h"

#include "core/station.h"
#include "platform/dbf/dbf.h"
#include "shell/menu/menu_table.h"

namespace nv {
namespace {

constexpr int tickCount = 10;

QString tickField(int tick) {
    return "ok" + QString::number(tick);
}

// Pads both parts to two digits: pad 3 and bar 12 give "03-12".
QString functionNumber(Address address) {
    return QString("%1-%2").arg(address.pad, 2, 10, QChar('0')).arg(address.bar, 2, 10, QChar('0'));
}

// Ignores outer blanks on both sides and gives null when nothing matches. The pointer leads into
// `rows`, so it must not outlive them.
const Row* firstNamed(const RowList& rows, const QString& field, const QString& value) {
    for (int index = 0; index < rows.count(); ++index)
        if (rows.at(index).text(field).trimmed() == value.trimmed())
            return &rows.at(index);
    return nullptr;
}

std::vector<ListedFunction> menuBars() {
    std::vector<ListedFunction> functions;
    for (const MenuFunction& bar : menuFunctions()) {
        // Two bars may open one window; each is a function of its own in the rights.
        functions.push_back(
            {functionNumber(bar.address), bar.prompt.simplified(), {}, bar.address.pad, bar.address.bar});
    }
    return functions;
}

} // namespace

std::vector<ListedFunction> functionList(Station& station) {
    const QString file = station.path("menuitem.dbf");
    if (!QFileInfo(file).isFile())
        return menuBars();
    std::vector<ListedFunction> functions;
    const Cursor rows = readDbf(file);
    // A site's table may lack some of these columns: a missing one reads as empty text here and as
    // 0 in numberOf.
    const auto textOf = [&](const Row& row, const char* field) {
        return rows.columns().has(field) ? row.text(field).trimmed() : QString();
    };
    const auto numberOf = [&](const Row& row, const char* field) {
        return rows.columns().has(field) ? row[field].integer() : 0;
    };
    for (const Row& row : rows)
        functions.push_back({textOf(row, "funno"), textOf(row, "funname"), textOf(row, "rem"),
                             static_cast<int>(numberOf(row, "menucol")), static_cast<int>(numberOf(row, "menurow"))});
    return functions;
}

QString rightsString(const Row& row) {
    // The position in the string is the number of the tick: `ok0` and `ok3` alone give
    // "1001000000".
    QString marks;
    for (int tick = 0; tick < tickCount; ++tick)
        marks += row[tickField(tick)].flag() ? '1' : '0';
    return marks;
}

void useTickChanged(Row& row) {
    // `ok0` already holds its new value here. If it is ticked while `ok3` is set too, the row
    // stays as it is.
    const bool use = row["ok0"].flag();
    bool anyOther = false;
    for (int tick = 1; tick < tickCount; ++tick)
        anyOther = anyOther || row[tickField(tick)].flag();
    if (!use || !anyOther)
        for (int tick = 1; tick < tickCount; ++tick)
            row.set(tickField(tick), use);
}

bool needsRenewal(const std::vector<ListedFunction>& functions, const RowList& rows) {
    // Rows are found by number here but by name in fillRights: a function moved from "02-05" to
    // "02-06" calls for renewal, yet keeps its ticks.
    return std::ranges::any_of(functions, [&](const ListedFunction& function) {
        const Row* row = firstNamed(rows, "funno", function.funno);
        return !row || row->text("funname").trimmed() != function.funname.trimmed();
    });
}

void fillRights(Cursor& lines, const std::vector<ListedFunction>& functions, const RowList& saved) {
    lines.clear();
    for (const ListedFunction& function : functions) {
        Row& row = lines.append();
        row.set("funno", function.funno).set("funname", function.funname).set("rem", function.rem);
        row.set("menucol", function.menucol).set("menurow", function.menurow);
        const Row* before = firstNamed(saved, "funname", function.funname);
        for (int tick = 0; tick < tickCount; ++tick)
            row.set(tickField(tick), before ? (*before)[tickField(tick)].flag() : true);
    }
    lines.goTop();
}

} // namespace nv
