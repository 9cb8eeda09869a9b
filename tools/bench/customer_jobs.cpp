#include "bench/bench.h"
#include "customers/rules/customer_search.h"
#include "support/clerk.h"

#include <QElapsedTimer>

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

/// The most round trips to the server of a step that moves to the next or previous record, of one that opens a form
/// on a record, and of a save: over a network each costs its time there and back.
constexpr int movingTrips = 2, openingTrips = 4, savingTrips = 4;

/// Times one step of the clerk at 100,000 customers against the same step at 1,000, by turns, so that other work on
/// the machine slows both alike, and counts the round trips of one more at 100,000. `ready` readies each desk.
Result scaled(const Step& step, int tripLimit, const Step& ready = {}) {
    Desk many(manyCustomers);
    Desk few(fewCustomers);
    if (ready) {
        ready(many.clerk, many.form);
        ready(few.clerk, few.form);
    }
    Result result = fastestByTurns([&] { step(many.clerk, many.form); }, [&] { step(few.clerk, few.form); }, clerkRuns);
    result.trips = RoundTrips{roundTripsOf([&] { step(many.clerk, many.form); }), tripLimit};
    return result;
}

/// From the menu's click to the painted form, on the first record; the form that was open is closed beforehand,
/// untimed.
Result opening() {
    Desk many(manyCustomers);
    Desk few(fewCustomers);
    const auto openAgain = [](Desk& desk) {
        desk.form.press("closebtn");
        QElapsedTimer timer;
        timer.start();
        desk.form = desk.clerk.open("ctm");
        desk.form.form().grab();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    Result result{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int run = 0; run < clerkRuns; ++run) {
        result.ours = std::min(result.ours, openAgain(many));
        result.reference = std::min(result.reference, openAgain(few));
    }
    many.form.press("closebtn");
    result.trips = RoundTrips{roundTripsOf([&] {
                                  many.form = many.clerk.open("ctm");
                                  many.form.form().grab();
                              }),
                              openingTrips};
    return result;
}

const Job open("ctm-open-100k-vs-1k", opening);

const Job next("ctm-next-100k-vs-1k", [] {
    return scaled([](test::Clerk&, test::Window& form) { form.press("nextbtn").form().grab(); }, movingTrips);
});

/// Next on the form in the office of a million customers against the same in the office of 10,000, by turns: a
/// step that stays flat as the office grows. Neither changes a row.
Result nextInMillion(const QString& form) {
    const SharedOffice many = sharedSampleOffice(1'000'000);
    const SharedOffice few = sharedSampleOffice(10'000);
    test::Office manyOffice(many.folder, many.database);
    test::Office fewOffice(few.folder, few.database);
    test::Clerk manyClerk(manyOffice);
    test::Clerk fewClerk(fewOffice);
    test::Window manyForm = manyClerk.open(form);
    test::Window fewForm = fewClerk.open(form);
    const auto next = [](test::Window& at) { at.press("nextbtn").form().grab(); };
    Result result = fastestByTurns([&] { next(manyForm); }, [&] { next(fewForm); }, clerkRuns);
    result.trips = RoundTrips{roundTripsOf([&] { next(manyForm); }), movingTrips};
    return result;
}

const Job nextCustomerInMillion("ctm-next-1m-vs-10k", [] { return nextInMillion("ctm"); });
const Job nextMemberInMillion("meb-next-1m-vs-10k", [] { return nextInMillion("meb"); });

/// Back from the last customer, one at a time.
const Job previous("ctm-previous-100k-vs-1k", [] {
    return scaled([](test::Clerk&, test::Window& form) { form.press("backbtn").form().grab(); }, movingTrips,
                  [](test::Clerk&, test::Window& form) { form.press("endbtn"); });
});

const Job save("ctm-save-100k-vs-1k", [] {
    int edits = 0;
    return scaled(
        [&edits](test::Clerk&, test::Window& form) {
            form.press("editbtn").type("shortname", QString("改%1").arg(++edits)).key(Qt::Key_F3).form().grab();
        },
        savingTrips);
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
