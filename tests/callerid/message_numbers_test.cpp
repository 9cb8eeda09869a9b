/*
 * Checks how message and to-do numbers are drawn: the scheme setting chooses the format, the
 * prefix and the date fill it in, and a stored counter gives the serial. Draw::Take uses a serial
 * up, while Draw::Preview shows the next one and leaves it. Serials depend on what the same office
 * drew before, so the order of calls in a test matters.
 */
#include "callerid/rules/message_numbers.h"
#include "support/office.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

class MessageNumbers : public testing::Test {
protected:
    // Sets scheme and prefix anew on each call, while the counters in office run on from one call
    // to the next.
    QString take(const QString& scheme, const QString& prefix, Date date = Date(2025, 6, 16)) {
        office.settings().set(setting::messageScheme, scheme);
        office.settings().set(setting::messagePrefix, prefix);
        return drawItemNumber(office.station(), itemnumbering::messages, date, Draw::Take);
    }

    Office office;
};

TEST_F(MessageNumbers, EachSchemeGivesItsFormat) {
    struct Case {
        QString scheme;
        QString dateFormat;
        QString expected;
    };
    // 16 June 2025 is the year 114 of the Republic, which a date scheme writes with a leading zero.
    for (const Case& test :
         {Case{"0", "0", "M00001"}, Case{"2", "0", "0114061601"}, Case{"2", "1", "2025061601"},
          Case{"3", "0", "M14060001"}, Case{"9", "0", "M14060001"}, Case{"1", "0", ""}, Case{" ", "0", ""}}) {
        // A new office for each case starts its counters afresh, so each expected serial is 1.
        // Scheme 9 gives the same as 3, and schemes 1 and blank give no number.
        Office fresh;
        fresh.settings().set(setting::dateFormat, test.dateFormat);
        fresh.settings().set(setting::messageScheme, test.scheme);
        fresh.settings().set(setting::messagePrefix, "M");
        EXPECT_EQ(drawItemNumber(fresh.station(), itemnumbering::messages, Date(2025, 6, 16), Draw::Take),
                  test.expected)
            << "scheme '" << test.scheme.toStdString() << "'";
    }
}

TEST_F(MessageNumbers, SerialsFollowTheCounterAndPreviewsTakeNothing) {
    EXPECT_EQ(take("0", "M"), "M00001");
    // Prefixes share one counter, so K goes on at 2 after M00001.
    EXPECT_EQ(take("0", "K"), "K00002");
    EXPECT_EQ(drawItemNumber(office.station(), itemnumbering::messages, Date(), Draw::Preview), "K00003");
    // The preview of 3 used nothing up, so this draw still gets 3; a blank prefix stays in the
    // number as a space.
    EXPECT_EQ(take("0", " "), " 00003");

    EXPECT_EQ(take("2", "M"), "0114061601");
    EXPECT_EQ(take("2", "M"), "0114061602");
    // Another day starts again at 01.
    EXPECT_EQ(take("2", "M", Date(2025, 6, 17)), "0114061701");
    EXPECT_EQ(take("3", "M"), "M14060001");
    EXPECT_EQ(take("3", "M"), "M14060002");
    // To-do items keep counters of their own.
    office.settings().set(setting::todoScheme, "0");
    office.settings().set(setting::todoPrefix, "W");
    EXPECT_EQ(drawItemNumber(office.station(), itemnumbering::todoItems, Date(), Draw::Take), "W00001");
}

TEST_F(MessageNumbers, ADateSchemeRefusesAnEmptyDate) {
    office.settings().set(setting::messageScheme, "2");
    EXPECT_THROW(drawItemNumber(office.station(), itemnumbering::messages, Date(), Draw::Take), Refusal);
    // The refusal comes before the counter is touched, so no row is left in sveseqno.
    EXPECT_TRUE(office.column("sveseqno", "seqno").isEmpty());
}

} // namespace
} // namespace nv::test
