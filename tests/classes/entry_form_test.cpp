// The entry form's own behaviour, tried on the voucher form.

#include "core/change_log.h"
#include "schema/schema.h"
#include "support/clerk.h"

#include "support/refused_writes.h"
#include <gmock/gmock.h>
#include <thread>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Uses the voucher form as an example of an entry form. The prefix C makes the first automatic
// number C00001. Item 4101 is on file, while 9999, which some tests type, is not.
class EntryForms : public testing::Test {
protected:
    EntryForms() {
        office.settings().set(setting::voucherPrefix, "C");
        office.add("costi", {{"itemno", "4101"}, {"itemname", "會費收入"}});
    }

    // Gives each line a text such as C1-2, for the second line of voucher C1, so that a test can
    // tell from the grid alone which stored line it is looking at.
    void storeVouchers(const QStringList& numbers, int lines = 1) {
        for (const QString& number : numbers) {
            office.add("cash", {{"tradeno", number}});
            for (int line = 1; line <= lines; ++line)
                office.add("cashi", {{"tradeno", number},
                                     {"line_no", line},
                                     {"itemno", "4101"},
                                     {"rem", number + '-' + QString::number(line)}});
        }
    }

    // Lists the buttons of the bar that can be used at the moment, in the fixed order written
    // here, which is not necessarily the order on screen. Expected lists have to follow it.
    static QStringList usable(const Window& form) {
        QStringList buttons{"new",   "sea", "edit", "del",  "save", "abort", "prn",
                            "close", "top", "back", "next", "end",  "brow"};
        buttons.removeIf([&](const QString& name) { return !form.isUsable(name + "btn"); });
        return buttons;
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(EntryForms, AddsSavesAndUndoesFromTheKeyboardAlone) {
    // Alt+A begins a new voucher. While it is being entered, saving and undoing are all that the
    // bar allows.
    auto form = clerk.open("cash").key(Qt::Key_A, Qt::AltModifier);
    EXPECT_THAT(usable(form), ElementsAre("save", "abort"));
    EXPECT_EQ(form.text("tradeno"), "C00001");
    EXPECT_EQ(form.focused(), "datadate");

    // Enter leads from the date into the grid and on through item, text and amount, so no field is
    // named after the first. The date is typed without separators.
    form.type("1140601").key(Qt::Key_Return).type("4101").key(Qt::Key_Return).type("六月會費").key(Qt::Key_Return);
    // The Yes answers the question whether to go on, so the save is followed at once by another
    // new voucher, C00002, with an empty grid.
    office.answer(Answer::Yes);
    form.type("1500").key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre("存檔完畢!是否繼續"));
    EXPECT_THAT(office.column("cashi", "rem"), ElementsAre("六月會費"));
    EXPECT_THAT(office.column("cashi", "tradeno"), ElementsAre("C00001"));
    EXPECT_THAT(office.column("cashi", "line_no"), ElementsAre("1"));
    EXPECT_EQ(form.text("tradeno"), "C00002");
    EXPECT_EQ(form.rowCount(), 0);

    // Undo drops the half-typed date without checking it and goes back to the voucher saved last.
    form.type("not a date").key(Qt::Key_F4);
    EXPECT_THAT(office.messages(), IsEmpty());
    EXPECT_EQ(form.text("tradeno"), "C00001");
    EXPECT_EQ(form.cell(0, "tpricea"), "1,500");
    // C00002 was shown but never saved, and the stored counter still stands at C00001. A number is
    // taken by saving, not by beginning a voucher.
    EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre("C00001"));
    EXPECT_THAT(usable(form),
                ElementsAre("new", "sea", "edit", "del", "prn", "close", "top", "back", "next", "end", "brow"));
    EXPECT_FALSE(form.key(Qt::Key_C, Qt::AltModifier).isOpen());
}

// Each way of saving has to finish the box being typed in first, although a shortcut does not move
// the focus as a click on another box would. Otherwise the last entry would be saved unchecked or
// not at all.
TEST_F(EntryForms, WhatIsBeingTypedIsCheckedAndSavedByKeyAccessKeyAndClickAlike) {
    storeVouchers({"C1"});
    auto form = clerk.open("cash");
    const std::function<void()> ways[] = {[&] { form.key(Qt::Key_F3); }, [&] { form.key(Qt::Key_S, Qt::AltModifier); },
                                          [&] { form.press("savebtn"); }};
    int amount = 0;
    for (const auto& save : ways) {
        form.press("editbtn").typeCell(0, "itemno", "9999");
        save();
        // Corrects the item and then types February 30, so the second attempt is stopped by the
        // date alone. The refused text stays in the box.
        form.typeCell(0, "itemno", "4101").type("datadate", "114.2.30");
        save();
        EXPECT_THAT(office.messages(), ElementsAre("此資料不在檔內", Says("日期不正確")));
        EXPECT_EQ(form.text("datadate"), "114.2.30");

        // The amount rises to 1, 2 and 3 over the three ways, so a save that did nothing would
        // leave the former amount behind and be noticed.
        form.type("datadate", "").typeCell(0, "tpricea", QString::number(++amount));
        save();
        EXPECT_THAT(office.column("cashi", "tpricea"), ElementsAre(QString::number(amount)));
        // Empties the list of the message from the successful save, so that the next round starts
        // from nothing.
        office.messages();
    }
}

TEST_F(EntryForms, AFailedSaveShowsItsCodeStoresNothingAndSpendsItsNumber) {
    // The fault strikes at the lines, so the head of the voucher must not remain without them.
    refuseInserts(office.store(), "cashi");
    auto form = clerk.open("cash").press("newbtn").typeCell(0, "itemno", "4101").key(Qt::Key_F3);

    EXPECT_THAT(office.messages(), ElementsAre("存檔不成功!請檢查及重新輸入!(10111111111)"));
    EXPECT_THAT(office.column("cash", "tradeno"), IsEmpty());
    // The failed save used up C00001. The next voucher gets a new number, which leaves a gap in
    // the series but does not hand out the same number twice.
    EXPECT_EQ(form.press("newbtn").text("tradeno"), "C00002");
}

// Another reader holds up the commit itself. The save must then fail as a whole, leaving no
// voucher stored and no transaction open.
TEST_F(EntryForms, ACommitRefusedForLongerThanThePatienceIsAFailedSave) {
    if (onServer())
        GTEST_SKIP() << "On a server a reader never keeps a writer waiting.";
    office.settings().set(setting::voucherSerial, "1");
    storeVouchers({"C1"});
    auto form = clerk.open("cash").press("newbtn").type("tradeno", "C2").typeCell(0, "itemno", "4101");
    // Another station reads the vouchers, and keeps its read lock for longer than this one waits.
    std::atomic<bool> reading = false;
    // Declared after the flag, so the thread is joined before the flag is destroyed. It opens a
    // store of its own on the same folder, as another station would.
    const std::jthread reader([&, folder = office.store().folder()] {
        Store other(officeCatalogue(), folder);
        other.scan("select tradeno from cash", {}, [&](const Row&) {
            // Set from inside the scan, so the read is certain to be under way when the waiting
            // test goes on. The thread then sleeps within the callback, which keeps the read open
            // for a second.
            reading = true;
            reading.notify_one();
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return false;
        });
    });
    // Blocks until the flag is no longer false. Without this the save could finish before the
    // reader had begun, and nothing would be in its way.
    reading.wait(false);
    // 50 milliseconds is well below the second for which the reader holds on, so the patience runs
    // out first.
    office.store().setLockPatience(std::chrono::milliseconds(50));
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre("存檔不成功!請檢查及重新輸入!(01111111111)"));
    EXPECT_THAT(office.column("cash", "tradeno"), ElementsAre("C1"));
    EXPECT_FALSE(office.store().inTransaction());
}

TEST_F(EntryForms, AWaitForAnotherStationsLockCanBeGivenUpAndFailsTheSave) {
    Office other(office);
    office.store().setLockPatience(std::chrono::milliseconds(10));
    auto& dialogs = office.fakes().dialogs;
    // Given up at the first, the second or the third failed try.
    for (const int tries : {1, 2, 3}) {
        SCOPED_TRACE(tries);
        auto form = clerk.open("cash").press("newbtn").typeCell(0, "itemno", "4101");
        // An open transaction at the other station keeps this one from writing. It is held in an
        // optional so that the test can end it at a chosen moment.
        std::optional<Transaction> held(std::in_place, other.store());
        // For three tries the answers are Retry, Retry, Cancel. For one try there is just the
        // Cancel.
        dialogs.answers = std::deque<Answer>(tries - 1, Answer::Retry);
        dialogs.answers.push_back(Answer::Cancel);
        // A wait that cannot be given up would never end: the other station lets go after a few messages.
        dialogs.whileShown = [&](const Message&) {
            // Five messages are more than the three that the longest round expects, so this takes
            // effect only when giving up does not work.
            if (dialogs.shown.size() == 5)
                held.reset();
        };
        form.key(Qt::Key_F3);
        dialogs.whileShown = {};
        // Stops the test here if no message was shown, as front() on an empty list is undefined.
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.front().buttons, (std::vector<Answer>{Answer::Retry, Answer::Cancel}));
        EXPECT_EQ(dialogs.shown.front().title, "訊息視窗");
        // One lock message for each try, and after them the message of the failed save.
        const QStringList asked(tries, "目前檔案被鎖定,請重試");
        EXPECT_EQ(office.messages(), asked + QStringList{"存檔不成功!請檢查及重新輸入!(01111111111)"});
        EXPECT_FALSE(form.isUsable("savebtn")) << "back in browse mode";
        held.reset();
        EXPECT_THAT(office.column("cash", "tradeno"), IsEmpty());
        // The save waited before any number was drawn, so giving up leaves the counter empty. That
        // is why the last part of the test can still expect C00001.
        EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre("")) << "no number taken";
        form.press("closebtn");
    }

    // Waited on until the other station lets go, in the language of the moment the message is shown.
    auto form = clerk.open("cash").press("newbtn").typeCell(0, "itemno", "4101");
    std::optional<Transaction> held(std::in_place, other.store());
    dialogs.answers = {Answer::Retry, Answer::Retry};
    // Switches to English while the first message is showing, so the second message already comes
    // in English. During the second the other station commits, and the last Retry gets through.
    dialogs.whileShown = [&](const Message&) {
        office.settings().set(setting::english, "!");
        if (dialogs.shown.size() == 2)
            held->commit();
    };
    form.key(Qt::Key_F3);
    dialogs.whileShown = {};
    EXPECT_THAT(office.messages(), ElementsAre("目前檔案被鎖定,請重試", "The current file is locked, please try again",
                                               Says("Save success")));
    EXPECT_THAT(office.column("cash", "tradeno"), ElementsAre("C00001"));
}

TEST_F(EntryForms, ASaveThatWaitsForATableLockedAtAnotherStationKeepsTheNumberItTook) {
    Office other(office);
    // A lock on the table, not a transaction: the save can still take its number from seqno and is
    // stopped when it comes to cash.
    other.store().lockTable("cash");
    office.store().setLockPatience(std::chrono::milliseconds(10));
    office.answer(Answer::Retry);
    // Frees the table while the message is showing, so the Retry succeeds. Taking a number again
    // on that retry would store C00002 and leave a gap.
    office.whileShown([&](const Message&) { other.store().unlockTable("cash"); });
    clerk.open("cash").press("newbtn").typeCell(0, "itemno", "4101").key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre("目前檔案被鎖定,請重試", Says("存檔完畢")));
    EXPECT_THAT(office.column("cash", "tradeno"), ElementsAre("C00001"));
    EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre("C00001")) << "one number, taken once";
}

TEST_F(EntryForms, ATypedKeyIsTestedAgainInsideTheSave) {
    // The clerk types the number under this setting, so an empty one and one already stored are
    // both reported.
    office.settings().set(setting::voucherSerial, "1");
    storeVouchers({"A"});
    auto form = clerk.open("cash").press("newbtn").key(Qt::Key_F3).type("tradeno", "A").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre("編號不可空白", "此編號已存在檔內"));

    form.type("tradeno", "B").typeCell(0, "itemno", "4101").typeCell(0, "rem", "typed");
    // B was free when it was typed, and is stored by someone else before the save. The check on
    // leaving the box is therefore not enough, and the save has to look again.
    storeVouchers({"B"});
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre("存檔不成功!請檢查及重新輸入!(01111111111)"));
    EXPECT_EQ(form.form().mode(), EditMode::Browse);
    EXPECT_EQ(form.text("tradeno"), "B");
    // After the failure the form shows the voucher that is really stored under B, not the lines
    // that were typed, and the stored lines are unchanged.
    EXPECT_THAT(form.column("rem"), ElementsAre("B-1"));
    EXPECT_THAT(office.column("cashi", "rem"), ElementsAre("A-1", "B-1"));
}

TEST_F(EntryForms, ASaveWritesOnlyWhatChangedAndNeverToADeletedRecord) {
    storeVouchers({"C1"}, 2);
    auto form = clerk.open("cash").press("editbtn").typeCell(1, "rem", "改過");
    // Changes a column behind the back of the open form, whose copy of the lines still has it
    // empty. Writing whole rows would wipe out K7. Since only changed columns are written, it
    // survives even on the line whose text was edited.
    office.store().execute("update cashi set checkno = 'K7'");
    // The button puts a new line below the one clicked, so it lands between the two stored lines.
    // It has no check number, as it did not exist at the time of the update.
    form.clickCell(0, "rem").press("scmdbtn1").type("4101").key(Qt::Key_F3);
    EXPECT_THAT(form.column("rem"), ElementsAre("C1-1", "", "改過"));
    EXPECT_THAT(form.column("checkno"), ElementsAre("K7", "", "K7"));
    office.messages();

    form.press("editbtn").typeCell(3, "itemno", "4101");
    // The voucher disappears while it is being edited with a new line added. The save must fail,
    // or that line would be stored without a head.
    office.store().execute("delete from cash");
    office.store().execute("delete from cashi");
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(Says("(01111111111)")));
    EXPECT_THAT(office.column("cashi", "tradeno"), IsEmpty());
}

TEST_F(EntryForms, MovesAndDeletesWithTheStatesOfTheNavigationBar) {
    auto form = clerk.open("cash").press("editbtn").press("delbtn").press("topbtn").press("nextbtn");
    EXPECT_THAT(office.messages(), ElementsAre("檔內無任何資料", "檔內無任何資料"));
    // Stored out of order on purpose: the bar moves by voucher number, while the column read
    // further down still lists the rows as they were stored.
    storeVouchers({"C3", "C1", "C2", "C4"});

    EXPECT_FALSE(form.press("topbtn").isUsable("backbtn"));
    EXPECT_EQ(form.key(Qt::Key_K, Qt::AltModifier).cell(0, "rem"), "C2-1");
    // No Yes has been given here, so the question goes unconfirmed and C2 stays.
    EXPECT_EQ(form.press("delbtn").text("tradeno"), "C2");
    office.answer(Answer::Yes);
    // Once confirmed, the form moves on to the next voucher, C3, and the lines of C2 go along with
    // its head.
    EXPECT_EQ(form.key(Qt::Key_D, Qt::AltModifier).text("tradeno"), "C3");
    EXPECT_THAT(office.column("cashi", "tradeno"), ElementsAre("C3", "C1", "C4"));
    office.messages();

    // The first step reaches C4. The second finds nothing after it, says so, and makes the buttons
    // for going on unusable.
    EXPECT_FALSE(form.press("nextbtn").press("nextbtn").isUsable("endbtn"));
    EXPECT_THAT(office.messages(), ElementsAre("已最後一筆"));
    office.answer(Answer::Yes);
    // The last voucher has none after it, so the form falls back to the one before, C3.
    EXPECT_EQ(form.press("delbtn").text("tradeno"), "C3");
    EXPECT_FALSE(form.isUsable("nextbtn"));

    office.messages();
    office.store().execute("delete from cash where tradeno = 'C3'");
    EXPECT_EQ(form.press("backbtn").text("tradeno"), "C3") << "nothing is left at or after C3 to step back from";
    ASSERT_FALSE(office.fakes().dialogs.shown.empty());
    EXPECT_EQ(office.fakes().dialogs.shown.back().title, "訊息視窗");
    EXPECT_EQ(office.fakes().dialogs.shown.back().icon, Message::Icon::Exclamation);
    EXPECT_THAT(office.messages(), ElementsAre("檔內無任何資料"));
    EXPECT_FALSE(form.isUsable("nextbtn")) << "the bar keeps its state";
}

/// The bar reads the vouchers again before a step, and steps from the first one at or after the voucher shown.
TEST_F(EntryForms, TheBarStepsFromTheFirstVoucherAtOrAfterOneDeletedElsewhere) {
    storeVouchers({"V1", "V2", "V3"});
    auto form = clerk.open("cash").press("topbtn");
    // V2 is now the first voucher at or after the V1 still shown. The step forward goes on from
    // V2, which makes it V3.
    office.store().execute("delete from cash where tradeno = 'V1'");
    EXPECT_EQ(form.press("nextbtn").text("tradeno"), "V3");
    EXPECT_EQ(form.cell(0, "rem"), "V3-1") << "its lines are read with it";
    EXPECT_TRUE(form.isUsable("backbtn"));
    storeVouchers({"V4"});
    office.store().execute("delete from cash where tradeno = 'V3'");
    EXPECT_EQ(form.press("backbtn").text("tradeno"), "V2") << "V4 stands after V3, and the step back goes from it";
    EXPECT_THAT(office.messages(), testing::IsEmpty());
}

TEST_F(EntryForms, RowButtonsKeepTheLineNumbersDense) {
    storeVouchers({"C1"}, 3);
    auto form = clerk.open("cash").press("editbtn");

    // One button copies the clicked line to the end, and the other deletes the current one. The
    // unknown item typed in C1-2 brings no message, because its line is removed before the item
    // has to be valid. The numbers close up to 1, 2, 3 afterwards.
    form.clickCell(0, "rem").press("scmdbtn3").typeCell(1, "itemno", "9999").press("scmdbtn2");
    EXPECT_THAT(office.messages(), IsEmpty());
    EXPECT_THAT(form.column("rem"), ElementsAre("C1-1", "C1-3", "C1-1"));
    EXPECT_THAT(form.column("line_no"), ElementsAre("1", "2", "3"));

    // This setting switches the renumbering off. After the first deletion the lines keep 2 and 3,
    // so a new line in third place cannot take 3 and gets 4.
    office.settings().set(setting::renumberAfterRowDelete, " ");
    form.clickCell(0, "rem").press("scmdbtn2").typeCell(2, "rem", "新").key(Qt::Key_Return);
    EXPECT_THAT(form.column("line_no"), ElementsAre("2", "3", "4"))
        << "its place is held: the next number no line holds";
    // Deleting the line numbered 3 leaves 2 and 4. The new line again stands in third place, and
    // as 3 is free now it takes that, out of sequence in the grid.
    form.clickCell(1, "rem").press("scmdbtn2").typeCell(2, "rem", "又").key(Qt::Key_Return);
    EXPECT_THAT(form.column("line_no"), ElementsAre("2", "4", "3")) << "a new line takes its free place in the grid";
}

TEST_F(EntryForms, ADeniedActionIsHiddenAndOutOfReachOfKeysAndPrograms) {
    storeVouchers({"C1"});
    office.settings().set(setting::passwordChecking, "1");
    // Rights are kept by menu address, so the form has to be opened at the same address 2, 2 for
    // them to apply.
    office.station().login().rights[{2, 2}] = {"1011010111"};
    // The program tries to show the hidden delete button and then to click both buttons. A right
    // that was denied must not be regained from a script.
    office.write("prg/scr_cash.js",
                 "var bar = ooKey.cmdmenu1; bar.delbtn.visible = true; bar.delbtn.click(); bar.newbtn.click();");
    // Kept ready so that a deletion, if it did get as far as asking, would be confirmed. The empty
    // list of messages then shows that the question was never put.
    office.answer(Answer::Yes);

    auto form = clerk.open("cash", {.address = Address{2, 2}, .arguments = {"C1"}});
    form.key(Qt::Key_D, Qt::AltModifier).key(Qt::Key_A, Qt::AltModifier);

    EXPECT_THAT(office.messages(), IsEmpty());
    EXPECT_EQ(form.form().mode(), EditMode::Browse);
    EXPECT_FALSE(form.isShown("newbtn") || form.isShown("delbtn") || form.isShown("showbtn"));
    // The same rights carry over to the print window opened from the form, where one button
    // remains and another is hidden.
    form.press("prnbtn");
    EXPECT_TRUE(clerk.window("pcashfmt").isShown("prtbtn"));
    EXPECT_FALSE(clerk.window("pcashfmt").isShown("prgsetbtn"));
}

TEST_F(EntryForms, AnAdjustmentProgramChangesCaptionsAndABrokenOneIsReported) {
    // The case of the names does not matter: the file is written as SCR_CASH.js and reported as
    // Scr_cash. The faulty call comes last, so the two captions set before it must already be in
    // effect and must stay.
    office.write("prg/SCR_CASH.js", "ooKey.Fgetkey1.Label1.Caption = '傳票號碼';\n"
                                    "ooKey.xbrowse1.grid1.column4.caption = '事由';\n"
                                    "nonsense();");
    auto form = clerk.open("cash");

    EXPECT_THAT(office.messages(), ElementsAre("調整程式prg\\Scr_cash有誤,請修正"));
    EXPECT_EQ(form.form().control("tradeno").caption(), "傳票號碼");
    // The grid finds its columns by caption, so reading the column under the new one also proves
    // that it exists. It is empty because no voucher is loaded.
    EXPECT_THAT(form.column("事由"), IsEmpty());
}

/// What the program tells of itself: the clerk's box only names it.
TEST_F(EntryForms, TheFaultOfABrokenAdjustmentProgramGoesToTheChangeLogOrElseToStandardError) {
    office.write("prg/Scr_cash.js", "nonsense();");
    // Static because a Qt message handler is a plain function pointer and its lambda cannot
    // capture anything. It outlives the test, so it is cleared before use.
    static QStringList warned;
    warned.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { warned << text; });
    clerk.open("cash").press("closebtn");
    // The former handler is put back before the checks, so that the output of later tests does not
    // end up in this list.
    qInstallMessageHandler(before);
    EXPECT_THAT(warned, ElementsAre(testing::AllOf(Says("prg/Scr_cash.js"), Says("nonsense"))));

    office.settings().set(setting::changeLog, "1");
    // The log has to be set up before the form is opened again, so that the fault can be written
    // to it.
    Crtnvlog(office.station());
    clerk.open("cash");
    const Cursor logged = changeLogRows(office.station());
    // The entry about the fault comes first of the two. It names the program as the clerk's
    // message does, and holds the actual error in its text.
    ASSERT_EQ(logged.count(), 2);
    EXPECT_EQ(logged.at(0).text("tradeno"), "prg\\Scr_cash");
    EXPECT_THAT(logged.at(0).text("rem"), Says("nonsense"));
    // One message for each of the two openings: where the details go makes no difference to what
    // the clerk sees.
    EXPECT_THAT(office.messages(), ElementsAre("調整程式prg\\Scr_cash有誤,請修正", "調整程式prg\\Scr_cash有誤,請修正"));
}

TEST_F(EntryForms, SpeaksEnglishAndWritesTheChangeLogWhenSetTo) {
    office.settings().set(setting::english, "!");
    office.settings().set(setting::changeLog, "1");
    // Saved before the second office is built, so that the new station finds both settings in the
    // store.
    office.settings().save();
    Office second(office);
    Clerk other(second);

    // The buttons are clicked by their English captions, so a caption left in Chinese would not be
    // found. Going to the top of an empty file gives the one message expected below.
    other.open("cash").click("New").click("Undo").click("Top").click("Quit");

    EXPECT_THAT(second.messages(), ElementsAre("File without any data"));
    EXPECT_EQ(changeLogCount(second.station()), 3);
}

} // namespace
} // namespace nv::test
