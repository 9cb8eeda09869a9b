#include "customers/rules/ticked_rows.h"
#include "support/office.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

QString listed(const RowList& rows, const char* field) {
    return columnOf(rows, field).join(',');
}

/// Worked on as a work table, the ticked rows end as a work table of the same rows worked on alike: each change of
/// the rows, by a grid or a site program, reaches the rows held whole and those read again as they are shown.
TEST(TickedRows, ChangesEndAsInAWorkTableOfTheSameRows) {
    Office office;
    for (const char* number : {"C5", "C1", "C4", "C2", "C3"})
        office.add("ctm", {{"ctmno", number}, {"ctmname", QString("名") + number}, {"sex", 2}});
    const auto listed = std::make_shared<ChunkedRows>(
        office.store(), ChunkedRows::Query{.table = "ctm", .fields = {"ctmno", "ctmname", "sex"}, .orderBy = "rid"});
    TickedRows ticked(listed, "sex");
    Cursor plain = listed->whole();
    plain.setAll("sex", 1);
    EXPECT_EQ(::nv::test::listed(ticked, "sex"), "1,1,1,1,1");

    const std::vector<std::pair<const char*, std::function<void(Cursor&)>>> changes{
        {"a name", [](Cursor& rows) { rows.at(1).set("ctmname", "改名"); }},
        {"an untick", [](Cursor& rows) { rows.at(2).set("sex", 0); }},
        {"a new row", [](Cursor& rows) { rows.insert(2).set("ctmno", "N1"); }},
        {"a copy", [](Cursor& rows) { rows.append(rows.at(0)); }},
        {"a removal", [](Cursor& rows) { rows.remove(3); }},
        {"removals by a condition",
         [](Cursor& rows) { rows.removeIf([](const Row& row) { return row.text("ctmno") == "C2"; }); }},
        {"a sort", [](Cursor& rows) { rows.sortBy({"ctmno"}); }},
        {"every tick", [](Cursor& rows) { rows.setAll("sex", 0); }},
        {"numbers", [](Cursor& rows) { rows.renumber("sex"); }},
    };
    for (const auto& [change, make] : changes) {
        make(ticked);
        make(plain);
        for (const char* field : {"ctmno", "ctmname", "sex"})
            ASSERT_EQ(::nv::test::listed(ticked, field), ::nv::test::listed(plain, field)) << change << ": " << field;
        ASSERT_EQ(ticked.sum("sex"), plain.sum("sex")) << change;
    }
    EXPECT_TRUE(ticked.locate("ctmno", "C3"));
    EXPECT_EQ(ticked.position(), plain.locate("ctmno", "C3") ? plain.position() : -1);
    EXPECT_THROW(ticked.addColumn("telmsg C(100)"), Error);
}

} // namespace
} // namespace nv::test
