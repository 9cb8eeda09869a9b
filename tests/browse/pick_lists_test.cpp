/*
 * Checks the pick lists that forms open to choose a code: which rows they offer, where they begin
 * and what they answer. The first test compares each named code list with its table in a sample
 * office; the others enter a few rows by hand and pass the start value as the window's argument.
 * In each case the clerk opens the list, a key, button or double click closes it, and
 * clerk.result() holds the answer.
 */
#include "classes/grids/table_view.h"
#include "sample_office/sample_office.h"
#include "support/clerk.h"

#include <QTemporaryDir>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(PickLists, EveryCodeListOffersItsOwnCodes) {
    const QTemporaryDir folder;
    makeSampleOffice(folder.path(), 30);
    Office office(folder.path());
    Clerk clerk(office);
    using namespace codes;
    // Only the lists named here are covered, so a new code list has to be added by hand.
    for (const CodeList& list :
         {customers, customerClasses, membershipTypes, memberTemplates, ceremonies,     prospects, prospectGrades,
          markets,   salespeople,     users,           goods,           goodsTemplates, cases,     appointments,
          documents, faxes,           quotations,      items,           vouchers,       charges,   payments,
          rentals,   returns,         phoneMessages,   toDoItems}) {
        SCOPED_TRACE(list.pickList);
        Window window = clerk.ask(list.pickList);
        // Without a start value the list has to offer as many rows as its table holds.
        EXPECT_EQ(window.rowCount(), office.column(list.table, list.keyField).size());
        // A column over a field that the view lacks throws here.
        for (const ListColumn& column : window.form().controlsOf<showgrid>().front()->view().columns())
            window.column(column.caption);
        // The last row has to be the highest key, which the query below fetches by sorting
        // downwards. This checks the ascending order of the list as well as its answer.
        window.key(Qt::Key_End).key(Qt::Key_Return);
        EXPECT_EQ(clerk.result(), office.store().selectValue(
                                      QString("SELECT %1 FROM %2 ORDER BY 1 DESC").arg(list.keyField, list.table)));
    }
}

TEST(PickLists, BeginAtTheStartValueAndNameTheMember) {
    Office office;
    office.add("ctm", {{"ctmno", "M1"}, {"ctmname", "王小明"}});
    // Stored out of order, and with a member M9 who is not among the customers. The list has to
    // sort the numbers itself and keep C3 with an empty name.
    for (const auto& [number, member] : {std::pair{"C3", "M9"}, {"A1", "M1"}, {"B2", "M1"}})
        office.add("charge", {{"tradeno", number}, {"ctmno", member}});
    Clerk clerk(office);

    // The start value need not exist: "B" drops A1 and begins at B2.
    Window list = clerk.ask("seekcharge", {.arguments = {"B"}});
    EXPECT_THAT(list.column("收費單號"), ElementsAre("B2", "C3"));
    EXPECT_THAT(list.column("會員名稱"), ElementsAre("王小明", ""));
    list.doubleClickCell(1, "建檔日期");
    EXPECT_EQ(clerk.result(), Value("C3"));

    // No number reaches "D", so the list is empty and OK answers with an empty value. Escape below
    // gives no answer at all.
    clerk.ask("seekcharge", {.arguments = {"D"}}).press("okbtn");
    EXPECT_EQ(clerk.result(), Value(""));
    clerk.ask("seekcharge").key(Qt::Key_Escape);
    EXPECT_EQ(clerk.result(), std::nullopt);
}

TEST(PickLists, PhrasesAreAllListedAndComeBackAsText) {
    Office office;
    office.add("phrase", {{"phraseno", "00001"}, {"phrasename", "謝謝惠顧"}});
    office.add("phrase", {{"phraseno", "00002"}, {"phrasename", "已付清"}});
    Clerk clerk(office);
    // 已付清 sorts before 謝 and would be dropped if the start value limited this list as it does the
    // charges. The answer is the phrase itself and not its number 00002.
    clerk.ask("seekphra", {.arguments = {"謝"}}).press("okbtn");
    EXPECT_EQ(clerk.result(), Value("已付清"));
}

} // namespace
} // namespace nv::test
