/*
 * Checks the lists behind the membership, ceremony, goods and family prints, partly as rows and
 * partly as the printed text. Small offices show which rows each criterion takes and what the
 * totals say. Offices of 20,000 rows show that a list is read in chunks: the heap is measured,
 * every row is visited while the list is held, and the growth must stay far below what the whole
 * list would need. Those tests are skipped where the heap cannot be counted.
 */
#include "members/rules/ceremonies.h"
#include "members/rules/goods_choice.h"
#include "members/rules/membership_reports.h"
#include "support/clerk.h"
#include "support/many_rows.h"
#include "support/test_server.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

// Walks the list by index, as a print does, and gives each row as member:type in the order of the
// list.
QStringList membershipsOf(const RowList& rows) {
    QStringList found;
    for (int index = 0; index < rows.count(); ++index)
        found << rows.at(index).text("ctmno") + ':' + rows.at(index).text("idnameno");
    return found;
}

TEST(MembershipReports, ListTheMembershipsOfTheirRangesByType) {
    Office office;
    office.add("idtype", {{"idnameno", "A"}, {"idname", "一般會員"}});
    office.add("idtype", {{"idnameno", "B"}, {"idname", "榮譽會員"}});
    office.add("ctm", {{"ctmno", "M1"}, {"ckindno", "個人"}});
    office.add("ctm", {{"ctmno", "M2"}, {"ckindno", "企業"}});
    const auto membership = [&](const QString& member, const QString& type, Date joined, Date ends) {
        office.add("ctmitem",
                   {{"ctmno", member}, {"idnameno", type}, {"line_no", 1}, {"indate", joined}, {"enddate", ends}});
    };
    // Added with type B first, so that an order by type cannot come from the order of entry.
    membership("M1", "B", Date(2025, 5, 1), Date(2026, 5, 1));
    membership("M2", "B", Date(2024, 3, 1), Date(2025, 6, 20));
    membership("M1", "A", Date(2025, 1, 10), Date(2025, 7, 1));

    // A bound that is not given is open. The dates are held against the field named: in June 2025
    // only M2's membership ends, on the 20th, while all of 2025 as joining date takes both of M1's
    // and leaves out M2's of 2024. From type B on, ending by the end of 2025, M1's B falls out as
    // it ends in 2026. The class is the member's own, from ctm.
    const struct {
        MembershipCriteria criteria;
        QStringList expected;
    } cases[] = {
        {{.dateField = "enddate", .from = Date(2025, 6, 1), .until = Date(2025, 6, 30)}, {"M2:B"}},
        {{.dateField = "indate", .from = Date(2025, 1, 1), .until = Date(2025, 12, 31)}, {"M1:A", "M1:B"}},
        {{.firstType = "A", .lastType = "A", .dateField = "indate"}, {"M1:A"}},
        {{.firstType = "B", .dateField = "enddate", .until = Date(2025, 12, 31)}, {"M2:B"}},
        {{.dateField = "indate", .memberClass = "企業"}, {"M2:B"}},
    };
    for (const auto& [criteria, expected] : cases)
        EXPECT_EQ(membershipsOf(*selectMemberships(office.store(), criteria)), expected)
            << expected.join(",").toStdString();
    // Row 0 is of type A, and its name comes from idtype, as the membership itself holds only the
    // code.
    EXPECT_EQ(selectMemberships(office.store(), {.dateField = "indate"})->at(0).text("idname"), "一般會員");
}

/// The memberships of a large office are read a chunk at a time as they are printed, whatever their number, and the
/// class of member is tested on the way.
TEST(MembershipReports, ManyMembershipsAreReadAChunkAtATime) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    Office office;
    constexpr int many = 20'000;
    addCustomers(office.store(), many, "個人");
    // A single member of another class, far into the list, for the check on the class at the end.
    office.store().execute("UPDATE ctm SET ckindno = '企業' WHERE ctmno = 'D115000'");
    office.store().execute("INSERT INTO ctmitem (ctmno, idnameno, line_no, indate) SELECT ctmno, 'A', 1, ? FROM ctm",
                           {Date(2025, 3, 1)});
    // A server plans by what it has gathered of the tables, which it does off the clerk's path some time after many
    // rows come in; without it, it takes the first record of each member by a scan for each membership.
    if (onServer())
        office.store().execute("ANALYZE");
    // Taken after the table is filled, so that only what the list itself holds is counted.
    const double before = heapInUse();
    const auto rows = selectMemberships(office.store(), {.dateField = "indate"});
    // The count is known before any row has been visited here. It is asserted, as the loop and the
    // last index rely on it.
    ASSERT_EQ(rows->count(), many);
    // The rows are dropped, but the list stays alive until after the measurement, so any chunks it
    // keeps are counted.
    for (int index = 0; index < rows->count(); ++index)
        rows->at(index);
    // A few chunks of rows; the whole list would take some 30 MB.
    EXPECT_LT(heapInUse() - before, 6.0 * 1024 * 1024);
    EXPECT_EQ(rows->at(many - 1).text("ctmno"), "D120000");
    // Only one row in 20,000 passes, so a class tested on the first chunk alone would miss it.
    EXPECT_THAT(membershipsOf(*selectMemberships(office.store(), {.dateField = "indate", .memberClass = "企業"})),
                ElementsAre("D115000:A"));
}

TEST(CeremonyReport, FindsTheCeremoniesOfTheKindChosen) {
    Office office;
    Clerk clerk(office);
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}});
    office.add("mpack", {{"tradeno", "G00001"},
                         {"ctmno", "M00001"},
                         {"mpacktype", 1},
                         {"mpackacy", "子女結婚"},
                         {"datadate", Date(2025, 6, 1)},
                         {"tamount", 3600}});
    office.add("mpack", {{"tradeno", "G00002"},
                         {"ctmno", "M00001"},
                         {"mpacktype", 2},
                         {"mpackacy", "告別式"},
                         {"datadate", Date(2025, 6, 2)},
                         {"tamount", 2100}});

    auto print = clerk.open("pdaympack").press("prvbtn");
    // With nothing chosen both kinds are printed: 3600 + 2100 = 5,700, over two ceremonies.
    EXPECT_THAT(office.printout().lines(), testing::Contains(Says("總計 共 2 筆 5,700")));
    // 白禮 stands for kind 2, so G00002 stays and the wedding goes.
    print.choose("kind", "白禮").press("prvbtn");
    const std::string funerals = office.printout().text().toStdString();
    EXPECT_THAT(funerals, HasSubstr("G00002"));
    EXPECT_THAT(funerals, Not(HasSubstr("G00001")));
    // The kind is put back to all first, so that the text of the ceremony alone keeps G00002 out.
    print.choose("kind", "全部").type("mpackacy", "子女結婚").press("prvbtn");
    EXPECT_THAT(office.printout().text().toStdString(), Not(HasSubstr("G00002")));
}

/// The ceremonies and the goods of a large office are read a chunk at a time as they are printed, whatever their
/// number, each ceremony with its party's name and its kind.
TEST(MemberPrints, ManyCeremoniesAndGoodsAreReadAChunkAtATime) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    Office office;
    constexpr int many = 20'000;
    addCustomers(office.store(), many);
    // One ceremony for each customer, its number made from the customer's code: D120000 gives
    // G120000. The two dates differ.
    office.store().execute("INSERT INTO mpack (tradeno, ctmno, mpacktype, mpackacy, datadate, obsdate) SELECT 'G' || "
                           "substr(ctmno, 2), ctmno, 2, '告別式', ?, ? FROM ctm",
                           {Date(2025, 6, 1), Date(2025, 6, 3)});
    // The goods take their codes and names from the customers in the same way, so the last one is
    // named after the last customer.
    office.store().execute("INSERT INTO goods (goodno, goodname, kindno) SELECT 'P' || substr(ctmno, 2), '品項' || "
                           "ctmname, '禮品' FROM ctm");
    if (onServer())
        office.store().execute("ANALYZE");
    // Each list is kept as a function and not as a result, so that it is made only after the heap
    // has been measured. The last row's value shows that the joined name, or the name of the kind,
    // is there at the far end as well.
    const struct {
        const char* what;
        std::function<std::shared_ptr<ChunkedRows>()> list;
        QString field, last;
    } lists[] = {
        {"ceremonies", [&] { return listCeremonies(office.store(), {.from = Date(2025, 1, 1)}); }, "ctmname",
         "客戶" + QString::number(many)},
        {"ceremony kinds", [&] { return listCeremonies(office.store(), {.kind = CeremonyKind::Funeral}); }, "kindname",
         "白禮"},
        {"goods", [&] { return listGoods(office.store(), {.category = "禮品"}); }, "goodname",
         "品項客戶" + QString::number(many)},
    };
    for (const auto& [what, list, field, last] : lists) {
        SCOPED_TRACE(what);
        const double before = heapInUse();
        const auto rows = list();
        ASSERT_EQ(rows->count(), many);
        for (int index = 0; index < rows->count(); ++index)
            rows->at(index);
        // A few chunks of rows; the whole list would take some 30 MB.
        EXPECT_LT(heapInUse() - before, 6.0 * 1024 * 1024);
        EXPECT_EQ(rows->at(many - 1).text(field), last);
    }
}

TEST(FamilyTreePrint, CountsThreeMembersAsThree) {
    Office office;
    Clerk clerk(office);
    // One head with two members below it: three rows over two generations, in a single family.
    office.add("ctm", {{"ctmno", "M1"}, {"ctmname", "王大明"}, {"datingno", 1}});
    for (const char* child : {"M2", "M3"})
        office.add("ctm", {{"ctmno", child}, {"ctmname", "王小明"}, {"parentno", "M1"}, {"datingno", 2}});
    clerk.open("pmebdi").press("prvbtn");
    // With one family the subtotal and the total must agree, and the head is counted in both.
    // Other printed lines are allowed beside these two.
    EXPECT_THAT(office.printout().lines(), IsSupersetOf({Says("小計 共 3 筆"), Says("總計 共 3 筆")}));
}

} // namespace
} // namespace nv::test
