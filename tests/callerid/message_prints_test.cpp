/*
 * Checks the print windows for messages and to-do items: which rows a preview lists, in which
 * order, and which fields a report reads from the store. A test stores rows, opens a print window
 * through the clerk, fills in its filters, presses the preview button and reads the printed lines
 * back from the office. Filters stay filled between previews of the same window, so later
 * expectations build on what was typed earlier.
 */
#include "classes/forms/print_form.h"
#include "support/clerk.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class MessagePrints : public testing::Test {
protected:
    MessagePrints() {
        office.add("sales", {{"salesno", "S01"}, {"salesname", "陳小華"}});
        // T2 has the earlier date and a name that only begins like that of T1, which tells order
        // by date from order by number and an exact name from a partial one. T3 is the open
        // message and has no staff member.
        message("T1", Date(2025, 6, 2), "翠嶺貿易", "S01", 1);
        message("T2", Date(2025, 6, 1), "翠嶺貿易股份", "S01", 1);
        message("T3", Date(2025, 6, 3), "翠嶺貿易", "", 0);
    }

    void message(const QString& number, Date date, const QString& name, const QString& salesno, int closed) {
        office.add("svevent", {{"tradeno", number},
                               {"tradedate", date},
                               {"ctmname", name},
                               {"salesno", salesno},
                               {"clsmark", closed},
                               {"askmemo", "留言" + number}});
    }

    /// The numbers that a preview lists, in their order.
    QStringList previewed(Window& form, QChar prefix = 'T') {
        // Presses preview, then keeps the words of two characters that start with the prefix. The
        // rows of a test therefore need numbers like T1; a memo such as 留言T1 is not counted, as it
        // starts otherwise.
        form.press("prvbtn");
        QStringList numbers;
        for (const QString& line : office.printout().lines())
            for (const QString& word : line.split(' '))
                if (word.startsWith(prefix) && word.size() == 2)
                    numbers << word;
        return numbers;
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(MessagePrints, ThePeriodListTakesTheExactNameTheStaffMemberAndTheState) {
    Window form = clerk.open("pdaymsg");
    // As it opens, the list takes closed messages only, by date: T2 of 1 June before T1 of 2 June.
    EXPECT_THAT(previewed(form), ElementsAre("T2", "T1"));
    // No customer has this code, so the name box stays empty and does not narrow the list.
    form.type("ctmno", "C9").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("ctmname"), "");
    // The name must match whole, which drops T2 with its longer name, and 全部 lets the open T3 in.
    form.type("ctmname", "翠嶺貿易").choose("kind", "全部");
    EXPECT_THAT(previewed(form), ElementsAre("T1", "T3"));
    form.type("salesno", "S01");
    EXPECT_THAT(previewed(form), ElementsAre("T1"));
    // The name and S01 still apply, and the one open message, T3, has no staff member. Nothing is
    // left, so a notice appears in place of a printout.
    form.choose("kind", "未結").press("prvbtn");
    EXPECT_THAT(office.messages(), ElementsAre("此期間內沒有資料"));
    EXPECT_THAT(office.printouts(), IsEmpty());
}

TEST_F(MessagePrints, OneMessagePrintsAsStored) {
    // The window gets the number of the message to print as its argument.
    Window form = clerk.open("psvevent", {.arguments = {"T1"}});
    form.press("prvbtn");
    EXPECT_THAT(office.printout().lines(), Contains(Says("留言T1")));
}

TEST_F(MessagePrints, ToDoItemsOfAPeriodGoByDateThenNumber) {
    // W3 is stored before W1 with the same date, so the expected W1, W3 shows that the number
    // decides within a day. W2 lies outside the period that the window first offers.
    office.add("wkmsg", {{"tradeno", "W3"}, {"tradedate", Date(2025, 6, 16)}, {"wksub", "寄報價"}, {"salesno", "S01"}});
    office.add("wkmsg", {{"tradeno", "W1"}, {"tradedate", Date(2025, 6, 16)}, {"wksub", "回電"}, {"okmark", 1}});
    office.add("wkmsg", {{"tradeno", "W2"}, {"tradedate", Date(2024, 12, 31)}, {"wksub", "寄報價"}});
    // With this format the boxes below take dates as day/month/year.
    office.settings().set(setting::dateFormat, "3");
    Window form = clerk.open("pdwkmsg");
    EXPECT_THAT(previewed(form, 'W'), ElementsAre("W1", "W3"));
    // Starting on 1 December 2024 brings W2 in, and the subject filter, which matches a part,
    // drops W1 with 回電.
    form.type("xbeginno", "01/12/2024").type("wksub", "報價");
    EXPECT_THAT(previewed(form, 'W'), ElementsAre("W2", "W3"));
    form.type("salesno", "S01");
    EXPECT_THAT(previewed(form, 'W'), ElementsAre("W3"));
    form.type("xbeginno", "17/06/2025").press("prvbtn");
    EXPECT_THAT(office.messages(), ElementsAre("無資料"));
}

/// A message has some fifty fields and a report prints a few: it reads those that its layout or the site's export
/// program names, and those that its rule needs to choose the rows and name the staff.
TEST_F(MessagePrints, EachReportReadsOnlyTheFieldsThatItsLayoutItsProgramAndItsRuleName) {
    office.add("wkmsg", {{"tradeno", "W1"}, {"tradedate", Date(2025, 6, 16)}, {"wksub", "回電"}});
    // The fields read are those of the layout, those of the program and those of the rule
    // together. For pdaymsg, tradeno and askmemo come from the layout and tradetime from the
    // program, while ctmname, clsmark, salesno and salesname appear in neither and come from the
    // rule.
    const struct {
        const char* form;
        QStringList layoutFields, programFields, read;
    } reports[] = {
        {"pdaymsg",
         {"tradeno", "askmemo"},
         {"tradetime"},
         {"tradeno", "tradetime", "ctmname", "askmemo", "clsmark", "salesno", "salesname"}},
        {"psvevent",
         {"tradeno", "askmemo"},
         {"ctmno"},
         {"tradeno", "ctmno", "askmemo", "salesno", "tsalesno", "salesname", "tsalesname"}},
        {"pdwkmsg",
         {"tradeno", "tradedate"},
         {"okmark"},
         {"tradeno", "tradedate", "wksub", "salesno", "okmark", "salesname"}},
    };
    for (const auto& [name, layoutFields, programFields, read] : reports) {
        SCOPED_TRACE(name);
        // Puts rp in place of the first letter, so pdaymsg becomes rpdaymsg.
        const QString layout = QString(name).replace(0, 1, "rp");
        QString columns;
        for (const QString& field : layoutFields)
            columns += QString("column \"%1\" %1 30mm\n").arg(field.toUpper());
        // The layout names its fields in capitals while the fields read are in small letters, so
        // letter case must not matter when they are matched.
        office.write("rpt/" + layout + ".layout", "use list\n" + columns);
        // The script names its fields only in a comment, which is enough for them to be read.
        office.write(QString("prg/ex_%1.js").arg(name), "// Writes " + programFields.join(" and ") + "\n");
        Window form = clerk.open(name, {.arguments = {"T1"}});
        const std::vector<Report> printed = dynamic_cast<PrintForm&>(form.form()).reports();
        // Ends the test unless there is exactly one report, because front() needs one.
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_THAT(fieldNamesOf(printed.front().rows), testing::UnorderedElementsAreArray(read));
        form.press("prvbtn");
        EXPECT_THAT(office.printout().lines(), Contains(Says(QString(name) == "pdwkmsg" ? "W1" : "T1 留言T1")));
    }
}

} // namespace
} // namespace nv::test
