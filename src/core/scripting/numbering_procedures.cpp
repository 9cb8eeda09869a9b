#include "core/numbering.h"
#include "core/scripting/program_run.h"

namespace nv {
namespace {

enum class Request { Preview = 0, Take = 1, GiveBack = 2 };

/// Both procedures begin with table, field, prefix, request and previous number; `getbotn` adds a period.
/// After a number is given back, the result is the next one to be taken.
template <typename... Periods>
QString serve(Station& station, Given given, const auto& draw, const Periods&... period) {
    const Counter counter{given.text(0).trimmed(), given.text(1).trimmed(), given.text(2)};
    const auto request = static_cast<Request>(given.integer(3));
    if (request == Request::GiveBack)
        giveBack(station, counter, period..., given.text(4));
    try {
        return draw(station, counter, period..., request == Request::Take ? Draw::Take : Draw::Preview);
    } catch (const Refusal& refusal) {
        throw Error(refusal.message().mid(1));
    }
}

} // namespace

void defineNumberingProcedures(ProgramRun& run) {
    Station& station = run.station();
    run.define("getbotno", [&](Given given) { return serve(station, given, getbotno); });
    run.define("getbotn", [&](Given given) {
        return serve(station, given, getbotn, Period{given.text(5).trimmed(), given.integer(6)});
    });
}

} // namespace nv
