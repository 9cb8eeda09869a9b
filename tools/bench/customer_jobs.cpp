#include "bench/bench.h"
#include "customers/rules/customer_search.h"
#include "platform/os/replace_file.h"
#include "support/clerk.h"

namespace nv::bench {
namespace {

constexpr int manyCustomers = 100'000;
constexpr int fewCustomers = 1'000;
/// A step of the clerk takes a few milliseconds, so it is repeated more often than a long job to see past the noise.
constexpr int clerkRuns = 15;

/// The milliseconds of `work` on the customer form, in an office of that many customers.
double onCustomerForm(int customers, const std::function<void(test::Clerk&, test::Window&)>& work) {
    test::Office office(sampleOffice(customers));
    test::Clerk clerk(office);
    test::Window form = clerk.open("ctm");
    return fastest([&] { work(clerk, form); }, clerkRuns);
}

/// Each of these times one step of the clerk at 100,000 customers against the same step at 1,000.
Result scaled(const std::function<void(test::Clerk&, test::Window&)>& work) {
    return Result{onCustomerForm(manyCustomers, work), onCustomerForm(fewCustomers, work)};
}

/// From the menu's click to the painted form, and its closing.
double openingAt(int customers) {
    test::Office office(sampleOffice(customers));
    test::Clerk clerk(office);
    return fastest(
        [&] {
            test::Window form = clerk.open("ctm");
            form.form().grab();
            form.press("closebtn");
        },
        clerkRuns);
}

const Job opening("ctm-open-100k-vs-1k", [] { return Result{openingAt(manyCustomers), openingAt(fewCustomers)}; });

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
    return Result{fastest(ours), fastest(bare)};
});

/// The resident memory of the whole process with the customer form and its browse window open, against its limit.
const Job memory("ctm-100k-megabytes", [] {
    test::Office office(sampleOffice(manyCustomers));
    test::Clerk clerk(office);
    test::Window form = clerk.open("ctm").press("endbtn").press("browbtn");
    clerk.window("lookctmbrs").choose("sortby", "客戶名稱").form().grab();
    const QString status = os::readFile("/proc/self/status");
    return Result{Decimal::leading(status.section("VmHWM:", 1).trimmed()).toDouble() / 1024, 150};
});

} // namespace
} // namespace nv::bench
