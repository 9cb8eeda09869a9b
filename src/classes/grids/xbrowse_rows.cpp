// The row buttons of the detail grid, and its line numbers.

#include "classes/grids/xbrowse.h"

#include "classes/forms/focus_controller.h"
#include "classes/forms/stdforms.h"

namespace nv {

QString xbrowse::lineField() const {
    for (const char* name : {"line_no", "no"})
        if (rows_.columns().has(name) && rows_.columns().field(name).isNumber())
            return name;
    return {};
}

void xbrowse::numberCurrentRow() {
    const QString field = lineField();
    if (field.isEmpty() || fixedRows_ || !rows_.current().isBlank(field))
        return;
    // Its place in the grid, even where the lines before it keep the numbers they had before a deletion; but
    // when another line already holds that number, the next one that no line holds, for the views find a
    // line by its number.
    const auto held = [&](const Decimal& number) {
        return std::ranges::any_of(rows_, [&](const Row& row) { return row.number(field) == number; });
    };
    Decimal number(rows_.position() + 1);
    while (held(number))
        number += 1;
    rows_.current().set(field, number);
}

void xbrowse::rowsChanged(bool renumber) {
    if (renumber && !lineField().isEmpty())
        rows_.renumber(lineField());
    for (const Action& action : changed_)
        action();
}

void xbrowse::insertRow() {
    const int position = std::min(rows_.position() + 1, rows_.count());
    rows_.insert(position);
    rows_.go(position);
    beginRow();
    dropEdit();
    rowsChanged(true);
    goToCell(position, nextStop(-1, 1).value_or(0));
}

void xbrowse::deleteRow() {
    // What is being typed in the row goes with it; anywhere else it is checked and kept.
    if (hasFocus())
        form().focus().release();
    if (rows_.eof() || !form().focus().settle())
        return;
    const int position = rows_.position();
    rows_.remove(position);
    rowsChanged(station().settings().isOn(setting::renumberAfterRowDelete));
    form().refresh();
    if (!rows_.isEmpty())
        goToCell(std::max(0, position - 1), nextStop(-1, 1).value_or(0));
}

void xbrowse::copyRow() {
    if (rows_.eof())
        return;
    const Row original = rows_.current();
    Row& copy = rows_.append(original);
    for (const Field& field : rows_.columns())
        if (field.type == FieldType::Memo)
            copy.set(field.name, "");
    if (copied_)
        copied_(copy);
    rowsChanged(true);
    goToCell(rows_.count() - 1, nextStop(-1, 1).value_or(0));
}

} // namespace nv
