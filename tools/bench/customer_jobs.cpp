#include "bench/bench.h"
#include "customers/rules/customer_search.h"
#include "support/clerk.h"

namespace nv::bench {
namespace {

constexpr int manyCustomers = 100'000;
constexpr int fewCustomers = 1'000;
/// A step of the clerk takes a few milliseconds, so it is repeated more often than a long job to see past the noise.
constexpr int clerkRuns = 21;

/// An office of that many customers, with a clerk at the customer form.
struct Desk {
    explicit Desk(int customers) : office(sampleOffice(customers)), clerk(office), form(clerk.open("ctm")) {}

    test::Office office;
    test::Clerk clerk;
    test::Window form;
};

using Step = std::function<void(test::Clerk&, test::Window&)>;

/// Times one step of the clerk at 100,000 customers against the same step at 1,000, by turns, so that other work on
/// the machine slows both alike.
Result scaled(const Step& step) {
    Desk many(manyCustomers);
    Desk few(fewCustomers);
    return fastestByTurns([&] { step(many.clerk, many.form); }, [&] { step(few.clerk, few.form); }, clerkRuns);
}

/// From the menu's click to the painted form, and its closing.
void openAgain(test::Clerk& clerk, test::Window& shown) {
    shown.press("closebtn");
    shown = clerk.open("ctm");
    shown.form().grab();
}

const Job opening("ctm-open-100k-vs-1k", [] { return scaled(openAgain); });

const Job next("ctm-next-100k-vs-1k",
               [] { return scaled([](test::Clerk&, test::Window& form) { form.press("nextbtn").form().grab(); }); });

const Job save("ctm-save-100k-vs-1k", [] {
    int edits = 0;
    return scaled([&edits](test::Clerk&, test::Window& form) {
        form.press("editbtn").type("shortname", QString("改%1").arg(++edits)).key(Qt::Key_F3).form().grab();
    });
});

/// The search by a part of the name, against the bare query that scans the table for it in the same order.
const Job nameSearch("ctm-name-search-100k", [] {
    test::Office office(sampleOffice(manyCustomers));
    const QString part = "建設";
    const auto ours = [&] { findCustomers(office.store(), {.name = part}); };
    const auto bare = [&] {
        office.store().scan("SELECT ctmno, ctmname, tel1, idno, addressc, addressr FROM ctm "
                            "WHERE instr(ctmname, ?) > 0 ORDER BY ctmname",
                            {part}, [](const Row&) { return true; });
    };
    return fastestByTurns(ours, bare);
});

/// The peak resident memory of the whole process from the opening of the office, with the customer form and its
/// browse window open, against its limit.
const Job memory(
    "ctm-100k-megabytes",
    [] {
        const QString folder = sampleOffice(manyCustomers);
        forgetPeakMemory();
        test::Office office(folder);
        test::Clerk clerk(office);
        test::Window form = clerk.open("ctm").press("endbtn").press("browbtn");
        clerk.window("lookctmbrs").choose("sortby", "客戶名稱").form().grab();
        return Result{peakMegabytes(), 150};
    },
    Job::Process::Own);

} // namespace
} // namespace nv::bench
