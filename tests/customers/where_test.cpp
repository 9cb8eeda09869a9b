/*
 * Runs the conditions that `Where` builds against four stored codes, C1 to C4, to check how the
 * bounds of a range treat blanks. The SQL text and its parameters are handed to the store
 * together, so both must agree for a query to give the expected codes.
 */
#include "customers/rules/where.h"
#include "support/office.h"
#include "support/rows.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

class Ranges : public testing::Test {
protected:
    Ranges() {
        for (const char* code : {"C1", "C2", "C3", "C4"})
            office.add("ctm", {{"ctmno", code}});
    }

    /// The codes chosen, compared as an expression as well, which no collation of the field forgives.
    QString chosen(const Where& where) {
        const QString sql = "select ctmno from ctm where " + where.sql() + " order by ctmno";
        return columnOf(office.store().select(sql, where.parameters()), "ctmno").join(',');
    }

    Office office;
};

TEST_F(Ranges, TrailingBlanksOfABoundNeverCountWhileABlankBoundLeavesTheRangeOpen) {
    struct Case {
        QString from, until, expected;
    };
    // A leading blank does count: " C3" sorts before C1, so the range from it holds all four
    // codes. A bound of blanks alone is no bound, so "   " to "C2 " gives C1 and C2.
    for (const auto& [from, until, expected] : std::vector<Case>{{"C2  ", "C3  ", "C2,C3"},
                                                                 {"C2", "C3", "C2,C3"},
                                                                 {"   ", "C2 ", "C1,C2"},
                                                                 {"C3 ", "", "C3,C4"},
                                                                 {" C3", "", "C1,C2,C3,C4"}}) {
        for (const QString field : {"ctmno", "trim(ctmno)"}) {
            Where within;
            EXPECT_EQ(chosen(within.within(field, from, until)), expected)
                << (field + "|" + from + "|" + until).toStdString();
        }
        // `between` is tried only when both bounds are filled, as the open ranges are checked
        // through `within`.
        if (!from.trimmed().isEmpty() && !until.trimmed().isEmpty()) {
            Where between;
            EXPECT_EQ(chosen(between.between("trim(ctmno)", from, until)), expected)
                << (from + "|" + until).toStdString();
        }
    }
}

} // namespace
} // namespace nv::test
