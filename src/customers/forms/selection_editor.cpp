#include "customers/forms/selection_editor.h"

namespace nv {
namespace {

/// While the list is open, and site programs may look at it, this field holds the ticks.
const QString printTick = "sex";

void ctmcho(stdforms& form, xbrowse& grid) {
    grid.columns(form.box("ctmno", "對  象  代  號"), form.box("ctmname", "  對       象       名       稱").chars(44),
                 form.tick(printTick, "是否列印").tip("選擇"));
}

} // namespace

scmdbtn& toggleAllButton(stdforms& form, Cursor& rows, const QString& tickField) {
    const auto toggle = [&rows, tickField] {
        if (!rows.isEmpty())
            rows.setAll(tickField, rows.at(0).flag(tickField) ? 0 : 1);
    };
    return form.button("togglebtn", "全選/全不選", toggle).icon("tick_all");
}

SelectionEditor::SelectionEditor(const Opening& opening, const QString& caption, const Columns& columns,
                                 const QString& tickField)
    : stdforms(opening, caption) {
    if (!request().rows)
        throw Error("沒有可列出的資料:" + name());
    Cursor& rows = *request().rows;
    useCursor(rows);
    xbrowse& table = grid(rows).visibleRows(14);
    columns(*this, table);
    body().fill(table);
    std::vector<Control*> left;
    if (!tickField.isEmpty())
        left.push_back(&toggleAllButton(*this, rows, tickField));
    footer().line(left, {&okButton([this] { finish(true); }), &cancelButton()});
}

bool keepTicked(PrintForm& form, Cursor& rows) {
    if (form.sampling())
        return true;
    // The field lends its place to the tick while the list is open, and has its own value back after: from what was
    // read, row for row, or else from the store, where the list lost or gained a row meanwhile.
    std::vector<Value> own;
    own.reserve(static_cast<std::size_t>(rows.count()));
    for (const Row& row : rows)
        own.push_back(row[printTick]);
    rows.setAll(printTick, 1);
    if (!form.run("ctmcho", {.rows = &rows}))
        return false;
    const bool same = std::cmp_equal(own.size(), rows.count());
    std::vector<bool> ticked;
    ticked.reserve(own.size());
    for (int index = 0; index < rows.count(); ++index) {
        Row& row = rows.at(index);
        ticked.push_back(!row.isBlank(printTick));
        row.set(printTick, same ? own[static_cast<std::size_t>(index)]
                                : form.store().lookUp("ctm", "ctmno", row["ctmno"], printTick));
    }
    // Asked of each row in turn.
    std::size_t next = 0;
    rows.removeIf([&](const Row&) { return !ticked[next++]; });
    if (!rows.goTop())
        throw Refusal("W無列印資料!");
    return true;
}

void registerTickList(Registry& registry) {
    registry.add<SelectionEditor>("ctmcho", "對象代號選擇列印", ctmcho, printTick);
}

} // namespace nv
