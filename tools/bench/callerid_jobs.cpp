#include "bench/bench.h"
#include "callerid/forms/call_poll.h"
#include "callerid/rules/callers.h"
#include "platform/dbf/dbf.h"
#include "support/clerk.h"

namespace nv::bench {
namespace {

constexpr int customers = 100'000;
/// No customer has it, so every row is read: the slowest look-up there is.
const QString nobodysNumber = "0999999999";

/// Looking a caller up, against the bare scan of the four fields for the number.
const Job lookUp("callerid-lookup-100k", [] {
    test::Office office(sampleOffice(customers));
    const auto bareScan = [&] {
        office.store().scan("SELECT ctmno FROM ctm WHERE instr(tel1, ?) > 0 OR instr(tel2, ?) > 0"
                            " OR instr(motel2, ?) > 0 OR instr(tellist, ?) > 0",
                            {nobodysNumber, nobodysNumber, nobodysNumber, nobodysNumber},
                            [](const Row&) { return true; });
    };
    return Result{fastest([&] { findCaller(office.store(), nobodysNumber); }), fastest(bareScan)};
});

/// A round of the watch while the call server lists only other stations' calls, against one look-up. It must look
/// nobody up.
const Job idlePoll("callerid-idle-poll-100k", [] {
    test::Office office(sampleOffice(customers));
    office.settings().set(setting::callerIdEdition, "1");
    office.station().caller().extension = "12";
    Cursor calls = Cursor::of({"callid C(30)", "telidno C(10)", "wstatus C(1)", "DateM C(20)"});
    for (int call = 0; call < 20; ++call)
        calls.append().set("callid", "0227001234").set("telidno", "3").set("wstatus", "1");
    writeDbf(office.folder() + "/fstatus.dbf", calls);
    test::Clerk clerk(office);
    stdforms& panel = clerk.open("funqzctm").form();
    auto* poll = panel.findChild<CallPoll*>("Timer1");
    poll->timer().stop();
    const double round = fastest([&] { clerk.perform([&] { poll->tick(); }); }, 20);
    if (poll->lookUps() != 0)
        throw Error("a round without a call looked a caller up");
    return Result{round, fastest([&] { findCaller(office.store(), nobodysNumber); })};
});

} // namespace
} // namespace nv::bench
