/*
 * Tests `printed()` before any paper goes out, then hands the same report on.
 */
#include "contacts/rules/nothing_to_print.h"

#include "core/station.h"

namespace nv {

Report refusedWhenEmpty(Station& station, Report report) {
    if (report.printed().isEmpty())
        throw Refusal(station.text("W無列印資料!", "WNothing to print!"));
    return report;
}

} // namespace nv
