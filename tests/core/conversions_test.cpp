/*
 * Compares conversion functions with tables of expected results: amounts and dates in words,
 * number pictures, text helpers and check digits. Most cases go through expectAll, which takes
 * pairs of actual and expected text. The functions are called directly, so no test depends on
 * another.
 */
#include "core/conversions/identity.h"
#include "core/conversions/number_pictures.h"
#include "core/conversions/numerals.h"
#include "core/conversions/texts.h"
#include "support/printing.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

// EXPECT_EQ does not stop at a failure, so the remaining pairs are still compared.
void expectAll(std::initializer_list<std::pair<QString, QString>> actualAndExpected) {
    for (const auto& [actual, expected] : actualAndExpected)
        EXPECT_EQ(actual, expected);
}

// Gaps are not filled with a zero word: 1005 is 壹仟伍. Prices are first rounded to whole units, so
// 12.5 reads as 13 and 0.4 leaves just 圓整. capdate1 drops the minus sign.
TEST(Numerals, WordAmountsWithoutInnerZeros) {
    expectAll({{capprice(87654321), "捌仟柒佰陸拾伍萬肆仟參佰貳拾壹圓整"},
               {capprice(1005), "壹仟伍圓整"},
               {capprice(120000), "壹拾貳萬圓整"},
               {capprice("12.5"_dec), "壹拾參圓整"},
               {capprice("0.4"_dec), "圓整"},
               {capprice(-2600), "＜負＞貳仟陸佰圓整"},
               {capnum(-110), "＜負＞壹佰壹拾"},
               {capnum(0), "零"},
               {capdate1(-2024), "二千二十四"},
               {capdate1(10000000), "一仟萬"},
               {capdate1(0), "○"}});
}

// Digits are read in groups of four. 1000200000003 splits into 1, 0002, 0000 and 0003; the empty
// group is skipped. Rounding 99999999.5 carries into 億.
TEST(Numerals, WordEveryDigitOfALargeAmount) {
    expectAll({{capprice(100000000), "壹億圓整"},
               {capprice("99999999.5"_dec), "壹億圓整"},
               {capprice(1230004000), "壹拾貳億參仟萬肆仟圓整"},
               {capnum(1000200000003), "壹萬貳億參"}});
}

// The width includes point and commas: 14 with two decimals leaves 11 nines. In ntop, the
// characters stand for the digits from 0 on, then the point, so 5 becomes F.
TEST(NumberPictures, FillTheirWidth) {
    expectAll({{getimk(14, 2), "99999999999.99"},
               {getimk(14, 0), "99999999999999"},
               {getpiccomma(14, 0), "99,999,999,999"},
               {getpiccomma(14, 2), "999,999,999.99"},
               {getpiccomma(8, 0), "9,999,999"},
               {ntop("5678.9"_dec, "ABCDEFGHIJ*+-", 1), "FGHI*J"},
               {ntop(-10, "1X", 0), " XX"}});
}

// Commas come on top of the width: 14 gives 17 characters. A number too long for its width keeps
// its whole digits, but -1234567.5 loses commas and decimals. A value rounded to zero loses its
// minus.
TEST(NumberPictures, CommasKeepTheSignAndEveryDigit) {
    expectAll({{getcomma("7654321.891"_dec, 14, 2), "     7,654,321.89"},
               {getcomma("-2345.5"_dec, 10, 0), "      -2,346"},
               {getcomma("-0.4"_dec, 10, 0), "           0"},
               {getcomma("-0.25"_dec, 6, 2), " -0.25"},
               {getcomma(123456789, 6, 0), "123,456,789"},
               {getcomma("-1234567.5"_dec, 6, 2), "-1234568"}});
}

TEST(Texts, DatesListsAndMemos) {
    expectAll({{capdate({2005, 1, 5}), "JAN. 5 ,2005"},
               {capdate({2024, 5, 21}), "MAY 21 ,2024"},
               {capdate({}), ""},
               {getMarkStr("a,b,c", ",", 3), "c"},
               {getMarkStr("a,b,c", ",", 4), ""},
               {getmemotrim(" 甲\r\n乙\n丙 "), "甲乙丙"}});
    // Year 113 is 2024, a leap year; the other formats take the western year.
    EXPECT_EQ(GetMmaxday(DateFormat::Roc, 113, 2), 29);
    EXPECT_EQ(GetMmaxday(DateFormat::YearMonthDay, 2023, 2), 28);
    EXPECT_EQ(GetMmaxday(DateFormat::MonthDayYear, 2023, 12), 31);
}

TEST(Identity, CheckDigits) {
    // The seventh digit 7 gives 7 × 4 = 28 and 2 + 8 = 10, which may count as 1 or 0. Hence both
    // endings pass: 1 + 0 + 9 and 1 + 1 + 8 each make 10.
    for (const char* right : {"10000079", "10000078", " 10000009 "})
        EXPECT_TRUE(chkid(IdKind::Company, right)) << right;
    for (const char* wrong : {"10000077", "10000008", "1000007", ""})
        EXPECT_FALSE(chkid(IdKind::Company, wrong)) << wrong;
    // I, O, W and Z are tried because their codes, 34, 35, 32 and 33, break the alphabetical
    // sequence.
    for (const char* right : {"A123456789", "a123456789", "I100000003", "O100000004", "W100000001", "Z100000002"})
        EXPECT_TRUE(chkid(IdKind::Person, right)) << right;
    for (const char* wrong : {"A123456788", "1123456789", "A", ""})
        EXPECT_FALSE(chkid(IdKind::Person, wrong)) << wrong;
}

} // namespace
} // namespace nv
