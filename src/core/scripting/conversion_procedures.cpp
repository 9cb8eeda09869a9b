/*
 * Registers the conversion procedures that a site program can call, each passing its arguments by
 * position, counted from 0, to a C++ function of the same name. Nothing is kept between calls, and
 * no work area is touched.
 */
#include "core/conversions/identity.h"
#include "core/conversions/number_pictures.h"
#include "core/conversions/numerals.h"
#include "core/conversions/texts.h"
#include "core/scripting/program_run.h"

namespace nv {

void defineConversionProcedures(ProgramRun& run) {
    run.define("capprice", [](Given given) { return capprice(given.number(0)); });
    run.define("capnum", [](Given given) { return capnum(given.number(0)); });
    run.define("capdate1", [](Given given) { return capdate1(given.number(0)); });

    run.define("getimk", [](Given given) { return getimk(given.integer(0), given.integer(1)); });
    run.define("getpiccomma", [](Given given) { return getpiccomma(given.integer(0), given.integer(1)); });
    run.define("getcomma", [](Given given) { return getcomma(given.number(0), given.integer(1), given.integer(2)); });
    run.define("ntop", [](Given given) { return ntop(given.number(0), given.text(1), given.integer(2)); });

    run.define("capdate", [](Given given) { return capdate(given.date(0)); });
    // The first argument is a number that dateFormatOf turns into a date format; the other two go
    // on unchanged.
    run.define("GetMmaxday", [](Given given) {
        return GetMmaxday(dateFormatOf(given.integer(0)), given.integer(1), given.integer(2));
    });
    run.define("getMarkStr", [](Given given) { return getMarkStr(given.text(0), given.text(1), given.integer(2)); });
    run.define("getmemotrim", [](Given given) { return getmemotrim(given.text(0)); });

    // Only the exact texts "C" and "P" reach chkid; a kind such as "X" gives false whatever the
    // second argument holds.
    run.define("chkid", [](Given given) {
        const QString kind = given.text(0);
        return (kind == "C" || kind == "P") && chkid(kind == "C" ? IdKind::Company : IdKind::Person, given.text(1));
    });
}

} // namespace nv
