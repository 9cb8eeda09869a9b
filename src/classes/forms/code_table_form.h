#pragma once

#include "classes/forms/stdforms.h"
#include "platform/store/view.h"

namespace nv {

struct CodeTable {
    QString caption;
    QString view;
    QString requiredField; ///< A row in which it is blank is dropped when saving.
    /// Gives the grid its columns and their rules.
    std::function<void(stdforms& form, xbrowse& grid)> columns;
    /// Runs before the blank rows are dropped. It may throw Refusal, which keeps the clerk's input.
    std::function<void(Cursor& rows)> beforeSave;
    /// Runs inside the transaction, after the rows are written. It may throw Refusal too.
    std::function<void(Store& store)> verify;
    WindowKind kind = WindowKind::Modal;
    bool adjustable = true;
    QString helpTopic;
};

/// A whole short table in one grid, edited and saved at once.
class CodeTableForm : public stdforms {
public:
    CodeTableForm(const Opening& opening, CodeTable table);

private:
    void edit();
    void save();
    void showStored();

    CodeTable table_;
    View rows_;
    xbrowse& grid_;
};

} // namespace nv
