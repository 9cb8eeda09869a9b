#include "customers/forms/selection_editor.h"

#include "customers/rules/ticked_rows.h"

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

std::optional<Report> keepTicked(PrintForm& form, std::shared_ptr<ChunkedRows> rows) {
    if (form.sampling())
        return Report{.streamed = std::move(rows)};
    // The field lends its place to the tick while the list is open; the rows printed have their own value.
    TickedRows ticks(std::move(rows), printTick);
    if (!form.run("ctmcho", {.rows = &ticks}))
        return std::nullopt;
    Report kept =
        ticks.kept([&form](const Row& row) { return form.store().lookUp("ctm", "ctmno", row["ctmno"], printTick); });
    if (kept.printed().isEmpty())
        throw Refusal("W無列印資料!");
    return kept;
}

void registerTickList(Registry& registry) {
    registry.add<SelectionEditor>("ctmcho", "對象代號選擇列印", ctmcho, printTick);
}

} // namespace nv
