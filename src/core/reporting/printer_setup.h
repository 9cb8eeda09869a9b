#pragma once

#include "platform/store/cursor.h"

namespace nv {

class Station;

/// Shows the page set-up dialog. Confirmed, it gives the cursor `csResult`: what was chosen, one setting to a row.
std::optional<Cursor> setprinter(Station& station);
/// Page set-up or printer choice, as the settings say.
void getPrn(Station& station);
/// Writes the current printer's paper, paper source and copies into the site's copy of the layout `name`, and changes
/// nothing else in it.
void set92pzno(Station& station, const QString& name);

} // namespace nv
