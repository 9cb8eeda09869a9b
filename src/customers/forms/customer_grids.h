#pragma once

// The grids of a customer's lines, as the customer form, the member form and the visit file all show them. Each is
// laid out by its caller: `page.fill(contactPersonGrid(*this, lines("ctmcitem_v")))`.

#include "classes/forms/stdforms.h"

namespace nv {

/// Rows of `ctmitem`. A form adds its own rules through the columns: `grid.column("indate").todayWhenEmpty()`.
xbrowse& membershipGrid(stdforms& form, Cursor& rows);
/// Rows of `ctmcitem`.
xbrowse& contactPersonGrid(stdforms& form, Cursor& rows);
/// Rows of `ctmritem`. `detailWindow` is "recform" or "recform_uv"; both are registered here.
xbrowse& negotiationGrid(stdforms& form, Cursor& rows, const QString& detailWindow);
/// Rows of `ctmsitem`, with the rule for the margin.
xbrowse& pitchedProductGrid(stdforms& form, Cursor& rows);
/// The words that tell that rule, to stand under the grid.
slabel& marginNote(stdforms& form);

/// Opens `editdesc` on a long text about an article, in the form's mode, and gives the text as the clerk left it.
QString editDescription(stdforms& form, const QString& text, const QString& goodsCode);

void registerTextWindows(Registry& registry);

} // namespace nv
