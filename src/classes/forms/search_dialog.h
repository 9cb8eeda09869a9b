#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// The dialog through which an entry form finds a record. Its result is the record's key, filled with blanks to its
/// field's width; blank when nothing was found or the result list was cancelled; nothing when the dialog was
/// cancelled.
///
/// A dialog is a function that lays out the criteria in criteria() and says how they find the rows:
/// `registry.add<SearchDialog>("cashsfmt", "收支帳款查詢處理", cashsfmt)`.
class SearchDialog : public stdforms {
public:
    using Declaration = std::function<void(SearchDialog&)>;

    SearchDialog(const Opening& opening, const QString& caption, const Declaration& declare);

    Panel& criteria() const { return criteria_; }
    /// The box for the key itself. When it is filled it is the answer, and `others` are disabled.
    Entry& byKey(Entry& box, const std::vector<Control*>& others = {});
    /// Otherwise the rows that `hits` gives are offered in the result list `resultWindow`.
    void lists(const QString& resultWindow, std::function<Cursor()> hits);
    /// Or `answer` finds the key in its own way; when it gives nothing, the dialog counts as cancelled.
    void answers(std::function<std::optional<Value>()> answer) { answer_ = std::move(answer); }
    /// Offers rows in a result list, and gives the chosen row's `keyField` (by default the key box's) as wide as the
    /// rows' field; blank, as wide as the key box, when none is chosen.
    Value choose(const QString& resultWindow, Cursor rows, const QString& keyField = {});

private:
    Panel& criteria_;
    Entry* key_ = nullptr;
    std::function<std::optional<Value>()> answer_;
};

} // namespace nv
