#include "bench/bench.h"
#include "members/rules/family_tree.h"
#include "support/clerk.h"

namespace nv::bench {
namespace {

constexpr int manyMembers = 100'000;
constexpr int fewMembers = 1'000;
constexpr int clerkRuns = 15;

/// The most round trips to the server of a save.
constexpr int savingTrips = 4;

/// The milliseconds of an edit and F3 on the member form, and the round trips of one more.
std::pair<double, qulonglong> savingMemberAt(int members) {
    test::Office office(sampleOffice(members));
    test::Clerk clerk(office);
    test::Window form = clerk.open("meb");
    int edits = 0;
    const auto save = [&] {
        form.press("editbtn").type("petname", QString("暱%1").arg(++edits)).key(Qt::Key_F3).form().grab();
    };
    const double milliseconds = fastest(save, clerkRuns);
    return {milliseconds, roundTripsOf(save)};
}

/// The family tree of the first member, which the report reads through the tag on the upper member's code.
double oneFamilyAt(int members) {
    test::Office office(sampleOffice(members));
    const QString first = office.store().selectValue("select ctmno from ctm order by ctmno").text();
    return fastest([&] { familyTree(office.store(), {.firstCode = first, .lastCode = first}); });
}

const Job save("meb-save-100k-vs-1k", [] {
    const auto [many, trips] = savingMemberAt(manyMembers);
    return Result{many, savingMemberAt(fewMembers).first, RoundTrips{trips, savingTrips}};
});

const Job family("pmebdi-one-family-100k-vs-1k", [] {
    return Result{oneFamilyAt(manyMembers), oneFamilyAt(fewMembers)};
});

} // namespace
} // namespace nv::bench
