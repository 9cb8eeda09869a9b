/*
 * Draws numbers from counters kept in the office's tables and compares both the number returned
 * and the row left behind. A preview leaves the counter as it was, while a take stores the new
 * number. Serial counters keep one value per column, and period counters keep one row per day or
 * month. The later tests cover running out, giving back, a lock held by another workstation, and
 * four processes drawing at once.
 */
#include "core/numbering.h"

#include "support/office.h"
#include "support/programs.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace nv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Numbers : testing::Test {
    test::Office office;
    // Refers to the office above, which therefore has to be declared first.
    Station& station = office.station();
};

// No counter row is added beforehand, so the first draw has to create it.
TEST_F(Numbers, EveryKindStartsAsASerialUnderItsOwnPrefix) {
    using namespace numbering;
    QSet<QString> firsts;
    const Numbering kinds[] = {customers, prospects, vouchers, serviceCases, appointments, quotations, ceremonies,
                               charges,   payments,  rentals,  returns,      messages,     todoItems};
    for (const Numbering& kind : kinds) {
        EXPECT_TRUE(office.settings().isOn(kind.serial)) << kind.table;
        const QString number = takeNumber(station, kind);
        EXPECT_EQ(number.mid(1), "00001") << kind.table;
        firsts << number;
    }
    // A set drops duplicates, so equal sizes mean that no two kinds share a prefix.
    EXPECT_EQ(firsts.size(), std::ssize(kinds));
    EXPECT_THAT(office.column("seqno", "ctmseqno"), ElementsAre("M00001"));
}

TEST_F(Numbers, ASerialContinuesTheStoredDigitsUnderTheCallersPrefix) {
    // Gives the UPDATE below a row to change.
    office.add("seqno", {});
    // Only the digits directly after the stored prefix count, five at most. A12x45 is read as 12
    // and gives 13. A0000799 is read as 00007 and gives 8. Axyz12 has no digit there and starts at
    // 1.
    const std::pair<QString, QString> cases[] = {
        {"A00041", "B00042"}, {"", "B00001"}, {"Axyz12", "B00001"}, {"A12x45", "B00013"}, {"A0000799", "B00008"}};
    for (const auto& [stored, next] : cases) {
        office.store().execute("UPDATE seqno SET casseqno = ?", {stored});
        EXPECT_EQ(getbotno(station, {"seqno", "casseqno", "B"}, Draw::Preview), next);
        EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre(stored));
        EXPECT_EQ(getbotno(station, {"seqno", "casseqno", "B"}, Draw::Take), next);
        EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre(next));
    }
}

TEST_F(Numbers, ABlankPrefixKeepsItsPlace) {
    office.settings().set(setting::voucherPrefix, "");
    // The empty prefix is replaced by a space, so the digits still start at the second character
    // and the next draw reads them correctly.
    EXPECT_EQ(takeNumber(station, numbering::vouchers), " 00001");
    EXPECT_EQ(takeNumber(station, numbering::vouchers), " 00002");
}

TEST_F(Numbers, NumbersOfStoredDocumentsArePassedOver) {
    office.add("ctm", {{"ctmno", "M00001"}});
    office.add("ctm", {{"ctmno", "M00002"}});
    // The counter itself is still unused; only the two stored customers push the number to 3.
    EXPECT_EQ(previewNumber(station, numbering::customers), "M00003");
    EXPECT_EQ(takeNumber(station, numbering::customers), "M00003");
}

TEST_F(Numbers, ARunOfNumbersPassesOverThoseOfStoredDocumentsOnly) {
    for (const char* number : {"C00002", "C00003 ", "C00003X", "C00007"})
        office.add("charge", {{"tradeno", number}});
    // 2 and 3 are in use, the latter stored with a trailing blank that does not make it another
    // number. The run therefore takes 1, 4, 5 and 6, and the next one steps over 7.
    EXPECT_THAT(takeNumbers(station, numbering::charges, 4), ElementsAre("C00001", "C00004", "C00005", "C00006"));
    EXPECT_THAT(takeNumbers(station, numbering::charges, 2), ElementsAre("C00008", "C00009"));
    EXPECT_THAT(office.column("seqno", "chaseqno"), ElementsAre("C00009"));

    // Too few numbers left: none is taken.
    office.store().execute("UPDATE seqno SET chaseqno = 'C99997'");
    // After 99997 only 99998 and 99999 remain. A run of three fails as a whole and leaves the
    // counter alone, so a run of two can still have both.
    EXPECT_THROW(takeNumbers(station, numbering::charges, 3), Refusal);
    EXPECT_THAT(office.column("seqno", "chaseqno"), ElementsAre("C99997"));
    EXPECT_THAT(takeNumbers(station, numbering::charges, 2), ElementsAre("C99998", "C99999"));
}

TEST_F(Numbers, EachPeriodKeepsOneRow) {
    const Counter faxes{"fseqno", "seqno"};
    // A row is the period's text followed by its serial: 20240520 and 03.
    office.add("fseqno", {{"seqno", "2024052003"}});
    office.add("fseqno", {{"seqno", "2024052107"}});
    const auto day = [](int day) { return Period::day({2024, 5, day}, DateFormat::YearMonthDay); };
    // Day 21 has a row with 07, which becomes 08 in place. Day 22 is only previewed and gets no
    // row, while taking for day 23 adds one.
    EXPECT_EQ(getbotn(station, faxes, day(21), Draw::Take), "2024052108");
    EXPECT_EQ(getbotn(station, faxes, day(22), Draw::Preview), "2024052201");
    EXPECT_EQ(getbotn(station, faxes, day(23), Draw::Take), "2024052301");
    EXPECT_THAT(office.column("fseqno", "seqno"), ElementsAre("2024052003", "2024052108", "2024052301"));
}

TEST_F(Numbers, PeriodsKeepLeadingZerosAndDaysAreNotTakenForMonths) {
    const Counter counter{"sveseqno", "seqno", "T"};
    // 2015 is year 104 of the Republic of China calendar. A month keeps two digits of it, giving
    // 0405, while a day keeps four, as in 01130521.
    const Period month = Period::month({2015, 5, 9}, DateFormat::Roc);
    EXPECT_EQ(getbotn(station, counter, month, Draw::Take), "T04050001");
    EXPECT_EQ(getbotn(station, counter, month, Draw::Take), "T04050002");
    EXPECT_EQ(Period::day({2024, 5, 21}, DateFormat::Roc).text, "01130521");

    // A row of the day 20120307 with serial 05. It also begins with 2012, the text for December
    // 2020, but has ten digits where a month row has eight. It must not be continued, so that
    // month starts at 0001.
    office.add("sveseqno", {{"seqno", "2012030705"}});
    EXPECT_EQ(getbotn(station, counter, Period::month({2020, 12, 1}, DateFormat::YearMonthDay), Draw::Take),
              "T20120001");
    // Rows are stored without the prefix T, which is added only to the number returned.
    EXPECT_THAT(office.column("sveseqno", "seqno"), ElementsAre("04050002", "2012030705", "20120001"));
}

TEST_F(Numbers, ACounterThatHasRunOutRefusesAndStaysAsItIs) {
    office.add("seqno", {{"casseqno", "A99998"}});
    EXPECT_EQ(takeNumber(station, numbering::vouchers), "A99999");
    EXPECT_THROW(takeNumber(station, numbering::vouchers), Refusal);
    // A preview answers with an empty string where a take throws.
    EXPECT_EQ(previewNumber(station, numbering::vouchers), "");
    EXPECT_THAT(office.messages().join('|').toStdString(), HasSubstr("A99999"));
    EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre("A99999"));

    // A serial of two digits ends at 99 and one of four at 9999. Going on would spill into the
    // digits of the period.
    office.add("sveseqno", {{"seqno", "2024052199"}});
    office.add("sveseqno", {{"seqno", "13059999"}});
    EXPECT_THROW(getbotn(station, {"sveseqno", "seqno"}, {"20240521", 2}, Draw::Take), Refusal);
    EXPECT_THROW(getbotn(station, {"sveseqno", "seqno"}, {"1305", 4}, Draw::Take), Refusal);
    EXPECT_THAT(office.column("sveseqno", "seqno"), ElementsAre("2024052199", "13059999"));
}

TEST_F(Numbers, OnlyTheLastNumberCanBeGivenBack) {
    const Counter counter{"seqno", "casseqno", "A"};
    office.add("seqno", {{"casseqno", "A00005"}});
    // A00005 was drawn after this number, so stepping back would hand out A00005 twice. The call
    // changes nothing.
    giveBack(station, counter, "A00004");
    EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre("A00005"));
    giveBack(station, counter, "A00005");
    EXPECT_EQ(getbotno(station, counter, Draw::Take), "A00005");
}

TEST_F(Numbers, ARefusedLockIsReportedAndTheWaitGoesOn) {
    test::Office other(office);
    // A second workstation on the same data takes A00001 inside this transaction and holds the
    // lock until the commit.
    std::optional<Transaction> held(std::in_place, other.store());
    EXPECT_EQ(takeNumber(other.station(), numbering::vouchers), "A00001");
    // A short patience makes each attempt fail quickly and bring up the dialog.
    office.store().setLockPatience(std::chrono::milliseconds(10));
    office.fakes().dialogs.answers = {Answer::Retry, Answer::Retry};
    // The commit happens while the second dialog is shown. The retry after it finds the lock free
    // and continues from the other workstation's A00001.
    office.fakes().dialogs.whileShown = [&](const Message&) {
        if (office.fakes().dialogs.shown.size() == 2)
            held->commit();
    };
    EXPECT_EQ(takeNumber(station, numbering::vouchers), "A00002");
    EXPECT_THAT(office.messages(), ElementsAre("目前檔案被鎖定,請重試", "目前檔案被鎖定,請重試"));
}

TEST(NumbersOfProcesses, FourStationsStartingInAnEmptyFolderNeverGetTheSameNumber) {
    constexpr int each = 25;
    const QTemporaryDir folder;
    std::array<QProcess, 4> stations;
    for (QProcess& station : stations)
        station.start(test::builtProgram("take-numbers"), {folder.path(), QString::number(each)});
    for (QProcess& station : stations) {
        // Waits without a time limit. If a process ends early, this fails and shows its error
        // output. Reading the line takes "ready" out of the output collected below.
        ASSERT_TRUE(station.waitForReadyRead(-1)) << station.readAllStandardError().toStdString();
        station.readLine();
    }
    // The newline lets the processes go only once all four are up, so that their draws overlap.
    for (QProcess& station : stations) {
        station.write("\n");
        station.waitForBytesWritten();
    }
    QStringList taken;
    for (QProcess& station : stations) {
        station.waitForFinished(-1);
        // Windows ends each line with CR LF.
        taken += QString(station.readAllStandardOutput()).remove('\r').split('\n', Qt::SkipEmptyParts);
    }

    // Four times 25 gives serials 1 to 100 for both counters. The order between processes varies,
    // so both lists are sorted; a number drawn twice or left out would still make them differ.
    QStringList expected;
    for (int serial = 1; serial <= 4 * each; ++serial)
        expected << QString::asprintf("A%05d", serial) << QString::asprintf("T1406%04d", serial);
    taken.sort();
    expected.sort();
    EXPECT_EQ(taken, expected);
    test::Office office(folder.path());
    EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre("A00100"));
    EXPECT_THAT(office.column("sveseqno", "seqno"), ElementsAre("14060100"));
}

} // namespace
} // namespace nv
