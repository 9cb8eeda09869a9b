#include "core/setting_table.h"
#include "sms_server.h"
#include "support/clerk.h"
#include "support/many_rows.h"
#include "support/test_server.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Dunning : public testing::Test {
protected:
    Dunning() {
        office.settings().set(setting::dateFormat, "1");
        office.settings().set(setting::amountDecimals, "0");
        office.add("ctm", {{"ctmno", "M001"}, {"ctmname", "王大明"}, {"motel2", "0911000111"}, {"ckindno", "會員"}});
        office.add("ctm", {{"ctmno", "M002"}, {"ctmname", "李小華"}, {"motel2", "0922000222"}, {"ckindno", "會員"}});
        office.add("ctm", {{"ctmno", "M003"}, {"ctmname", "陳已繳"}, {"motel2", "0933000333"}, {"ckindno", "來賓"}});
        office.add("costi", {{"itemno", "A01"}, {"itemname", "年費收入"}});
        office.add("costi", {{"itemno", "A02"}, {"itemname", "月刊訂閱費"}});
        charge("M001", "A01", Date(2024, 3, 1), "500", "100");
        charge("M001", "A01", Date(2024, 4, 1), "500", "0");
        charge("M001", "A02", Date(2024, 2, 15), "300", "0");
        charge("M002", "A02", Date(2024, 5, 1), "150", "0");
        charge("M003", "A01", Date(2024, 1, 1), "500", "500");
        charge("M003", "A02", Date(2024, 1, 1), "80", "0", 1);
    }

    void charge(const QString& member, const QString& item, Date due, const QString& amount, const QString& paid,
                int closed = 0) {
        office.add("chargei", {{"ctmno", member},
                               {"itemno", item},
                               {"exdate", due},
                               {"amount", Decimal::parse(amount).value()},
                               {"payamo", Decimal::parse(paid).value()},
                               {"clsmark", closed}});
    }

    QStringList texts(const QString& layout, const QString& category = {}) {
        auto form = clerk.open("debtmsg");
        form.type("ckindno", category)
            .choose("layout", layout)
            .type("prefix", "#ctmname#您好")
            .type("suffix", "請儘速繳納")
            .press("querybtn");
        QStringList found;
        const Cursor& list = form.form().cursor("ctmlist");
        for (int index = 0; index < list.count(); ++index)
            found << list.at(index).text("ctmno") + ":" + list.at(index).text("rem");
        form.press("closebtn");
        return found;
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(Dunning, EachLayoutWritesWhatAMemberStillOwes) {
    EXPECT_THAT(texts("科目分別列預交日顯示第一筆"),
                ElementsAre("M001:王大明您好,03/01/2024年費收入$900,月刊訂閱$300,請儘速繳納",
                            "M002:李小華您好,05/01/2024月刊訂閱$150,請儘速繳納"));
    EXPECT_THAT(texts("科目分別列預交日皆顯示"),
                ElementsAre("M001:王大明您好,03/01/2024 年費收入$900,02/15/2024 月刊訂閱$300,請儘速繳納",
                            "M002:李小華您好,05/01/2024 月刊訂閱$150,請儘速繳納"));
    EXPECT_THAT(texts("總額預交日顯示第一筆"), ElementsAre("M001:王大明您好,02/15/2024未繳費用$1200請儘速繳納",
                                                           "M002:李小華您好,05/01/2024未繳費用$150請儘速繳納"));
    auto form = clerk.open("debtmsg").type("ckindno", "來賓").press("querybtn");
    EXPECT_THAT(office.messages(), ElementsAre("無此期間資料")) << "settled lines are not dunned";
}

/// A code that two records share is dunned once, with its first record, wherever the second stands in stored order.
TEST_F(Dunning, ACodeOfTwoRecordsIsDunnedOnceWithItsFirst) {
    office.add("ctm", {{"ctmno", "M001"}, {"ctmname", "王二明"}, {"motel2", "0911000999"}, {"ckindno", "會員"}});
    EXPECT_THAT(texts("總額預交日顯示第一筆"), ElementsAre("M001:王大明您好,02/15/2024未繳費用$1200請儘速繳納",
                                                           "M002:李小華您好,05/01/2024未繳費用$150請儘速繳納"));
}

/// A chunk's lines come in code order and are walked beside its members: the lines of a code between them that has
/// no record, or whose member is of another category, go to no member's text.
TEST_F(Dunning, LinesOfACodeBetweenTheMembersThatIsNotListedGoToNoText) {
    office.add("ctm", {{"ctmno", "M0012"}, {"ctmname", "張來賓"}, {"motel2", "0944000444"}, {"ckindno", "來賓"}});
    charge("M0012", "A01", Date(2024, 1, 10), "70", "0");
    charge("M0015", "A02", Date(2024, 1, 20), "60", "0");
    const struct {
        QString category;
        QStringList listed;
    } cases[] = {
        {"",
         {"M001:王大明您好,02/15/2024未繳費用$1200請儘速繳納", "M0012:張來賓您好,01/10/2024未繳費用$70請儘速繳納",
          "M002:李小華您好,05/01/2024未繳費用$150請儘速繳納"}},
        {"會員",
         {"M001:王大明您好,02/15/2024未繳費用$1200請儘速繳納", "M002:李小華您好,05/01/2024未繳費用$150請儘速繳納"}},
        {"來賓", {"M0012:張來賓您好,01/10/2024未繳費用$70請儘速繳納"}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(texts("總額預交日顯示第一筆", each.category), each.listed) << each.category.toStdString();
    EXPECT_THAT(texts("科目分別列預交日皆顯示"),
                ElementsAre("M001:王大明您好,03/01/2024 年費收入$900,02/15/2024 月刊訂閱$300,請儘速繳納",
                            "M0012:張來賓您好,01/10/2024 年費收入$70,請儘速繳納",
                            "M002:李小華您好,05/01/2024 月刊訂閱$150,請儘速繳納"));
}

/// A member's lines are stored in no order of their due dates: each item, and the total, take the earliest.
TEST_F(Dunning, EachGroupTakesTheEarliestDueDateOfItsLinesWhateverTheirStoredOrder) {
    office.add("ctm", {{"ctmno", "M004"}, {"ctmname", "林後到"}, {"motel2", "0955000555"}, {"ckindno", "會員"}});
    charge("M004", "A02", Date(2024, 9, 1), "40", "0");
    charge("M004", "A01", Date(2024, 8, 1), "30", "0");
    charge("M004", "A01", Date(2024, 6, 1), "20", "0");
    charge("M004", "A02", Date(2024, 7, 1), "10", "0");
    const struct {
        QString layout, text;
    } cases[] = {
        {"科目分別列預交日顯示第一筆", "M004:林後到您好,06/01/2024年費收入$50,月刊訂閱$50,請儘速繳納"},
        {"科目分別列預交日皆顯示", "M004:林後到您好,06/01/2024 年費收入$50,07/01/2024 月刊訂閱$50,請儘速繳納"},
        {"總額預交日顯示第一筆", "M004:林後到您好,06/01/2024未繳費用$100請儘速繳納"},
    };
    for (const auto& each : cases) {
        const QStringList listed = texts(each.layout);
        ASSERT_EQ(listed.size(), 3) << each.layout.toStdString();
        EXPECT_EQ(listed.back(), each.text) << each.layout.toStdString();
    }
}

TEST_F(Dunning, TicketRowsGoUnderTheDunningAccountAndOverLongTextsAreNamed) {
    SmsServer server;
    office.settings().set(setting::dunningProvider, "0");
    office.settings().set(setting::dunningAccount, "dun01");
    office.settings().setSecret(Secret::DunningPassword, "dpw");
    office.settings().setVariable("_xsmshost", server.host());
    auto form = clerk.open("debtmsg").press("querybtn").press("selectbtn");
    form.clickCell(1, "內容");
    clerk.window("deditdesc").type("rem", QString(81, QChar(0x4e00))).press("closebtn");
    form.press("sendbtn");
    EXPECT_THAT(server.targets(), ElementsAre(Says("username=dun01&password=dpw&dstaddr=0911000111&")));
    EXPECT_THAT(office.messages(), ElementsAre("M002,簡訊過長無法發送", Says("簡訊傳送完成!")));
    EXPECT_THAT(form.column("ctmno"), IsEmpty()) << "the send consumes its list, the over-long text too";

    office.settings().set(setting::dunningProvider, "2");
    form.press("querybtn").press("selectbtn").press("sendbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("ISP尚未提供傳送服務")));
    EXPECT_EQ(server.targets().size(), 1);
}

TEST_F(Dunning, ARowWithAnEmptyTextIsSkippedAndLeavesTheListWithTheRest) {
    SmsServer server;
    office.settings().set(setting::dunningProvider, "0");
    office.settings().setVariable("_xsmshost", server.host());
    auto form = clerk.open("debtmsg").press("querybtn").press("selectbtn");
    form.clickCell(1, "內容");
    clerk.window("deditdesc").type("rem", "  ").press("closebtn");
    form.press("sendbtn");
    EXPECT_THAT(server.targets(), ElementsAre(Says("dstaddr=0911000111&")));
    EXPECT_THAT(office.messages(), ElementsAre(Says("簡訊傳送完成!")));
    EXPECT_THAT(form.column("ctmno"), IsEmpty());
}

/// A list of many debtors holds little more than their row ids, whatever their number, and reads each chunk's texts
/// from one read of its members' lines and items: a few waits for the server, not several a member.
TEST_F(Dunning, ALongListHoldsLittleMoreThanItsRowIdsAndReadsItsTextsByTheChunk) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    // A server that has gathered no statistics of the new lines yet plans the join of lines and members as if few
    // lines were open.
    const int many = onServer() ? 2'000 : 20'000;
    addCustomers(office.store(), many);
    office.store().execute("INSERT INTO chargei (ctmno, itemno, exdate, amount, payamo) SELECT ctmno, 'A01', ?, 100, 0 "
                           "FROM ctm WHERE ctmno LIKE 'D%'",
                           {Date(2024, 6, 1)});
    auto form = clerk.open("debtmsg").type("prefix", "#ctmname#您好");
    const double before = heapInUse();
    const qulonglong trips = roundTripsOf([&] { form.press("querybtn"); });
    // A few chunks of whole rows; the whole list would take some 60 MB on files.
    EXPECT_LT(heapInUse() - before, 10.0 * 1024 * 1024);
    if (onServer()) {
        EXPECT_LE(trips, 20u);
    }
    const Cursor& list = form.form().cursor("ctmlist");
    ASSERT_EQ(list.count(), many + 2) << office.messages().join('\n').toStdString();
    EXPECT_EQ(list.at(many - 1).text("rem"), "客戶" + QString::number(many) + "您好,06/01/2024年費收入$100,");
    EXPECT_EQ(list.at(many + 1).text("rem"), "李小華您好,05/01/2024月刊訂閱$150,");
}

} // namespace
} // namespace nv::test
