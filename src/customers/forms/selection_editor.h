#pragma once

// Lists in which the clerk ticks and corrects the selected rows before they are printed or sent.

#include "classes/forms/print_form.h"

namespace nv {

/// "全選/全不選", named `togglebtn`: unticks every row when the first is ticked, and otherwise ticks them all.
scmdbtn& toggleAllButton(stdforms& form, Cursor& rows, const QString& tickField);

/// A grid over the rows that its caller hands it, with `okbtn` and a cancel button. The edits stay in those rows;
/// it has a result only when confirmed.
class SelectionEditor : public stdforms {
public:
    using Columns = std::function<void(stdforms& form, xbrowse& grid)>;

    /// With a `tickField` it also has the button that toggles all ticks.
    SelectionEditor(const Opening& opening, const QString& caption, const Columns& columns,
                    const QString& tickField = {});
};

/// Shows rows of `ctm`, all ticked in the list `ctmcho`, and gives those that stay ticked as the rows of a report,
/// each with its stored `sex`. Nothing when the clerk cancels; throws Refusal when none is left. While the form takes
/// samples, every row is kept and nothing is asked.
std::optional<Report> keepTicked(PrintForm& form, std::shared_ptr<ChunkedRows> rows);

void registerTickList(Registry& registry);

} // namespace nv
