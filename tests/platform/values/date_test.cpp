/*
 * Checks how dates are shown, parsed and moved, with the empty Date as a value of its own,
 * distinct from a failed parse.
 */
#include "support/printing.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

using enum DateFormat;

TEST(Date, ShowsAndParsesInEveryFormat) {
    const struct {
        DateFormat format;
        QStringList typed; // The first is how it is shown.
    } cases[] = {
        {Roc, {"0094.02.03", "94/2/3", "0940203", "00940203", "  94. 2. 3"}},
        {MonthDayYear, {"02/03/2005", "2-3-2005", "02032005"}},
        {YearMonthDay, {"2005/02/03", "2005.2.3", "20050203"}},
        {DayMonthYear, {"03/02/2005", "3.2.2005", "03022005"}},
    };
    for (const auto& [format, typed] : cases) {
        EXPECT_EQ(Date(2005, 2, 3).toString(format), typed.first());
        for (const QString& text : typed)
            EXPECT_EQ(Date::parse(text, format), Date(2005, 2, 3)) << text.toStdString();
        EXPECT_EQ(Date().toString(format), "");
        // A blank form field is a successful parse that gives the empty date.
        EXPECT_EQ(Date::parse(u"  /  /  ", format), Date());
    }
}

// Year 93 is 93 + 1911 = 2004, a leap year; year 92 is 2003. A year before year 1 must at least
// survive being shown and parsed again.
TEST(Date, RocLeapDaysAndYearsBeforeTheRepublic) {
    EXPECT_EQ(Date::parse(u"93.2.29", Roc), Date(2004, 2, 29));
    EXPECT_FALSE(Date::parse(u"92.2.29", Roc));
    EXPECT_EQ(Date::parse(Date(1908, 5, 6).toString(Roc), Roc), Date(1908, 5, 6));
}

TEST(Date, RefusesTextThatNamesNoDay) {
    // Two-digit years and seven digits are refused here, though Roc accepts "0940203".
    for (const QString text : {"2005/13/01", "2005/02", "05/02/03", "0050203", "2005/02/03x", "明天"})
        EXPECT_FALSE(Date::parse(text, YearMonthDay)) << text.toStdString();
    EXPECT_TRUE(Date::fromIso(u"20x5-02-03").isEmpty());
}

TEST(Date, TheEmptyDateSortsFirstAndStaysEmpty) {
    EXPECT_LT(Date(), Date(1, 1, 1));
    EXPECT_TRUE(Date().addDays(3).addMonths(1).isEmpty());
    // February has no 31st, so the day falls back to the month's last.
    EXPECT_EQ(Date(2005, 1, 31).addMonths(1).toIso(), "2005-02-28");
    EXPECT_EQ(Date::fromIso(u"09990102").toCompact(), "09990102");
}

} // namespace
} // namespace nv
