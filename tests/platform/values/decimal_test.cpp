/*
 * Checks that Decimal computes exactly in base ten, rounds halves away from zero and throws a
 * ValueError instead of giving a wrong result.
 */
#include "platform/values/error.h"
#include "support/printing.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ("0.1"_dec + "0.2"_dec, "0.30"_dec);
    // The product has 26 digits, far more than a double can hold.
    EXPECT_EQ(("99999999999.99"_dec * "1000000000.0001"_dec).toString(), "99999999999999999999.999999");
    EXPECT_EQ((1 - "1.005"_dec).toString(), "-0.005");
    EXPECT_LT("-2"_dec, "-1.99"_dec);
    // Written out to the same number of decimals, these two would need over 50 digits, so
    // comparing must not depend on that.
    EXPECT_GT("1000000000000000000000000000000"_dec, "0.000000000000000000001"_dec);
}

TEST(Decimal, HalvesRoundAwayFromZero) {
    EXPECT_EQ("2.345"_dec.rounded(2), "2.35"_dec);
    EXPECT_EQ("-2.5"_dec.rounded(0), -3);
    EXPECT_EQ("2.4499"_dec.rounded(1), "2.4"_dec);
    // Negative places round to the left of the point, here to hundreds.
    EXPECT_EQ(Decimal(1250).rounded(-2), 1300);
    EXPECT_EQ("-2.99"_dec.truncated(), -2);
    // 1 / -8 is -0.125, a half at two places, hence -0.13.
    EXPECT_EQ(Decimal(1).dividedBy(-8, 2), "-0.13"_dec);
    EXPECT_EQ("100.001"_dec.dividedBy("1.05"_dec, 0), 95);
}

TEST(Decimal, IsShownWithItsSignUnlessItRoundsToZero) {
    EXPECT_EQ("-123456.5"_dec.toGroupedString(2), "-123,456.50");
    EXPECT_EQ("999.5"_dec.toGroupedString(0), "1,000");
    EXPECT_EQ("-0.25"_dec.toString(2), "-0.25");
    EXPECT_EQ("-0.004"_dec.toString(2), "0.00");
}

TEST(Decimal, ReadsNumbersAndNothingElse) {
    EXPECT_EQ(Decimal::parse(u" -1,234.50 "), Decimal(-12345).dividedBy(10, 1));
    for (const QString text : {"", "-", ".", "1.2.3", "1,", "1e3", "12號", "1234567890123456789012345678901234567890"})
        EXPECT_FALSE(Decimal::parse(text)) << text.toStdString();
    // Unlike parse(), leading() stops at the first character that is not part of the number.
    EXPECT_EQ(Decimal::leading(u" 12號"), 12);
    EXPECT_EQ(Decimal::fromDouble(1.005).toString(), "1.005");
    EXPECT_EQ(Decimal::fromDouble(-1e-7).toString(), "-0.0000001");
}

TEST(Decimal, RefusesWhatItCannotHold) {
    // One more than this is already too large.
    const Decimal huge = "99999999999999999999999999999999999999"_dec;
    EXPECT_THROW(huge + 1, ValueError);
    EXPECT_THROW(huge * huge, ValueError);
    EXPECT_THROW(huge.toInteger(), ValueError);
    EXPECT_THROW(huge.dividedBy(0, 2), ValueError);
    EXPECT_THROW(Decimal::fromDouble(qInf()), ValueError);
    EXPECT_THROW(Value(Decimal(1LL << 32)).integer(), ValueError);
}

} // namespace
} // namespace nv
