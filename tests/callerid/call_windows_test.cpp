/*
 * Plays incoming and outgoing calls against a desktop panel and checks the pop-ups, forms and
 * messages that follow. Calls arrive either from a caller ID box, whose library the fixture loads
 * and rings through, or from a call server's fstatus.dbf and tfstatus.dbf in the office folder. A
 * test chooses the edition, opens the panel, causes a call and then polls, because openPanel stops
 * the timer and nothing is seen without a poll. The station's caller state, with its busy lines
 * and the open call form, is shared by panel and windows and has to be clear again once a call is
 * done.
 */
#include "callerid/forms/call_poll.h"
#include "callerid/rules/caller_id_box.h"
#include "platform/dbf/dbf.h"
#include "support/clerk.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A workstation with two customers and a member of staff, whose desktop panel watches for calls.
class Calls : public testing::Test {
protected:
    // The customers hold their numbers in different places: C001 in tel1, and C002 only in the
    // comma-separated tellist. With scheme "0" and prefix "T" the first message is numbered
    // T00001, on which the tests rely.
    Calls() {
        office.add("ctm", {{"ctmno", "C001"},
                           {"ctmname", "翠嶺貿易"},
                           {"tel1", "02-2700-1234"},
                           {"fax1", "02-2700-9999"},
                           {"attention", "林經理"},
                           {"email", "lin@example.tw"},
                           {"addressc", "台北市信義路一段1號"}});
        office.add("ctm", {{"ctmno", "C002"}, {"ctmname", "山海商行"}, {"tellist", "0933444555,"}});
        office.add("sales", {{"salesno", "S01"}, {"salesname", "陳小華"}});
        office.settings().set(setting::messageScheme, "0");
        office.settings().set(setting::messagePrefix, "T");
        office.settings().set(setting::callWindowSeconds, "00");
    }

    /// Puts the box's library where an installation has it, loads it as start-up does in the display edition,
    /// and rings through it.
    void installBox() {
        const QString installed = office.folder() + '/' + QFileInfo(CALLER_ID_BOX).fileName();
        // A failed ASSERT leaves only this helper and not the test that called it, which then goes
        // on without a box.
        ASSERT_TRUE(QFile::copy(CALLER_ID_BOX, installed));
        // The fixture loads the same copy that lies in the office folder, so that the functions it
        // resolves act on the library the program uses. Its own hold also keeps the library in
        // memory once the installation is gone, so timesFreed can still be called then.
        box.setFileName(installed);
        ASSERT_TRUE(box.load()) << box.errorString().toStdString();
        office.settings().set(setting::callerIdEdition, "2");
        // Comes last, since it is built from the edition setting and the folder with the copied
        // library.
        installation.emplace(office.settings(), office.folder());
    }

    // This and the two helpers below need installBox first: without a loaded library resolve gives
    // null, and the call would go through it.
    int timesFreed() { return reinterpret_cast<int (*)()>(box.resolve("StandIn_Frees"))(); }

    // Tests count lines from 1, the library from 0, hence the subtraction here and in
    // timesCleared.
    void ring(int line, const char* number) {
        reinterpret_cast<void (*)(int, const char*)>(box.resolve("StandIn_Ring"))(line - 1, number);
    }

    int timesCleared(int line) { return reinterpret_cast<int (*)(int)>(box.resolve("StandIn_Cleared"))(line - 1); }

    /// The panel, with its watch stopped, so that the test says when it looks.
    CallPoll& openPanel(const QString& panel = "funqzctm") {
        Window desktop = clerk.open(panel);
        auto* poll = desktop.form().findChild<CallPoll*>("Timer1");
        // Throws because ASSERT cannot be used in a function that returns a value.
        if (!poll)
            throw Error("The panel has no watch for calls");
        poll->timer().stop();
        return *poll;
    }

    // Stands for one tick of the timer that openPanel has stopped.
    void poll(CallPoll& watch) {
        clerk.perform([&] { watch.tick(); });
    }

    /// A call server's exchange tables, with fields of its own choosing and a row of its own in each.
    void makeExchangeTables(const std::vector<Fields>& calls = {}) {
        // DateM and note are fields that the second table lacks, so the program has to find its
        // fields by name and get on with different layouts.
        Cursor rows = Cursor::of(
            {"callid C(30)", "telidno C(10)", "wstatus C(1)", "datadate D", "ttime C(8)", "DateM C(20)", "note C(10)"});
        for (const Fields& call : calls) {
            Row& row = rows.append();
            for (const auto& [field, value] : call)
                row.set(field, value);
        }
        writeDbf(office.folder() + "/fstatus.dbf", rows);
        // This table gets one row of its own whatever calls are passed, so a single request
        // written to it makes two rows.
        Cursor own = Cursor::of({"callid C(30)", "telidno C(10)", "wstatus C(1)", "datadate D", "ttime C(8)"});
        own.append().set("callid", "0200000000").set("wstatus", "9");
        writeDbf(office.folder() + "/tfstatus.dbf", own);
    }

    // Empty when no message has this number. Check it before use wherever the message may be
    // missing.
    std::optional<Row> message(const QString& number) { return office.store().find("svevent", "tradeno", number); }

    Office office;
    Clerk clerk{office};
    QLibrary box;
    // Declared last so that it is destroyed first, while the library and the office it was built
    // from still exist.
    std::optional<CallerIdBoxInstallation> installation;
};

TEST_F(Calls, ARingShowsThePopUpOverAModalWindowAndTheAnsweredCallsMessageCompletesIt) {
    installBox();
    office.settings().set(setting::callerIdEdition, "2");
    office.settings().set(setting::outsideLines, "2");
    CallPoll& watch = openPanel();
    // Leaves a modal window open, over which the pop-up has to appear and take a click.
    clerk.ask("getaddr");

    // The letter after the digits is dropped, and the number still matches the customer's
    // 02-2700-1234, which is stored with hyphens.
    ring(1, "0227001234A");
    poll(watch);
    Window popUp = clerk.window("opentel1");
    EXPECT_EQ(popUp.text("ctmname"), "翠嶺貿易");
    EXPECT_EQ(popUp.text("callid"), "0227001234");
    // The call is cleared in the box exactly once after it has been read.
    EXPECT_EQ(timesCleared(1), 1);
    // The missed call is recorded as soon as the pop-up appears, before anyone answers. If nobody
    // does, the record is already there.
    std::optional<Row> missed = message("T00001");
    ASSERT_TRUE(missed);
    EXPECT_EQ(missed->text("askmemo"), "未接來電");
    EXPECT_EQ(missed->text("ctmno"), "C001");
    EXPECT_EQ(missed->text("fax"), "02-2700-9999");
    EXPECT_EQ(missed->text("tradetime"), "10:30");

    popUp.press("answerbtn");
    EXPECT_TRUE(office.station().caller().lineBusy[0]);
    Window customer = clerk.window("ctm");
    EXPECT_EQ(customer.text("ctmno"), "C001");
    customer.press("msgbtn");
    clerk.window("addmsg").type("salesno", "S01").type("askmemo", "請回電報價").press("msgbtn");
    EXPECT_THAT(office.messages(), ElementsAre("留言完成!"));
    // Still T00001: the message typed by the user replaces the missed-call text in the same row.
    EXPECT_EQ(message("T00001")->text("askmemo"), "請回電報價");
    EXPECT_EQ(message("T00001")->text("salesno"), "S01");

    // The call's message is spent: a second one is a message of its own.
    customer.press("msgbtn");
    clerk.window("addmsg").type("salesno", "S01").type("askmemo", "再次來電").press("msgbtn");
    // Reading the messages also empties the list, so this drops the second confirmation before the
    // table is checked.
    office.messages();
    EXPECT_THAT(office.column("svevent", "askmemo"), ElementsAre("請回電報價", "再次來電"));

    // Closing the customer form is what frees the line and ends the call.
    customer.press("closebtn");
    EXPECT_FALSE(office.station().caller().lineBusy[0]);
    EXPECT_FALSE(office.station().caller().callFormOpen);
}

TEST_F(Calls, OnTheMemberDesktopAnAnsweredCallOpensTheMemberFormUnderTheMembersRight) {
    installBox();
    office.settings().set(setting::callerIdEdition, "2");
    office.settings().set(setting::entryScreen, "1");
    office.settings().set(setting::passwordChecking, "1");
    // The customer form is open to this user; the member form is not.
    office.station().login().rights[Address{1, 1}] = Rights{"1111111111"};
    // The first digit is the right to open the form: 0 here refuses it, and the same string with a
    // 1 further down grants it.
    office.station().login().rights[Address{5, 2}] = Rights{"0111111111"};
    CallPoll& watch = openPanel("funqzmeb");
    ring(1, "0227001234");
    poll(watch);
    clerk.window("opentel1").press("answerbtn");
    EXPECT_THAT(office.messages(), ElementsAre("使用權限不足,不可使用此功能"));
    EXPECT_FALSE(clerk.isOpen("meb"));
    EXPECT_FALSE(clerk.isOpen("ctm"));

    // The right is changed while the panel stays open, and the next call already has to follow it.
    office.station().login().rights[Address{5, 2}] = Rights{"1111111111"};
    ring(1, "0227001234");
    poll(watch);
    clerk.window("opentel1").press("answerbtn");
    EXPECT_FALSE(clerk.isOpen("ctm"));
    Window member = clerk.window("meb");
    EXPECT_EQ(member.text("ctmno"), "C001");
    EXPECT_TRUE(office.station().caller().callFormOpen);
    member.press("msgbtn");
    clerk.window("addmsg").type("salesno", "S01").type("askmemo", "會員續約").press("msgbtn");
    EXPECT_THAT(office.messages(), ElementsAre("留言完成!"));
    // T00002, because the refused call had already been recorded as T00001.
    EXPECT_EQ(message("T00002")->text("askmemo"), "會員續約");
    EXPECT_EQ(message("T00002")->text("ctmno"), "C001");
    member.press("closebtn");
    EXPECT_FALSE(office.station().caller().callFormOpen);
    // Compares with an array of four false values: no line may stay busy after either call.
    EXPECT_EQ(office.station().caller().lineBusy, (std::array<bool, 4>{}));
}

TEST_F(Calls, ABusyLineIsNotReadAndADismissedPopUpFreesIt) {
    installBox();
    office.settings().set(setting::callerIdEdition, "2");
    office.settings().set(setting::outsideLines, "1");
    CallPoll& watch = openPanel();
    office.station().caller().lineBusy[0] = true;
    ring(1, "0955000111");
    ring(2, "0955000222");
    poll(watch);
    EXPECT_FALSE(clerk.isOpen("opentel1"));
    EXPECT_FALSE(clerk.isOpen("opentel2"));

    // No new ring is made: the call that came while the line was busy is still waiting in the box
    // and is read by this poll.
    office.station().caller().lineBusy[0] = false;
    poll(watch);
    Window popUp = clerk.window("opentel1");
    EXPECT_EQ(popUp.text("ctmtype"), "未知來電");
    EXPECT_EQ(message("T00001")->text("ctmno"), "");
    // The caller matches no customer, so the message has an empty customer number but keeps the
    // telephone number.
    EXPECT_EQ(message("T00001")->text("tel"), "0955000111");
    // A click on the window's body, here on the caller's name, dismisses it.
    popUp.press("ctmname");
    EXPECT_FALSE(clerk.isOpen("opentel1"));
    EXPECT_FALSE(office.station().caller().lineBusy[0]);
    EXPECT_EQ(message("T00001")->text("askmemo"), "未接來電");
}

TEST_F(Calls, TheBoxStaysLoadedFromPanelToPanelAndIsFreedOnlyWhenTheProgramEnds) {
    installBox();
    // Later counts are compared with this one, so the test does not depend on the library's
    // counter starting at zero.
    const int freedBefore = timesFreed();
    openPanel();
    clerk.window("funqzctm").form().finish();
    EXPECT_FALSE(clerk.isOpen("funqzctm"));
    EXPECT_EQ(timesFreed(), freedBefore);

    CallPoll& watch = openPanel("funqzmeb");
    ring(1, "0227001234");
    poll(watch);
    EXPECT_TRUE(clerk.isOpen("opentel1"));
    EXPECT_THAT(office.messages(), IsEmpty());
    // Ending the installation plays the end of the program: the box is freed once, and installed()
    // no longer points to it.
    installation.reset();
    EXPECT_EQ(timesFreed(), freedBefore + 1);
    EXPECT_EQ(CallerIdBox::installed(), nullptr);
}

TEST_F(Calls, TypedNumbersRecordNoMissedCall) {
    installBox();
    office.settings().set(setting::callerIdEdition, "2");
    // Under this scheme users type the message numbers themselves. A missed call has nobody to
    // type one, so the pop-up appears but no row is written.
    office.settings().set(setting::messageScheme, "1");
    CallPoll& watch = openPanel();
    ring(1, "0227001234");
    poll(watch);
    EXPECT_TRUE(clerk.isOpen("opentel1"));
    EXPECT_THAT(office.column("svevent", "tradeno"), IsEmpty());
}

TEST_F(Calls, WithoutTheBoxThePanelWarnsOnceAndReadsNothing) {
    office.settings().set(setting::callerIdEdition, "2");
    CallPoll& watch = openPanel();
    EXPECT_THAT(office.messages(), ElementsAre("來電顯示設備未正確連接,無法啟動來電精靈功能"));
    EXPECT_FALSE(watch.timer().isActive());
    // A tick without a box must neither fail nor repeat the warning given when the panel opened.
    poll(watch);
    EXPECT_THAT(office.messages(), IsEmpty());
}

TEST_F(Calls, TheCallServersFirstCallForThisExtensionIsShownAndAnsweredByItself) {
    office.settings().set(setting::callerIdEdition, "1");
    office.settings().set(setting::callsOpenTheirForm, "1");
    office.station().caller().extension = "12";
    // Only the third row fits, having extension 12 and status 1. The first two are for extensions
    // 3 and 1, the latter showing that the whole extension is compared and not its beginning. The
    // last is for 12, but its status 2 marks a request to dial.
    makeExchangeTables({{{"callid", "0200000001"}, {"telidno", "3"}, {"wstatus", "1"}, {"DateM", "1"}},
                        {{"callid", "0933444555"}, {"telidno", "1"}, {"wstatus", "1"}, {"DateM", "3"}},
                        {{"callid", "0911222333"}, {"telidno", "12"}, {"wstatus", "1"}, {"DateM", "2"}},
                        {{"callid", "0200000002"}, {"telidno", "12"}, {"wstatus", "2"}, {"DateM", "0"}}});
    CallPoll& watch = openPanel();
    // Look-ups are counted from here, so that those made before the poll do not matter.
    const int before = watch.lookUps();
    poll(watch);
    EXPECT_THAT(watch.callBox().widget()->property("text").toString().toStdString(), testing::HasSubstr("0911222333"));
    Window unknown = clerk.window("tunknow");
    EXPECT_EQ(unknown.text("callid"), "0911222333");
    EXPECT_TRUE(office.station().caller().callFormOpen);

    // While the call is handled the watch rests.
    poll(watch);
    // Both look-ups belong to the first poll; the second adds none while the form for the call is
    // open.
    EXPECT_EQ(watch.lookUps(), before + 2);

    unknown.type("ctmno", "N001").type("ctmname", "新客戶").press("newbtn");
    EXPECT_THAT(office.messages(), ElementsAre("新增完成"));
    // The caller's number was not typed in; it goes from the call into the new customer's tel1.
    EXPECT_EQ(office.store().lookUp("ctm", "ctmno", "N001", "tel1").text(), "0911222333");
    clerk.window("ctm").press("closebtn");
    EXPECT_FALSE(office.station().caller().callFormOpen);
    EXPECT_EQ(office.station().caller().lineBusy, (std::array<bool, 4>{}));
}

TEST_F(Calls, AMissingOrHalfWrittenExchangeTableDoesNoHarm) {
    office.settings().set(setting::callerIdEdition, "1");
    CallPoll& watch = openPanel();
    // Neither exchange table exists yet, and the tick has to pass over that quietly.
    poll(watch);
    makeExchangeTables({{{"callid", "0911222333"}, {"wstatus", "1"}}});
    QFile table(office.folder() + "/fstatus.dbf");
    ASSERT_TRUE(table.open(QIODevice::ReadWrite));
    // Cuts the file in half, as a reader might meet it while the server is still writing.
    table.resize(table.size() / 2);
    table.close();
    poll(watch);
    EXPECT_FALSE(watch.callBox().isVisible());
    EXPECT_THAT(office.messages(), IsEmpty());
    EXPECT_EQ(watch.lookUps(), 0);
}

TEST_F(Calls, ACallerWhoMayNotOpenTheCustomerFormIsNotAnsweredAutomatically) {
    office.settings().set(setting::callerIdEdition, "1");
    office.settings().set(setting::callsOpenTheirForm, "1");
    office.settings().set(setting::passwordChecking, "1");
    // Refuses the customer form while calls are set to open their form by themselves.
    office.station().login().rights[Address{1, 1}] = Rights{"0111111111"};
    makeExchangeTables({{{"callid", "0227001234"}, {"wstatus", "1"}}});
    CallPoll& watch = openPanel();
    poll(watch);
    // The automatic attempt is dropped without a message, which would otherwise come up unasked.
    // The same refusal is spoken when the user presses the button below.
    EXPECT_FALSE(clerk.isOpen("ctm"));
    EXPECT_THAT(office.messages(), IsEmpty());
    clerk.perform([&] { watch.callBox().widget()->setFocus(); });
    Window desktop = clerk.window("funqzctm");
    desktop.press("phonecall");
    EXPECT_THAT(office.messages(), ElementsAre("使用權限不足,不可使用此功能"));
}

TEST_F(Calls, AnUnknownCallerIsAddedToACustomersNumbersOrLeftAMessage) {
    office.add("ctm", {{"ctmno", "C003"}, {"ctmname", "山海分店"}, {"tellist", "0911"}});
    // The arguments are the caller's number and the number of the message already recorded for the
    // call, here none.
    Window unknown = clerk.open("tunknow", {.arguments = {"0966777888", ""}});
    // Both buttons need a customer code. The name alone must not create a customer, which the
    // check of the table confirms.
    unknown.type("ctmname", "無代號").press("newbtn").press("groupbtn");
    EXPECT_THAT(office.messages(), ElementsAre("未輸入客戶代號,無法新增客戶", "未輸入客戶資料,故無法加入電話群組"));
    EXPECT_THAT(office.column("ctm", "ctmname"), testing::Not(testing::Contains("無代號")));
    // 山海 is part of two names, 山海商行 (C002) and 山海分店 (C003), so row 1 of the list is C003.
    unknown.type("ctmname", "山海").press("findbtn");
    Window list = clerk.window("lookctm");
    list.doubleClickCell(1, "ctmno");
    EXPECT_EQ(unknown.text("ctmno"), "C003");
    unknown.press("groupbtn");
    // The stored list "0911" had no closing comma. One is put in before the new number, so that
    // the two do not run together, and another after it.
    EXPECT_EQ(office.store().lookUp("ctm", "ctmno", "C003", "tellist").text(), "0911,0966777888,");
    clerk.window("ctm").press("closebtn");

    unknown = clerk.open("tunknow", {.arguments = {"0966777888", ""}}).type("ctmname", "山海").press("findbtn");
    clerk.window("lookctm").press("cancelbtn");
    bool shownInATransaction = false;
    // Runs while each message box is up and remembers whether any of them found a transaction
    // open.
    office.whileShown([&](const Message&) { shownInATransaction |= office.store().inTransaction(); });
    unknown.type("ctmno", "C999").press("groupbtn");
    EXPECT_THAT(office.messages(), ElementsAre("找不到任何客戶可以加入電話群組", "未輸入客戶資料,故無法加入電話群組"));
    EXPECT_FALSE(shownInATransaction) << "a box never waits with the write lock held";
    unknown.press("closebtn");

    Window again = clerk.open("tunknow", {.arguments = {"0966777888", ""}});
    // The missing entries are reported one at a time, first the text and then the member of staff,
    // and what was typed before stays in the window.
    again.type("ctmname", "路人甲").type("addressc", "高雄市").press("msgbtn");
    EXPECT_THAT(office.messages(), ElementsAre("未輸入留言內容"));
    again.type("askmemo", "找林經理").press("msgbtn");
    EXPECT_THAT(office.messages(), ElementsAre("未輸入轉交業務"));
    again.type("salesno", "S01").press("msgbtn");
    EXPECT_THAT(office.messages(), ElementsAre("留言完成!"));
    // Still the first number: the refused attempts have used none up.
    const Row written = *message("T00001");
    EXPECT_EQ(written.text("tel"), "0966777888");
    EXPECT_EQ(written.text("address"), "高雄市");
    EXPECT_EQ(written.text("ctmno"), "");
    EXPECT_FALSE(clerk.isOpen("tunknow"));
    EXPECT_FALSE(office.station().caller().callFormOpen);

    // After a search the message keeps the caller's number and the address in the box, not the customer's blanks.
    Window searched = clerk.open("tunknow", {.arguments = {"0966777888", ""}}).type("ctmname", "山海");
    // The chosen customer C003 has no telephone and no address, so blanks would show in the
    // message if the customer's data replaced the caller's.
    searched.press("findbtn");
    clerk.window("lookctm").doubleClickCell(1, "ctmno");
    searched.type("addressc", "台中市").type("askmemo", "分店來電").type("salesno", "S01").press("msgbtn");
    EXPECT_THAT(office.messages(), ElementsAre("留言完成!"));
    const Row afterSearch = *message("T00002");
    EXPECT_EQ(afterSearch.text("ctmno"), "C003");
    EXPECT_EQ(afterSearch.text("tel"), "0966777888");
    EXPECT_EQ(afterSearch.text("address"), "台中市");
}

TEST_F(Calls, AMessageForACallWhoseRowIsGoneIsWrittenAfresh) {
    // No message T00099 exists. The text must not be lost in updating a missing row, so it is
    // written as a new message with the next number, T00001.
    Window unknown = clerk.open("tunknow", {.arguments = {"0966777888", "T00099"}});
    unknown.type("askmemo", "請回電").type("salesno", "S01").press("msgbtn");
    EXPECT_THAT(office.column("svevent", "tradeno"), ElementsAre("T00001"));

    // With this scheme no number can be made. The window has to stay open with the text in it, so
    // that the user does not have to type it again.
    office.settings().set(setting::messageScheme, " ");
    Window refused = clerk.open("tunknow", {.arguments = {"0966777888", ""}});
    office.messages();
    refused.type("askmemo", "請回電").type("salesno", "S01").press("msgbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("無法取得留言單號")));
    EXPECT_TRUE(refused.isOpen());
    EXPECT_EQ(refused.text("askmemo"), "請回電");
}

TEST_F(Calls, AMessageThatMeetsItsTableLockedAtAnotherStationWaitsUnderTheNumberItTook) {
    // A second station on the same data, needed because the lock has to be held by somebody else.
    Office other(office);
    other.store().lockTable("svevent");
    // Keeps the test short: the store gives up after 10 milliseconds and shows the box.
    office.store().setLockPatience(std::chrono::milliseconds(10));
    office.answer(Answer::Retry);
    // The lock is released while the box is up, so the Retry answered above succeeds. The answer
    // and this step have to be in place before the message is sent.
    office.whileShown([&](const Message&) { other.store().unlockTable("svevent"); });
    Window unknown = clerk.open("tunknow", {.arguments = {"0966777888", ""}});
    unknown.type("askmemo", "請回電").type("salesno", "S01").press("msgbtn");
    EXPECT_THAT(office.messages(), ElementsAre("目前檔案被鎖定,請重試", Says("留言完成")));
    EXPECT_THAT(office.column("svevent", "tradeno"), ElementsAre("T00001"));
    // The counter also stands at T00001: the retry used the number already taken and did not draw
    // another.
    EXPECT_THAT(office.column("crseqno", "sveventno"), ElementsAre("T00001"));
}

TEST_F(Calls, TheCustomerFormDialsTheListThatTheCallWindowsBuild) {
    // The list takes tel1 without its blanks, then motel2, then the first three parts of tellist.
    // The empty part between the two commas counts as one of the three, so 0955 is left out.
    office.add("ctm", {{"ctmno", "A001"},
                       {"ctmname", "甲"},
                       {"tel1", " 02-1111 "},
                       {"motel2", "0912"},
                       {"tellist", "03-3333,,04-4444,0955"}});
    office.settings().set(setting::callerIdEdition, "1");
    clerk.open("ctm").press("dialbtn");
    EXPECT_THAT(clerk.window("callout").column("tel"), ElementsAre("02-1111", "0912", "03-3333", "", "04-4444"));
}

TEST_F(Calls, ADialRequestGoesIntoBothExchangeTables) {
    office.station().caller().extension = "12";
    Window dial = clerk.open("phonecall");
    dial.type("callid", "02-1234-5678").press("dialbtn");
    // There are no exchange tables yet, so the request is refused and the window stays open for
    // another try.
    EXPECT_THAT(office.messages(), ElementsAre("撥號主機設定錯誤,請檢查"));

    makeExchangeTables();
    dial.press("dialbtn");
    for (const char* table : {"/fstatus.dbf", "/tfstatus.dbf"}) {
        const Cursor rows = readDbf(office.folder() + table);
        // The request is appended, so it is the last row in each table.
        const Row& request = rows.at(rows.count() - 1);
        // The hyphens are taken out of the number before it is written.
        EXPECT_EQ(request.text("callid"), "0212345678") << table;
        EXPECT_EQ(request.text("telidno"), "12");
        EXPECT_EQ(request.text("wstatus"), "2");
        EXPECT_EQ(request.text("ttime"), "10:30");
    }
    // The table's own row and one request: the attempt before the tables existed has left nothing
    // behind.
    EXPECT_EQ(readDbf(office.folder() + "/tfstatus.dbf").count(), 2);

    // A table that cannot take the request is named.
    office.write("tfstatus.dbf", "half written");
    dial.press("dialbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("撥號要求無法寫入tfstatus.dbf")));

    // The keys read the leading digits.
    dial.press("keystar");
    // The box held 02-1234-5678. Reading stops at the first hyphen, which gives 2, and the star
    // key adds one.
    EXPECT_EQ(dial.text("callid"), "3");
    // The digit key appends, making 012; the star key reads that as 12 and leaves 13 without the
    // zero.
    dial.type("callid", "01").press("key2").press("keystar");
    EXPECT_EQ(dial.text("callid"), "13");
    // The hash key subtracts one: 1 becomes 0, and the second press stays at 0 instead of going
    // below it.
    dial.type("callid", "1").press("keyhash").press("keyhash");
    EXPECT_EQ(dial.text("callid"), "0");
}

} // namespace
} // namespace nv::test
