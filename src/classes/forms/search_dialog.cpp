/*
 * Turns a search into one value, either the key typed into the key box or what answer_ finds,
 * which after lists() is the row chosen in a result window.
 */
#include "classes/forms/search_dialog.h"

#include "platform/values/big5.h"

namespace nv {
namespace {

/// A key as its field holds it: a text filled with blanks to the field's width.
Value filled(const Value& key, const Field& field) {
    // For a width of 6, "A1" becomes "A1" and four blanks.
    return field.isText() && field.width > 0 ? Value(big5::padded(key.text(), field.width)) : key;
}

} // namespace

SearchDialog::SearchDialog(const Opening& opening, const QString& caption, const Declaration& declare)
    : stdforms(opening, caption), criteria_(body().card()) {
    declare(*this);
    const auto accept = [this] {
        // A filled key box wins. A blank one is the answer only where no answer_ was set. Without
        // a key box answer_ must be set, as calling an empty std::function throws.
        finish(key_ && (!key_->isBlank() || !answer_) ? filled(key_->value(), key_->field()) : answer_());
    };
    footer().lineAtRight(okButton(accept), cancelButton());
}

Entry& SearchDialog::byKey(Entry& box, const std::vector<Control*>& others) {
    key_ = &box;
    const auto enable = [others](bool enabled) {
        for (Control* control : others)
            control->setEnabled(enabled);
    };
    return box.onGotFocus([enable] { enable(true); }).onLeave([enable, &box] { enable(box.isBlank()); });
}

void SearchDialog::lists(const QString& resultWindow, std::function<Cursor()> hits) {
    answer_ = [this, resultWindow, hits = std::move(hits)] { return choose(resultWindow, hits()); };
}

Value SearchDialog::choose(const QString& resultWindow, Cursor rows, const QString& keyField) {
    const QString field = keyField.isEmpty() && key_ ? key_->field().name : keyField;
    const std::optional<Value> chosen = run(resultWindow, {.rows = &rows});
    // Without a key field among the rows' columns there is no width to fill to, so the choice goes
    // out as it came.
    if (field.isEmpty() || !rows.columns().has(field))
        return chosen.value_or("");
    if (chosen)
        return filled(*chosen, rows.columns().field(field));
    return filled("", key_ ? key_->field() : rows.columns().field(field));
}

} // namespace nv
