/*
 * Drives the entry windows for messages (svevent) and to-do items (wkmsg) the way a clerk would,
 * by typing, pressing keys and buttons and reading the boxes back. Office holds the store, the
 * settings and the notices shown, and Clerk opens windows on that same office, so a test can act
 * in a window and then look at the stored rows. The tests cover numbering on New and on saving,
 * the entry of dates and times, the calendar, and the search windows with their result lists. The
 * scheme setting has to be set before New is pressed, because it decides how the number comes
 * about and where the cursor goes.
 */
#include "support/clerk.h"

#include <QCalendarWidget>

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class MessageForms : public testing::Test {
protected:
    // C001 supplies what the form fills in once its code is typed, S01 the name shown beside a
    // staff code, and the two prefixes keep message numbers (T) apart from to-do numbers (W).
    MessageForms() {
        office.add("ctm", {{"ctmno", "C001"},
                           {"ctmname", "翠嶺貿易"},
                           {"tel1", "02-2700-1234"},
                           {"fax1", "02-2700-9999"},
                           {"attention", "林經理"},
                           {"addressc", "台北市信義路一段1號"}});
        office.add("sales", {{"salesno", "S01"}, {"salesname", "陳小華"}});
        office.settings().set(setting::messagePrefix, "T");
        office.settings().set(setting::todoPrefix, "W");
    }

    Office office;
    // Declared after office, because members are built in that order and the clerk needs a
    // finished office.
    Clerk clerk{office};
};

TEST_F(MessageForms, ANewMessageShowsItsNumberAndTakesItOnSave) {
    office.settings().set(setting::messageScheme, "0");
    Window form = clerk.open("svevent").press("newbtn");
    EXPECT_EQ(form.text("tradeno"), "T00001");
    EXPECT_EQ(form.value("tradedate").date(), Date(2025, 6, 16));
    // The office's clock stands at 10:30 on 16 June 2025, so the expected dates and times can be
    // written out here.
    EXPECT_EQ(form.text("tradetime"), "10:30:00");
    form.type("ctmno", "C001").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("attention"), "林經理");
    // Leaving the code box fills in the customer's tel1 even over a number that was typed before.
    form.type("tel", "0911").type("ctmno", "C001").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("tel"), "02-2700-1234");
    form.type("askmemo", "請回電").press("clsmark");
    EXPECT_EQ(form.value("clsdate").date(), Date(2025, 6, 16));
    form.key(Qt::Key_F3);
    // messages() hands over the notices shown since it was last read, so reading it here clears
    // away those of the save.
    office.messages();
    EXPECT_THAT(office.column("svevent", "tradeno"), ElementsAre("T00001"));
    EXPECT_THAT(office.column("crseqno", "sveventno"), ElementsAre("T00001"));

    // The number shown by New is only a preview: giving up the entry adds no row to crseqno, which
    // still holds just the saved T00001.
    form.press("newbtn").press("abortbtn");
    EXPECT_THAT(office.column("crseqno", "sveventno"), ElementsAre("T00001"));
}

TEST_F(MessageForms, ADateSchemeShowsTheNumberOfTheDayAndRefusesAnEmptyDate) {
    office.settings().set(setting::messageScheme, "2");
    Window form = clerk.open("svevent").press("newbtn");
    EXPECT_EQ(form.text("tradeno"), "");
    // Year 114 of the Republic is 2025, so 1 June gives 0114, 06, 01 and the day's first serial
    // 01. Until a date is entered the number stays blank.
    form.type("tradedate", "114.6.1").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("tradeno"), "0114060101");

    // The answer is laid ready before the key press that brings up the notice.
    office.answer(Answer::Cancel);
    form.type("tradedate", "").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre("　服務日期未輸入")) << "the message keeps its full-width space";
    // F3 brings the same notice a second time and stores nothing, so a message cannot get in
    // without its date under this scheme.
    form.type("askmemo", "x").key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre("　服務日期未輸入"));
    EXPECT_TRUE(office.column("svevent", "tradeno").isEmpty());
}

TEST_F(MessageForms, NewPutsTheCursorInTheDateWhereTheNumberFollowsIt) {
    // With scheme 1 the cursor goes to the number box. With the other schemes listed here it goes
    // to the date, for to-do items under scheme 0 as well.
    const struct {
        const char* window;
        const Setting& scheme;
        const char* chosen;
        const char* focused;
    } cases[] = {
        {"svevent", setting::messageScheme, "2", "tradedate"}, {"svevent", setting::messageScheme, "1", "tradeno"},
        {"wkmsg", setting::todoScheme, "3", "tradedate"},      {"wkmsg", setting::todoScheme, "0", "tradedate"},
        {"wkmsg", setting::todoScheme, "1", "tradeno"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(QString("%1 scheme %2").arg(each.window, each.chosen).toStdString());
        office.settings().set(each.scheme, each.chosen);
        // abortbtn ends the entry but leaves the window open, so later rounds for the same window
        // reuse it and press New again.
        Window form = clerk.isOpen(each.window) ? clerk.window(each.window) : clerk.open(each.window);
        form.press("newbtn");
        EXPECT_EQ(form.focused(), each.focused);
        form.press("abortbtn");
    }
}

TEST_F(MessageForms, ATimeBoxTakesOnlyATimeAndItsPresetOrRefusedTextIsTypedOver) {
    office.settings().set(setting::todoScheme, "1");
    // Pressing the empty time box itself presets the current time and leaves it selected. The text
    // typed next, which names no box and goes where the cursor is, therefore replaces the preset
    // and is not added to it.
    Window form = clerk.open("wkmsg").press("newbtn").press("pshiptime");
    EXPECT_EQ(form.text("pshiptime"), "10:30:00");
    form.type("11:15");
    EXPECT_EQ(form.text("pshiptime"), "11:15");

    const auto selected = [&] { return form.form().control("rctime").widget()->property("selectedText").toString(); };
    // A null second entry means that the time is refused: a part too many, hour 24, minute 60, or
    // no colon. 9:05 is accepted and stored with a leading zero as 09:05, seconds may be given,
    // and an empty box is allowed.
    const std::pair<const char*, const char*> times[] = {
        {"05:22:25:9935", nullptr}, {"24:00", nullptr},       {"9:60", nullptr}, {"0930", nullptr},
        {"9:05", "09:05"},          {"23:59:59", "23:59:59"}, {"", ""},
    };
    for (const auto& [typed, stored] : times) {
        form.type("rctime", typed).key(Qt::Key_Tab);
        if (!stored) {
            EXPECT_THAT(office.messages(), ElementsAre(Says("時間不正確"))) << typed;
            EXPECT_EQ(form.focused(), "rctime") << typed;
            // The refused text stays in the box, wholly selected, so that the next typing replaces
            // it.
            EXPECT_EQ(selected(), typed);
            continue;
        }
        EXPECT_EQ(form.value("rctime"), Value(stored)) << typed;
        EXPECT_NE(form.focused(), "rctime") << typed;
    }

    // 1:2 is refused, which keeps the cursor in rctime with the text selected. 08:00 then takes
    // its place; had the cursor moved on, it would have landed in another box.
    form.type("rctime", "1:2").key(Qt::Key_Tab).type("08:00").key(Qt::Key_Tab);
    EXPECT_EQ(form.value("rctime"), Value("08:00"));
}

/// Picks a day in the open calendar and takes it.
void pickInCalendar(Clerk& clerk, Date day) {
    // Works on a calendar that is already open, so a calendar button must have been pressed
    // before.
    Window calendar = clerk.window("nvcalendar");
    clerk.perform([&] { calendar.form().findChild<QCalendarWidget*>()->setSelectedDate(day.toQDate()); });
    calendar.press("okbtn");
}

TEST_F(MessageForms, ACalendarButtonFirstFillsTodayAndThenTakesTheChosenDay) {
    office.settings().set(setting::todoScheme, "1");
    Window form = clerk.open("wkmsg").press("newbtn");
    EXPECT_TRUE(form.value("pshipdate").isEmpty());
    // The empty box gets today's date as soon as the button is pressed, before any day is chosen.
    form.press("pshipdate_calendar");
    EXPECT_EQ(form.value("pshipdate").date(), Date(2025, 6, 16));
    // Closed unchosen, the calendar leaves today in the box.
    clerk.window("nvcalendar").press("cancelbtn");
    EXPECT_EQ(form.value("pshipdate").date(), Date(2025, 6, 16));
    form.press("okdate_calendar");
    pickInCalendar(clerk, Date(2025, 7, 3));
    EXPECT_EQ(form.value("okdate").date(), Date(2025, 7, 3));

    // Giving up the entry also locks the calendar button, so no date can be filled in outside an
    // entry.
    form.press("abortbtn");
    EXPECT_FALSE(form.isUsable("pshipdate_calendar"));
    EXPECT_FALSE(clerk.isOpen("nvcalendar"));
}

TEST_F(MessageForms, TheSearchFindsAMessageByAPartOfTheName) {
    office.add("svevent", {{"tradeno", "T1"}, {"ctmname", "翠嶺貿易"}});
    office.add("svevent", {{"tradeno", "T2"}, {"ctmname", "山海商行"}, {"tel", "0933444555"}});
    Window form = clerk.open("svevent").press("seabtn");
    Window search = clerk.window("svevsfmt");
    // The typed part comes from the middle of 山海商行, so a match need not start at the beginning of
    // the name.
    search.type("ctmname", "海商");
    // Once one criterion is filled the others are locked, which keeps a search to a single
    // criterion.
    EXPECT_FALSE(search.isUsable("tel"));
    search.press("okbtn");
    EXPECT_THAT(clerk.window("looksvev").column("tradeno"), ElementsAre("T2"));
    // Taking the row in the result list also brings that message up in the form that began the
    // search.
    clerk.window("looksvev").press("okbtn");
    EXPECT_EQ(form.text("tradeno"), "T2");
}

TEST_F(MessageForms, ASearchGivesTheNumberAsWideAsItsFieldAndACancelledListABlankOne) {
    office.add("svevent", {{"tradeno", "T1"}, {"ctmname", "翠嶺貿易"}});
    office.add("wkmsg", {{"tradeno", "W1"}, {"wksub", "報價"}});
    // Results are padded with spaces to a fixed width: T1 with 8 spaces makes 10. A to-do number
    // taken from the list is 20 wide, W1 with 18, but only 10 wide when it was typed as the
    // criterion. A cancelled list gives 10 spaces.
    const struct {
        const char* window;
        const char* box;
        const char* text;
        const char* inList; ///< The button pressed in the result list, if one opens.
        QString given;
    } cases[] = {
        {"svevsfmt", "tradeno", "T1", nullptr, "T1        "},
        {"svevsfmt", "ctmname", "翠嶺", "okbtn", "T1        "},
        {"svevsfmt", "ctmname", "翠嶺", "cancelbtn", QString(10, ' ')},
        {"wkmsgsfmt", "tradeno", "W1", nullptr, "W1        "},
        {"wkmsgsfmt", "wksub", "報價", "okbtn", "W1" + QString(18, ' ')},
        {"wkmsgsfmt", "wksub", "報價", "cancelbtn", QString(10, ' ')},
    };
    for (const auto& test : cases) {
        clerk.ask(test.window).type(test.box, test.text).press("okbtn");
        // A search by number answers at once without a list, so there is nothing more to press.
        if (test.inList)
            clerk.window(test.window == QString("svevsfmt") ? "looksvev" : "lookwkmsg").press(test.inList);
        // Stops the test here when there is no result, since the next line reads through it.
        ASSERT_TRUE(clerk.result()) << test.window << ' ' << test.box;
        EXPECT_EQ(clerk.result()->text(), test.given) << test.window << ' ' << test.box << ' ' << test.inList;
    }
    clerk.ask("wkmsgsfmt").press("cancelbtn");
    // Cancelling the search window itself gives no result at all, unlike the blank number of a
    // cancelled list.
    EXPECT_EQ(clerk.result(), std::nullopt);
}

TEST_F(MessageForms, AToDoItemIsNumberedByItsSchemeAndFoundBySubject) {
    office.settings().set(setting::todoScheme, "3");
    Window form = clerk.open("wkmsg").press("newbtn");
    form.type("tradedate", "114.6.16").key(Qt::Key_Tab);
    // The prefix W, then 14 from the year 114, 06 for June and a serial of four digits.
    EXPECT_EQ(form.text("tradeno"), "W14060001");
    form.type("wksub", "寄送報價單").type("salesno", "S01").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("salesnoname"), "陳小華");
    form.key(Qt::Key_F3);
    office.messages();
    EXPECT_THAT(office.column("wkmsg", "tradeno"), ElementsAre("W14060001"));

    form.press("seabtn");
    clerk.window("wkmsgsfmt").type("wksub", "報價").press("okbtn");
    EXPECT_THAT(clerk.window("lookwkmsg").column("人員名稱"), ElementsAre(""));
    clerk.window("lookwkmsg").press("okbtn");
    EXPECT_EQ(form.text("tradeno"), "W14060001");
}

} // namespace
} // namespace nv::test
