/*
 * Loads a whole view into a grid and writes all its rows back in one transaction. The CodeTable
 * supplies the columns and the checks, and the form supplies the cycle of browse, edit and save.
 * showStored() is the common way back to browsing: it discards what was typed and reads the rows
 * again.
 */
#include "classes/forms/code_table_form.h"

#include "classes/bars/command_bars.h"
#include "classes/forms/focus_controller.h"

namespace nv {

CodeTableForm::CodeTableForm(const Opening& opening, CodeTable table)
    : stdforms(opening, table.caption), table_(std::move(table)), rows_(store(), table_.view), grid_(grid(rows_)) {
    setKind(table_.kind);
    useCursor(rows_);
    table_.columns(*this, grid_);
    body().fill(grid_.visibleRows(13));

    const auto close = [this] {
        log(station().text("離開處理", "Quit"), "closebtn");
        finish();
    };
    toolbar().line(make<cmdmenu>(Commands{.edit = [this] { edit(); },
                                          .save = [this] { save(); },
                                          .undo = [this] { showStored(); },
                                          .close = close,
                                          // Edit turns off edit and close alone; adjusting stays at hand.
                                          .adjustWhileEditing = true}));
    control("showbtn").setVisible(table_.adjustable);
    footer().lineAtRight(make<fhelp>(table_.helpTopic));
    showStored();
}

// Reads the rows afresh so that editing starts from what is stored now, then returns to the row
// the clerk was on. The mode is set afterwards because showStored() sets Browse.
void CodeTableForm::edit() {
    const int position = rows_.position();
    showStored();
    rows_.go(position);
    setMode(EditMode::Edit);
    focusOn(grid_);
}

void CodeTableForm::save() {
    if (table_.beforeSave)
        table_.beforeSave(rows_);
    QString outcome = station().text("S存檔完畢!", "SSave completed!");
    try {
        station().saving([this] {
            Transaction transaction(store());
            // The copy is taken before blank rows are removed, so a rollback brings back the rows
            // as typed.
            transaction.onRollback([this, typed = Cursor(rows_)] { static_cast<Cursor&>(rows_) = typed; });
            rows_.removeIf([this](const Row& row) { return row.isBlank(table_.requiredField); });
            rows_.write(transaction);
            // Runs before the commit, so a throw here leaves the written rows uncommitted.
            if (table_.verify)
                table_.verify(store());
            transaction.commit();
        });
    } catch (const StoreError&) {
        outcome = station().text("W存檔不成功!請重存!", "WSave unsuccessful,please check and re-save!");
    }
    // Reached after a StoreError too: the typed rows then give way to the stored ones before the
    // message appears.
    showStored();
    refresh();
    msgbox(outcome);
}

void CodeTableForm::showStored() {
    focus().release();
    setMode(EditMode::Browse);
    rows_.requery();
}

} // namespace nv
