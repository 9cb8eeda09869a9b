/*
 * Checks the two lists of open work, registry for messages and wkregistry for to-do items, and the
 * windows in which an entry is handled and closed. Clicking the mark in a row opens the handling
 * window for that entry; saving there writes to the store and updates the list behind it. The
 * tests set up rows in the store, act through the clerk and compare the rows listed, their colours
 * and the stored fields. Ages and closing dates come from the office's clock, which a test can
 * move.
 */
#include "classes/grids/table_view.h"
#include "support/clerk.h"

#include <QCalendarWidget>

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class OpenLists : public testing::Test {
protected:
    OpenLists() {
        office.add("sales", {{"salesno", "S01"}, {"salesname", "陳小華"}});
        office.add("sales", {{"salesno", "S02"}, {"salesname", "王大同"}});
    }

    // Gives each message a date and the time 09:00, then appends the fields that matter to the
    // test.
    void addMessage(const QString& number, Date date, const Fields& more) {
        Fields fields{{"tradeno", number}, {"tradedate", date}, {"tradetime", "09:00"}};
        fields.insert(fields.end(), more.begin(), more.end());
        office.add("svevent", fields);
    }

    static QColor colourOf(Window& list, int row) {
        // Reads the colour at column 1 of the form's first grid and takes it for the whole row.
        return list.form().controlsOf<xbrowse>().front()->view().colourAt(row, 1);
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(OpenLists, OpenMessagesShowInTheirColoursAndFilter) {
    // Stored out of order on purpose: the list is expected as T1, T2, T3, and T4 stays out because
    // it is closed.
    addMessage("T3", Date(2025, 6, 16), {{"askmemo", "未接來電"}, {"tel", "0911222333"}});
    addMessage("T1", Date(2025, 6, 15), {{"askmemo", "請回電"}, {"salesno", "S01"}, {"impmark", 9}});
    addMessage("T2", Date(2025, 6, 15), {{"askmemo", "未接來電"}, {"impmark", 2}, {"ctmname", "翠嶺貿易"}});
    addMessage("T4", Date(2025, 6, 1), {{"askmemo", "已處理"}, {"clsmark", 1}});
    Window list = clerk.open("registry");
    EXPECT_THAT(list.column("tradeno"), ElementsAre("T1", "T2", "T3"));
    EXPECT_EQ(colourOf(list, 0), QColor(255, 0, 0));
    // T2 holds the same 未接來電 as T3 but shows plain white. It has an impmark of 2 and a customer
    // name, and T3 has neither.
    EXPECT_EQ(colourOf(list, 1), QColor(255, 255, 255));
    EXPECT_EQ(colourOf(list, 2), QColor(203, 252, 252));

    struct Case {
        QString box;
        QString typed;
        std::vector<QString> listed;
    };
    // The clock stands at 16 June, so the messages of 15 June are one day old and T3 is not. T4 is
    // older than three days but closed, so the last filter finds nothing.
    for (const Case& filter : {Case{"days", "1", {"T1", "T2"}}, Case{"tel", "222", {"T3"}},
                               Case{"ctmname", "翠嶺", {"T2"}}, Case{"days", "3", {}}}) {
        // A second window for each filter starts with empty boxes, so the cases do not add up; the
        // first list stays open beside it.
        Window fresh = clerk.open("registry");
        fresh.type(filter.box, filter.typed).press("querybtn");
        EXPECT_THAT(fresh.column("tradeno"), testing::ElementsAreArray(filter.listed)) << filter.box.toStdString();
        fresh.press("closebtn");
    }
    list.choose("salesno", "S01").press("querybtn");
    EXPECT_THAT(list.column("tradeno"), ElementsAre("T1"));
}

TEST_F(OpenLists, AMessageClosedInItsWindowLeavesTheListAndOnlyWhatChangedIsWritten) {
    addMessage("T1", Date(2025, 6, 15), {{"askmemo", "請回電"}, {"ctmname", "翠嶺貿易"}});
    addMessage("T2", Date(2025, 6, 16), {{"askmemo", "未接來電"}});
    Window list = clerk.open("registry");
    list.clickCell(0, "clsmark");
    Window handled = clerk.window("newsvevent");
    EXPECT_EQ(handled.text("tradeno"), "T1");
    // Another station changes the caller's name meanwhile: that stays.
    office.store().execute("UPDATE svevent SET ctmname = '翠嶺貿易股份有限公司' WHERE tradeno = 'T1'");
    // Saving writes the fields changed in this window. Writing the whole row would put back the
    // old name that the window read before the other station's update.
    handled.type("wksos", "已報價").press("clsmark").press("savebtn");
    EXPECT_THAT(office.messages(), ElementsAre("處理完成"));
    const Row stored = *office.store().find("svevent", "tradeno", "T1");
    EXPECT_EQ(stored.integer("clsmark"), 1);
    EXPECT_EQ(stored.date("clsdate"), Date(2025, 6, 16));
    EXPECT_EQ(stored.text("wksos"), "已報價");
    EXPECT_EQ(stored.text("ctmname"), "翠嶺貿易股份有限公司");
    EXPECT_EQ(stored.text("oktime"), "") << "nothing writes it";
    // The list has dropped T1 without the query button being pressed.
    EXPECT_THAT(list.column("tradeno"), ElementsAre("T2"));

    list.clickCell(0, "clsmark");
    // The row disappears while its window is open. The save then finds nothing to update, says so
    // and leaves the window open, so the typed reply is not lost.
    office.store().execute("DELETE FROM svevent WHERE tradeno = 'T2'");
    clerk.window("newsvevent").type("wksos", "回覆").press("savebtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("已被其他工作站刪除")));
    EXPECT_TRUE(clerk.isOpen("newsvevent"));
}

TEST_F(OpenLists, PastMidnightTheAgeAndTheClosingDateFollowTheClock) {
    addMessage("T1", Date(2025, 6, 16), {{"askmemo", "請回電"}});
    Window list = clerk.open("registry");
    list.clickCell(0, "clsmark");
    Window handled = clerk.window("newsvevent");
    office.fakes().clock.time = QDateTime(QDate(2025, 6, 17), QTime(0, 5)); // the windows stay open over midnight
    // The closing date is taken when the mark is pressed. A date remembered from opening the
    // window would give 16 June.
    handled.press("clsmark").press("savebtn");
    EXPECT_EQ(office.store().lookUp("svevent", "tradeno", "T1", "clsdate").date(), Date(2025, 6, 17));

    addMessage("T2", Date(2025, 6, 16), {{"askmemo", "未接來電"}});
    // The age is worked out again at each query, so T2 of 16 June counts as a day old on the 17th
    // although the list was opened the day before.
    list.type("days", "1").press("querybtn");
    EXPECT_THAT(list.column("tradeno"), ElementsAre("T2")) << "a day old by the clock";
}

TEST_F(OpenLists, AStaffCodeMayBeTypedIntoTheStaffFilterOfEitherList) {
    addMessage("T1", Date(2025, 6, 15), {{"salesno", "S01"}});
    addMessage("T2", Date(2025, 6, 15), {{"salesno", "S02"}});
    office.add("wkmsg", {{"tradeno", "W1"}, {"tradedate", Date(2025, 6, 15)}, {"salesno", "S01"}});
    office.add("wkmsg", {{"tradeno", "W2"}, {"tradedate", Date(2025, 6, 15)}, {"salesno", "S02"}});
    for (const auto& [window, first, second] : {std::tuple{"registry", "T1", "T2"}, {"wkregistry", "W1", "W2"}}) {
        Window list = clerk.open(window);
        // The code must take effect both when the button is pressed straight after typing, as
        // here, and after leaving the box with Tab, as in the next query.
        list.type("salesno", "S02").press("querybtn");
        EXPECT_THAT(list.column("tradeno"), ElementsAre(second)) << window;
        list.type("salesno", "S01").key(Qt::Key_Tab).press("querybtn");
        EXPECT_THAT(list.column("tradeno"), ElementsAre(first)) << window;
        // Emptying the box lifts the filter, and both entries come back.
        list.type("salesno", "").press("querybtn");
        EXPECT_THAT(list.column("tradeno"), ElementsAre(first, second)) << window;
        list.press("closebtn");
    }
}

TEST_F(OpenLists, TheMessageDateIsChangedOnlyThroughItsCalendar) {
    // Stored without a date, so that the calendar button has an empty box to fill.
    addMessage("T1", Date(), {{"askmemo", "請回電"}});
    Window list = clerk.open("registry");
    list.clickCell(0, "clsmark");
    Window handled = clerk.window("newsvevent");
    EXPECT_FALSE(handled.isUsable("tradedate"));
    handled.press("tradedate_calendar");
    // Today goes in first, as a starting value; the day chosen below then replaces it and is the
    // one stored.
    EXPECT_EQ(handled.value("tradedate").date(), Date(2025, 6, 16));
    Window calendar = clerk.window("nvcalendar");
    clerk.perform([&] { calendar.form().findChild<QCalendarWidget*>()->setSelectedDate(QDate(2025, 6, 12)); });
    calendar.press("okbtn");
    handled.press("savebtn");
    EXPECT_THAT(office.messages(), ElementsAre("處理完成"));
    EXPECT_EQ(office.store().lookUp("svevent", "tradeno", "T1", "tradedate").date(), Date(2025, 6, 12));
}

TEST_F(OpenLists, OpenToDoItemsShowByUrgencyFilterAndLeaveWhenClosed) {
    // W1 and W2 differ in impmark, kind and age, so each filter below can pick out one of them. W3
    // is finished and must not be listed although it is the oldest.
    office.add("wkmsg", {{"tradeno", "W1"},
                         {"tradedate", Date(2025, 6, 15)},
                         {"wksub", "寄送報價單"},
                         {"salesno", "S01"},
                         {"impmark", 4}});
    office.add("wkmsg", {{"tradeno", "W2"},
                         {"tradedate", Date(2025, 6, 16)},
                         {"wksub", "整理名片"},
                         {"kindno", "行政"},
                         {"impmark", 12}});
    office.add("wkmsg", {{"tradeno", "W3"}, {"tradedate", Date(2025, 6, 10)}, {"okmark", 1}});
    Window list = clerk.open("wkregistry");
    EXPECT_THAT(list.column("tradeno"), ElementsAre("W1", "W2"));
    // An impmark of 4 gives this orange, while the 12 of W2 leaves the row white.
    EXPECT_EQ(colourOf(list, 0), QColor(255, 148, 40));
    EXPECT_EQ(colourOf(list, 1), QColor(255, 255, 255));
    list.type("kindno", "行政").press("querybtn");
    EXPECT_THAT(list.column("tradeno"), ElementsAre("W2"));
    // The kind has to be emptied first: W1 has none, so with 行政 still in the box the filter by age
    // would list nothing.
    list.type("kindno", "").type("days", "1").press("querybtn");
    EXPECT_THAT(list.column("tradeno"), ElementsAre("W1"));

    list.clickCell(0, "okmark");
    clerk.window("newwkmsg").press("okmark").type("okmemo", "已寄出").press("savebtn");
    office.messages();
    EXPECT_THAT(list.column("tradeno"), ElementsAre());
    EXPECT_EQ(office.store().lookUp("wkmsg", "tradeno", "W1", "okmemo").text(), "已寄出");
    // The subject was not touched in the window and comes through the save unchanged.
    EXPECT_EQ(office.store().lookUp("wkmsg", "tradeno", "W1", "wksub").text(), "寄送報價單");
}

} // namespace
} // namespace nv::test
