/*
 * Lists of pieces are broken into pages 100 high, and the outcome is written as a short text that
 * shows at a glance which piece went where. The helpers build the two special kinds, a piece that
 * stays with the next and a memo that can be split.
 */
#include "platform/report/page_breaking.h"
#include "support/printing.h"

namespace nv::report {
namespace {

/// "0 1|2[0+3]": pages parted by bars; a split piece with its first line and line count.
QString broken(const std::vector<Piece>& pieces, int countedPerPage = 0) {
    QStringList pages;
    for (const Slices& page : breakPages(
             pieces, [](int, int) { return 100.0; }, countedPerPage)) {
        QStringList slices;
        for (const Slice& slice : page) {
            slices << QString::number(slice.piece);
            if (slice.lines < pieces[slice.piece].lines)
                slices.back() += QString("[%1+%2]").arg(slice.firstLine).arg(slice.lines);
        }
        pages << slices.join(' ');
    }
    return pages.join('|');
}

Piece kept(double height) {
    return {.height = height, .keepsWithNext = true};
}

// Each slice bears the 4 as well as its lines: after a piece of 60, three lines take 34 of the 40
// left and a fourth would need 44.
Piece memo(int lines) {
    return {.height = lines * 10.0 + 4, .lineHeight = 10, .lines = lines};
}

TEST(PageBreaking, FillsPagesAndKeepsRowsTogether) {
    EXPECT_EQ(broken({}), "");
    EXPECT_EQ(broken({{50}, {50}, {1}}), "0 1|2");
    EXPECT_EQ(broken({{60}, kept(20), {30}}), "0|1 2");
    EXPECT_EQ(broken({{10}, {.height = 10, .startsPage = true}}), "0|1");
    EXPECT_EQ(broken({{.height = 10, .startsPage = true}}), "0") << "no empty first page";
    EXPECT_EQ(broken({kept(60), kept(60), {60}}), "0|1|2") << "no page would hold them together";
    EXPECT_EQ(broken({{10}, {300}, {10}}), "0|1|2");
}

TEST(PageBreaking, SplitsOnlyLongMemos) {
    // Two lines would fit into the 30 left, yet a memo that fits a page whole moves on unsplit.
    EXPECT_EQ(broken({{70}, memo(4)}), "0|1");
    EXPECT_EQ(broken({{60}, memo(20), {10}}), "0 1[0+3]|1[3+9]|1[12+8] 2");
    EXPECT_EQ(broken({{80}, memo(8)}), "0|1") << "one line does not stay behind alone";
    EXPECT_EQ(broken({kept(30), memo(9)}), "0 1[0+6]|1[6+3]");
}

TEST(PageBreaking, LimitsCountedRowsWithoutStrandingAHeader) {
    const Piece row{.height = 5, .counts = true};
    // Height plays no part, as all seven take 35. Row 4 would be the third counted one, so the
    // kept piece 3 goes over with it.
    EXPECT_EQ(broken({row, row, {5}, kept(5), row, row, row}, 2), "0 1 2|3 4 5|6");
}

} // namespace
} // namespace nv::report
