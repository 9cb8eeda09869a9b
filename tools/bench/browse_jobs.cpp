#include "bench/bench.h"
#include "support/clerk.h"

namespace nv::bench {
namespace {

constexpr int customers = 100'000;

void showInNameOrder(test::Window& browser) {
    browser.choose("sortby", "客戶名稱").form().grab();
}

/// From choosing the order to the painted first screen, against the bare query for the sorted codes and names.
const Job firstScreen("browse-100k-by-name", [] {
    test::Office office(sampleOffice(customers));
    test::Clerk clerk(office);
    test::Window browser = clerk.open("lookctmbrs");
    const auto bareSort = [&] {
        office.store().scan("SELECT ctmno, ctmname FROM ctm ORDER BY ctmname", {}, [](const Row&) { return true; });
    };
    return Result{fastest([&] { showInNameOrder(browser); }), fastest(bareSort)};
});

/// The customer browse window on a kept sample office, which it only reads.
struct SharedBrowser {
    explicit SharedBrowser(int customers)
        : shared(sharedSampleOffice(customers)), office(shared.folder, shared.database), clerk(office),
          window(clerk.open("lookctmbrs")) {}

    SharedOffice shared;
    test::Office office;
    test::Clerk clerk;
    test::Window window;
};

/// The same first screen at a million customers against ten thousand.
const Job firstScreenOfMillion("browse-1m-by-name-vs-10k", [] {
    SharedBrowser many(1'000'000), few(10'000);
    Result result = fastestByTurns([&] { showInNameOrder(many.window); }, [&] { showInNameOrder(few.window); });
    // The screen and the count's estimate go together.
    result.trips = RoundTrips{roundTripsOf([&] { showInNameOrder(many.window); }), 1};
    return result;
});

/// A quick find, five screens down from the row found, the end and the beginning again, each to the painted screen:
/// a million customers against ten thousand.
const Job movesInMillion("browse-1m-find-and-move-vs-10k", [] {
    SharedBrowser many(1'000'000), few(10'000);
    showInNameOrder(many.window);
    showInNameOrder(few.window);
    const auto findAndMove = [](test::Window& browser) {
        browser.type("quickfind", "陳").key(Qt::Key_Return).form().grab();
        for (int screen = 0; screen < 5; ++screen)
            browser.key(Qt::Key_PageDown).form().grab();
        browser.key(Qt::Key_End).form().grab();
        browser.key(Qt::Key_Home).form().grab();
    };
    return fastestByTurns([&] { findAndMove(many.window); }, [&] { findAndMove(few.window); });
});

/// The peak resident memory of the whole process from the opening of the office, against its limit.
const Job memory(
    "browse-100k-megabytes",
    [] {
        const QString folder = sampleOffice(customers);
        forgetPeakMemory();
        test::Office office(folder);
        test::Clerk clerk(office);
        test::Window browser = clerk.open("lookctmbrs");
        showInNameOrder(browser);
        browser.type("quickfind", "陳").key(Qt::Key_Return).key(Qt::Key_End).form().grab();
        return Result{peakMegabytes(), 150};
    },
    Job::Process::Own);

} // namespace
} // namespace nv::bench
