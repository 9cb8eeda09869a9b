#include "classes/forms/search_dialog.h"

namespace nv {

SearchDialog::SearchDialog(const Opening& opening, const QString& caption, const Declaration& declare)
    : stdforms(opening, caption), criteria_(body().card()) {
    declare(*this);
    const auto accept = [this] { finish(key_ && (!key_->isBlank() || !answer_) ? key_->value() : answer_()); };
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

Value SearchDialog::choose(const QString& resultWindow, Cursor rows) {
    return run(resultWindow, {.rows = &rows}).value_or("");
}

} // namespace nv
