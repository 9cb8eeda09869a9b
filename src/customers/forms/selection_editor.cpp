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
    rows.setAll(printTick, 1);
    if (!form.run("ctmcho", {.rows = &rows}))
        return false;
    rows.removeIf([](const Row& row) { return row.isBlank(printTick); });
    if (!rows.goTop())
        throw Refusal("W無列印資料!");
    for (Row& row : rows)
        row.set(printTick, form.store().lookUp("ctm", "ctmno", row["ctmno"], printTick));
    return true;
}

void registerTickList(Registry& registry) {
    registry.add<SelectionEditor>("ctmcho", "對象代號選擇列印", ctmcho, printTick);
}

} // namespace nv
