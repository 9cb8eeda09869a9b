/*
 * Clicks the buttons of a touch panel's table map and checks three results: the stored rows, the
 * messages shown, and the action and timer left behind. A fixture fills one area with six tables
 * in different conditions and runs most tests once with the panel's local tables and once with the
 * server's. Tests compare text snapshots of the rows before and after a touch, often with a
 * trigger that makes a write fail, to show that a move, split or restore is written whole or not
 * at all. The tests after the fixture's build their own shop, for claims raced by two threads, a
 * lost table, the time bar and the simple kind of button.
 */
#include "platform/os/workstation.h"
#include "support/refused_writes.h"
#include "touchpanel/data/ordering_tables.h"
#include "touchpanel/shop.h"
#include "touchpanel/tables/table_row_store.h"
#include "touchpanel_host/table_map_form.h"

#include <QtTest/QTest>

#include <barrier>
#include <thread>

namespace nv::touch {
namespace {

/// A station's map of area "1F".
struct Floor : TableMapForm {
    explicit Floor(Shop& shop, TableKind kind = TableKind::Full)
        : TableMapForm(shop.station(), shop.form.till.sources, kind, "1F") {
        // Answers the verification form with a sales number, so that tests which are not about
        // verification get past it. A test that is replaces this hook.
        inVerification = [](VerificationForm) { return Verification{"S01"}; };
    }
    // The action is set once, before the first click, and not again between clicks. A move or a
    // merge therefore runs as one touch for the first table and one for the second, with whatever
    // state the first click left. Each key needs a drawn button, because button() gives null for a
    // key without one.
    void touch(TableAction action, std::initializer_list<int> keys) {
        map->state.pcmdtype = action;
        for (const int key : keys)
            QTest::mouseClick(map->button(key), Qt::LeftButton);
    }
    const TableFace& face(int key) const { return map->button(key)->face(); }
    /// The action and the timer that a touch left.
    std::pair<TableAction, bool> left() const { return {map->state.pcmdtype, timerRuns}; }
};

constexpr auto Serve = TableAction::Order, Clear = TableAction::Clear, Reserve = TableAction::Reserve,
               Move = TableAction::Move, Split = TableAction::Split, Merge = TableAction::Merge;
// These are the pkno values of the rows that SetUp() stores, and also the keys of their buttons.
constexpr int dining = 1, empty = 2, reserved = 3, paid = 4, mergeMain = 5, merged = 6;

class TableMapTest : public InBothBranches {
protected:
    // The rows must be stored before drawTables(), which makes the buttons from them. A5 and A6
    // form one merge group: both have tablebind 1, and A6 names A5 in btableno. A6 has line_no 12
    // but pkno 6, so a split that confused the two would number its pieces wrongly.
    void SetUp() override {
        shop.rows("tstable", "pkno line_no tableno nowcond intime inpeople tamount prncond tablebind btableno",
                  {{dining, 1, "A1", "用餐中", "10:00", 4, 500, 1},
                   {empty, 2, "A2"},
                   {reserved, 3, "A3", "保留中"},
                   {paid, 4, "A4", "已結帳", "09:00", 4, 500},
                   {mergeMain, 5, "A5", "", "", 0, 0, 0, 1},
                   {merged, 12, "A6", "", "", 0, 0, 0, 1, "A5"}},
                  {{"areano", "1F"},
                   {"usetime", 90},
                   {"tbleft", 7},
                   {"tbwidth", 120},
                   {"tbheight", 80},
                   {"tablename", "窗"}});
        // A table of the same number and a much higher key in another area. Splitting A1 of 1F
        // must still give 7 as the next key, not 31.
        shop.rows("tstable", "areano pkno tableno", {{"2F", 30, "A1"}});
        // The stored maximum, 2, is below the highest key in use, 6. A split that simply counted
        // on from it would hand out key 3, which is taken.
        shop.rows("tsarea", "areano imaxno", {{"1F", 2}});
        shop.rows("toutp", "deskno tradeno", {{"A1", "T001"}});
        shop.switchOn({panel::waiterVerifies});
        floor.drawTables();
        floor.inSplitForm = [](Cursor& pieces) {
            // The piece that keeps the number A1 stands in the middle, so the main table cannot be
            // taken to be the first piece. As count() already includes the appended piece, the
            // left edges are 40, 80 and 120. For any table but A1 no piece keeps the old number,
            // which is the refusal expected when A2 is split.
            for (const char* name : {"A1-2", "A1", "A1-3"})
                pieces.append()
                    .set("tableno", name)
                    .set("tbleft", 40 * pieces.count())
                    .set("tbwidth", 40)
                    .set("tbheight", 80)
                    .set("tbpamt", 2);
            return true;
        };
    }
    // One text for each row of area 1F, its fields joined by "|". For the rows of SetUp() the
    // index is the key less one, so [1] is A2 and [5] is A6.
    QStringList stored(const QString& fields) {
        return textsOf(shop.source().rows("tstable", {{"areano", "1F"}}), fields);
    }
    // The snapshot behind the "nothing was written" checks: the tables' state, the desks of the
    // orders and the area's highest key. The first entry is A1 and the last is imaxno, which the
    // split and restore tests rely on.
    QStringList everything() {
        return stored("pkno nowcond intime inpeople tamount nvmark tablebind actleft") +
               textsOf(shop.source().rows("toutp"), "deskno") + textsOf(shop.source().rows("tsarea"), "imaxno");
    }
    // Writes past the panel, as another station would. The faces on the map do not follow until
    // the panel itself reads the row again.
    void change(int key, const FieldValues& changes) { shop.source().update("tstable", {{"pkno", key}}, changes); }
    /// The panel's own tables are the office's store's, and refuse in its way; the server's are its own.
    void failOn(const QString& event, const QString& table) {
        // The event may name a column, as in "UPDATE OF nowcond", so that earlier writes of the
        // same operation succeed and only a later one is refused. ABORT undoes just the refused
        // statement, so undoing the earlier ones is left to the code under test. The trigger's
        // name is fixed: stopFailing() must run before a second failOn() on the server's branch.
        if (GetParam() == Branch::Local)
            test::refuseInserts(*ordering(), table, "1 = 1", event);
        else
            shop.tamper("CREATE TRIGGER refuse BEFORE " + event + " ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END",
                        table);
    }
    void stopFailing(const QString& table) {
        // DROP TRIGGER takes no table, so the table's name goes into a trailing SQL comment, where
        // it has no effect.
        if (GetParam() == Branch::Local)
            test::allowInserts(*ordering(), table);
        else
            shop.tamper("DROP TRIGGER refuse -- %1", table);
    }
    // Opens a new store at each call. The callers use it as a temporary, so it is closed again at
    // the end of their statement.
    std::unique_ptr<Store> ordering() { return openOrderingStore(shop.store().folder(), shop.store().server()); }

    Floor floor{shop};
};
RUN_IN_BOTH_BRANCHES(TableMapTest);

// The second station touches A2 while the first one's form is still open, and is refused with the
// holder's name. The first form then fails with an error, and the claim must be given up all the
// same, or the table would stay locked: the second station's next touch opens its form.
TEST_P(TableMapTest, OfTwoStationsOnlyOneGetsTheOrderForm) {
    Shop second(shop);
    second.switchOn({panel::waiterVerifies});
    Floor other(second);
    other.drawTables();
    int formsThere = 0;
    other.inOrderForm = [&](const OrderCall&) { ++formsThere; };
    shop.switchOn({panel::stationIsComputerName});
    floor.inOrderForm = [&](const OrderCall&) {
        EXPECT_FALSE(floor.timerRuns);
        other.touch(Serve, {empty});
        EXPECT_EQ(formsThere, 0);
        throw Error("the form failed");
    };
    floor.touch(Serve, {empty});
    EXPECT_EQ(second.messages(), QStringList{"目前此桌" + os::machineName() + "已在點餐中"});
    other.touch(Serve, {empty});
    EXPECT_EQ(formsThere, 1);
    // Both the failed form and the finished one have released A2: no mark and no user remain.
    EXPECT_EQ(stored("opmark opuser")[1], "0|");
}

TEST_P(TableMapTest, AnOrderShowsWhatTheFormLeftOnTheWholeMergeGroup) {
    shop.switchOn({panel::tablesShowAmount});
    shop.set(panel::surchargePercent, "10");
    shop.set(panel::firstVerificationForm, "1");
    // The sales number comes back only if the Class3 form was asked for, so S07 in the call proves
    // that the setting chose that form. The second value, N9, must end up in xSchno.
    floor.inVerification = [](VerificationForm form) {
        return Verification{form == VerificationForm::Class3 ? "S07" : "", "N9"};
    };
    floor.map->state.paddmode = true;
    QString called;
    floor.inOrderForm = [&](const OrderCall& call) {
        called = QStringList{call.tableno, call.time, call.areano, call.salesno, call.paddmode ? "add" : ""}.join(' ');
        // Only the main table's row is changed here. That A6 shows and stores the same values
        // afterwards is the panel's own work.
        change(mergeMain,
               {{"nowcond", "用餐中"}, {"intime", "09:15"}, {"inpeople", 4}, {"tamount", 500}, {"prncond", 1}});
    };
    floor.touch(Serve, {mergeMain});
    EXPECT_EQ(called, "A5 10:30 1F S07 add");
    EXPECT_EQ(floor.map->state.xSchno, "N9");
    EXPECT_FALSE(floor.map->state.paddmode);
    EXPECT_TRUE(floor.timerRuns);
    for (const int key : {mergeMain, merged}) {
        const TableFace& face = floor.face(key);
        // 500 with the surcharge of 10 per cent is shown as 550, while the stored amount stays
        // 500. From 09:15 to 10:30 is 75 of 90 minutes, cut to 0.8333, which is past the first
        // warning.
        EXPECT_EQ((Values{face.tbinpno, face.tbintime, face.time.fraction, face.time.firstWarning, face.prnlight,
                          face.look.back}),
                  (Values{"4人$550", "09:15", "0.8333"_dec, true, true, floor.look.xUseColor}));
    }
    EXPECT_EQ(stored("nowcond tamount")[5], "用餐中|500");
    // Drawing again brings the amounts to tables that were not touched. The paid table shows its
    // 500 without the surcharge, and a table without an amount shows only its guests.
    floor.drawTables();
    EXPECT_EQ(floor.face(paid).tbinpno, "4人$500");
    EXPECT_EQ(floor.face(empty).tbinpno, "0人");
}

TEST_P(TableMapTest, WithoutASalesNumberNoFormOpens) {
    QStringList waiters;
    floor.inOrderForm = [&](const OrderCall& call) { waiters << call.salesno; };
    shop.set(panel::waiterVerifies, "1");
    shop.station().login().user = "amy";
    change(dining, {{"opmark", 1}, {"opuser", "POS2"}});
    floor.touch(Serve, {dining, empty});
    // Touching A1 gives two messages, the missing sales number and the claim of POS2. Touching A2
    // gives only the first, and no form opens for either.
    EXPECT_EQ(shop.messages(), (QStringList{"請輸入正確的資訊", "目前此桌POS2已在點餐中", "請輸入正確的資訊"}));
    shop.rows("rbusermark", "logno salesno", {{"amy", "S02"}});
    floor.touch(Serve, {empty});
    EXPECT_EQ(waiters, QStringList{"S02"});
    // The claim of POS2 on A1 is not this station's to release and stays; the station's own claim
    // on A2 is gone.
    EXPECT_EQ(stored("opuser").mid(0, 2), (QStringList{"POS2", ""}));
}

TEST_P(TableMapTest, RefusalsWriteNothingAndLeaveActionAndTimerAsTheyShould) {
    struct Case {
        TableAction action;
        std::initializer_list<int> keys;
        QString message;
        std::pair<TableAction, bool> left;
    };
    // The last key of each case is the one refused; keys before it only prepare the refusal. Order
    // matters for a merge: A1 is refused as the second table while dining, though it may be the
    // first, as the next test shows. The move to A2 is not refused but asked, and without a Yes it
    // writes nothing.
    const Case cases[]{
        {Reserve, {paid}, "請先清桌後,再行點餐!", {Reserve, true}},
        {Serve, {reserved}, "本桌保留中,無法執行點餐作業!", {Serve, false}},
        {Clear, {paid, paid}, "本桌已選入,不必重覆選取", {Clear, false}},
        {Move, {reserved}, "本桌保留中,無法執行換桌作業!", {Serve, true}},
        {Move, {merged}, "本桌已併桌,無法執行換桌作業!", {Serve, true}},
        {Move, {empty}, "本桌無點餐資料,不須執行換桌作業!", {Serve, true}},
        {Move, {dining, reserved}, "本桌不是空桌,無法執行換桌作業,請重新點選", {Serve, true}},
        {Move, {dining, merged}, "本桌已併桌,無法執行換桌作業,請重新點選", {Serve, true}},
        {Move, {dining, empty}, "確定換桌至A2?", {Serve, true}},
        {Split, {merged}, "本桌已併桌,無法再執行拆桌作業,請重新選擇", {Serve, true}},
        {Split, {reserved}, "本桌保留中,無法執行拆桌作業,請重新選擇", {Serve, true}},
        {Split, {empty}, "拆桌後須有一桌沿用原桌號,請重新拆桌", {Serve, true}},
        {Split, {99}, "本桌已撤桌無法執行拆桌作業,請重新選擇", {Serve, true}},
        {Merge, {99}, "本桌已撤桌無法執行併桌作業,請重新選擇", {Merge, false}},
        {Merge, {reserved}, "本桌保留中無法執行併桌作業,請重新選擇", {Merge, true}},
        {Merge, {merged}, "本桌已併桌,無法再執行併桌作業,請重新選擇", {Merge, false}},
        {Merge, {empty, dining}, "本桌用餐中無法執行併桌作業,請重新選擇", {Merge, false}},
    };
    // Draws a button with key 99 from A2's layout, with no stored row behind it: a table that was
    // taken away after the map was drawn.
    floor.map->draw(Row(floor.layoutRows().at(1)).set("pkno", 99));
    const QStringList before = everything();
    for (const Case& each : cases) {
        // Selections of the case before would change the outcome of the next one, so each starts
        // from a fresh state. The timer is set running so that a false afterwards shows that the
        // touch stopped it.
        floor.map->state = {.pnowareano = "1F"};
        floor.timerRuns = true;
        floor.touch(each.action, each.keys);
        EXPECT_EQ(shop.messages(), QStringList{each.message});
        EXPECT_EQ(floor.left(), each.left) << each.message.toStdString();
    }
    EXPECT_EQ(everything(), before);
}

TEST_P(TableMapTest, ClearReserveMergeAndLayoutOnlySelect) {
    // A reference to the live selection. Each std::exchange() below reads it and empties it, so
    // that the next action does not start with the tables of the last.
    std::vector<int>& list = floor.map->state.ppklist;
    floor.touch(Clear, {mergeMain});
    // Clearing a main table selects its whole group, whereas clearing a merged table selects that
    // one alone.
    EXPECT_EQ(std::exchange(list, {}), (std::vector{mergeMain, merged}));
    floor.touch(Clear, {merged});
    EXPECT_EQ(std::exchange(list, {}), std::vector{merged});
    floor.touch(Reserve, {reserved, reserved});
    // Reserve accepts the same table twice and lists it twice, unlike Clear, which refuses the
    // repeat.
    EXPECT_EQ(std::exchange(list, {}), (std::vector{reserved, reserved}));
    floor.touch(Merge, {dining, empty});
    // The first table touched becomes the main one and is held by number in paddtableno; only
    // those after it enter the list.
    EXPECT_EQ(list, std::vector{empty});
    EXPECT_EQ(floor.map->state.paddtableno, "A1");
    EXPECT_EQ(floor.face(dining).outline, Outline::Action);
    EXPECT_EQ(floor.face(empty).outline, Outline::MergeMember);

    floor.map->button(dining)->prunmode = floor.map->button(empty)->prunmode = true;
    floor.touch(Serve, {dining, empty});
    // With prunmode alone, each touch moves the layout selection, so it ends on A2. Once
    // ptablemove is set, touching A1 leaves A2 selected.
    floor.map->state.ptablemove = true;
    floor.touch(Serve, {dining});
    EXPECT_EQ(floor.layoutFields->text("tableno"), "A2");
    EXPECT_EQ(floor.face(dining).outline, Outline::None);
    EXPECT_EQ(floor.face(empty).outline, Outline::Layout);
}

TEST_P(TableMapTest, AMoveCarriesOrderAndGuestsWhollyOrNotAtAll) {
    const QStringList before = everything();
    failOn("UPDATE OF nowcond", "tstable");
    shop.answer(Answer::Yes);
    floor.touch(Move, {dining, empty});
    const QStringList messages = shop.messages();
    // The first message is the question, the second the failure. The failure's wording depends on
    // the branch and must not carry the database's own text.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(GetParam() == Branch::Server ? "通道無法建立,請重新進入" : "資料庫作業失敗"));
    EXPECT_FALSE(messages[1].contains("refused"));
    EXPECT_EQ(everything(), before);

    stopFailing("tstable");
    shop.answer(Answer::Yes);
    floor.touch(Move, {dining, empty});
    EXPECT_EQ(shop.messages().last(), "換桌完成!");
    // The whole state of A1 passes to A2 and leaves A1 blank, and the open order follows by its
    // desk number.
    EXPECT_EQ(stored("nowcond intime inpeople tamount prncond").mid(0, 2),
              (QStringList{"||0|0|0", "用餐中|10:00|4|500|1"}));
    EXPECT_EQ(textsOf(shop.source().rows("toutp"), "deskno"), QStringList{"A2"});
    EXPECT_EQ((Values{floor.face(dining).time.fraction, floor.face(dining).prnlight}), (Values{0, false}));
    EXPECT_EQ(floor.left(), std::pair(Serve, true));
}

TEST_P(TableMapTest, AMoveSparesATableSeatedWhileItsQuestionWasOpen) {
    // Runs while the question is on the screen, after the first check has found A2 empty. The move
    // must therefore check A2 again after the Yes, or it would overwrite the two guests just
    // seated.
    shop.fakes().dialogs.whileShown = [&](const Message&) { change(empty, {{"nowcond", "用餐中"}, {"inpeople", 2}}); };
    shop.answer(Answer::Yes);
    floor.touch(Move, {dining, empty});
    EXPECT_EQ(shop.messages().last(), "本桌不是空桌,無法執行換桌作業,請重新點選");
    EXPECT_EQ(stored("inpeople").mid(0, 2), (QStringList{"4", "2"}));
    EXPECT_EQ(textsOf(shop.source().rows("toutp"), "deskno"), QStringList{"A1"});
}

TEST_P(TableMapTest, ASplitIsWholeAndItsKeysStartAboveTheHighest) {
    const QStringList before = everything();
    // The refused write is the area's highest key, not a table's row. The pieces' rows must not
    // remain without it, and no button for key 7 may appear.
    failOn("UPDATE", "tsarea");
    floor.touch(Split, {dining});
    EXPECT_NE(shop.messages(), QStringList{"A1拆桌作業完成!"});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(floor.map->button(7), nullptr);

    stopFailing("tsarea");
    floor.touch(Split, {dining});
    EXPECT_EQ(shop.messages(), QStringList{"A1拆桌作業完成!"});
    // The main table keeps its key, its state and its tbleft of 7; its place as a piece, 80, goes
    // into actleft. Pieces differ by sonmark 1 and point to the main table through mpkno and
    // mtableno. Keys go on from 6 to 7 and 8, line numbers from 12 to 13 and 14.
    const QStringList rows =
        stored("pkno line_no tableno nvmark sonmark tablebind mpkno mtableno tbleft actleft usetime nowcond");
    EXPECT_EQ(rows.mid(0, 1) + rows.mid(6),
              (QStringList{"1|1|A1|1|0|2|1|A1|7|80|90|用餐中", "7|13|A1-2|1|1|2|1|A1|40|40|90|",
                           "8|14|A1-3|1|1|2|1|A1|120|120|90|"}));
    EXPECT_EQ(everything().last(), "8");
    // The button takes the piece's place and width, not the table's original 7 and 120.
    EXPECT_EQ(floor.map->button(dining)->geometry(), QRect(80, 0, 40, 80));
    EXPECT_EQ(
        (Values{floor.face(dining).tbinpno, floor.face(dining).prnlight, floor.face(8).tbname, floor.face(8).tbinpno}),
        (Values{"4人", true, "A1-3", "0人"}));

    // Without a form to answer, the split counts as given up.
    floor.inSplitForm = nullptr;
    floor.touch(Split, {empty});
    EXPECT_EQ(shop.messages(), QStringList{"放棄拆桌作業"});
}

TEST_P(TableMapTest, ARestoreWaitsForEveryPieceAndIsWhole) {
    floor.touch(Split, {dining});
    // Touching a table that is already split asks for the restore. The answer is set before each
    // touch, and the last message is the outcome, or the question itself if it was declined.
    const auto restoring = [&](int key, Answer answer = Answer::Yes) {
        shop.fakes().dialogs.answers = {answer};
        floor.touch(Split, {key});
        return shop.messages().last();
    };
    EXPECT_EQ(restoring(dining), "本桌用餐中,無法取消拆桌作業,請重新選擇");
    EXPECT_EQ(restoring(7), "還原拆桌請點選主桌,請重新選擇");
    EXPECT_EQ(floor.left(), std::pair(Split, false));
    // Marks both pieces as dining while the main table is freed in the next step, so that only the
    // pieces can hold the restore back.
    shop.source().update("tstable", {{"sonmark", 1}}, {{"nowcond", "用餐中"}});
    change(dining, {{"nowcond", ""}});
    EXPECT_EQ(restoring(dining), "桌位A1-3用餐中無法取消拆桌!");
    shop.source().update("tstable", {{"sonmark", 1}}, {{"nowcond", ""}});
    EXPECT_EQ(restoring(dining, Answer::No), "確定執行還原拆桌處理?");
    EXPECT_EQ(floor.left(), std::pair(Serve, false));

    const QStringList before = everything();
    failOn("UPDATE OF nvmark", "tstable");
    EXPECT_NE(restoring(dining), "桌位併桌已取消完成!");
    EXPECT_EQ(everything(), before);

    stopFailing("tstable");
    // The restore must also succeed when a piece's button is no longer on the map.
    floor.map->remove(8);
    EXPECT_EQ(restoring(dining), "桌位併桌已取消完成!");
    EXPECT_EQ(floor.left(), std::pair(Split, true));
    EXPECT_EQ(stored("pkno").size(), 6);
    // Only nowcond was emptied by hand; the restore also clears the arrival, guests and amount,
    // and both split marks. The original place returns from tbleft, which the split never
    // overwrote.
    EXPECT_EQ(everything().first(), "1|||0|0|0|0|0");
    EXPECT_EQ(floor.map->button(7), nullptr);
    EXPECT_EQ(floor.map->button(dining)->geometry(), QRect(7, 0, 120, 80));
    EXPECT_EQ((Values{floor.face(dining).tbname, floor.face(dining).tbinpno, floor.face(dining).prnlight}),
              (Values{"A1窗", "0人", false}));
}

TEST(TableMap, StationsThatRaceForTheSameTablesNeverBothWin) {
    constexpr int tables = 40;
    Shop first;
    Shop second(first);
    for (int key = 0; key < tables; ++key)
        first.rows("tstable", "areano pkno tableno", {{"1F", key, QString::number(key)}});
    std::barrier together(2);
    std::atomic<int> wins = 0;
    // claim() gives a false value to the winner, so its negation counts one win. Two stations over
    // 40 tables make 80 attempts, of which 40 must succeed.
    const auto race = [&](Shop& shop, const QString& name) {
        TableRowStore store(shop.station(), shop.local, "1F");
        for (int key = 0; key < tables; ++key) {
            // Both threads wait here before each table, so that they try the same one at the same
            // moment. They must make the same number of rounds, or one would wait forever.
            together.arrive_and_wait();
            wins += !store.claim(QString::number(key), name, true);
        }
    };
    // std::thread copies its arguments, so std::ref is needed to hand over the shop itself. The
    // join must come before the total is read and before the shops are destroyed.
    std::thread rival(race, std::ref(second), "POS2");
    race(first, "POS1");
    rival.join();
    EXPECT_EQ(wins, tables);
}

TEST(TableMap, WithoutItsServerATouchEndsWithTheTimerOff) {
    Shop shop(Branch::Server);
    shop.rows("tstable", "areano pkno tableno tbwidth tbheight", {{"1F", 1, "A1", 50, 50}});
    shop.switchOn({panel::waiterVerifies});
    Floor floor(shop);
    floor.drawTables();
    // Dropped only after the map is drawn, so the buttons exist and the touch is the first to find
    // the table gone.
    shop.tamper("DROP TABLE %1", "tstable");
    for (const TableAction action : {Serve, Split, Merge}) {
        floor.timerRuns = true;
        floor.touch(action, {1});
        EXPECT_EQ(shop.messages(), QStringList{serverGone});
        EXPECT_EQ(floor.left(), std::pair(action, false));
    }
}

TEST(TableMap, TheTimeBarAndItsWarnings) {
    Shop shop;
    Row table(orderingTable("tstable").columns);
    table.set("usetime", 90);
    const auto used = [&](const char* arrival, int hour, int minute) {
        // The 59 seconds show that only whole minutes count: 12:00 to 13:12:59 is 72 of 90
        // minutes, exactly 0.8, with no warning. The warning comes above the limit, at 73 minutes.
        shop.setTime(hour, minute, 59);
        const TimeUsed time = timeUsed(shop.station(), table.set("intime", arrival)).value();
        return time.fraction.toString() + (time.firstWarning ? "!" : "") + (time.secondWarning ? "!" : "");
    };
    EXPECT_EQ(used("12:00", 13, 12), "0.8");
    EXPECT_EQ(used("12:00", 13, 13), "0.8111!");
    // Arrival before midnight counts across it: 20 of 90 minutes. An arrival slightly ahead of the
    // clock, as in the next check, must not be taken for nearly a whole day.
    EXPECT_EQ(used("23:50", 0, 10), "0.2222");
    EXPECT_EQ(used("12:02", 12, 0), "0.0111");
    shop.set(panel::firstWarningPercent, "50");
    shop.set(panel::secondWarningPercent, "95");
    EXPECT_EQ(used("12:00", 13, 0), "0.6666!");
    EXPECT_EQ(used("12:00", 15, 0), "2!!");
    // Without an allowed time there is nothing to divide by, and the result is empty.
    EXPECT_FALSE(timeUsed(shop.station(), table.set("usetime", 0)));

    // The parent is declared before the button so that it is destroyed after it. The other way
    // round, the parent would delete a child that lives on the stack.
    QWidget map;
    TableButton button(shop.station(), shop.form.look, TableKind::Full, 1, &map);
    button.resize(120, 80);
    // The bar's width is the fraction of the button's 120 pixels and is not capped: at 2 it
    // reaches 240, beyond the button's edge.
    for (const auto& [fraction, wide] : {std::pair{"0.5"_dec, 60.0}, {"1"_dec, 120.0}, {"2"_dec, 240.0}}) {
        button.showTime(TimeUsed{fraction});
        EXPECT_EQ((std::pair{button.timeBar().left(), button.timeBar().width()}), (std::pair{0.0, wide}));
    }
}

TEST(TableMap, TheTimeBarIsDrawnOverTheWholeFaceWhateverItsShape) {
    Shop shop;
    QWidget map;
    TableButton button(shop.station(), shop.form.look, TableKind::Full, 1, &map);
    button.resize(140, 140);
    const auto drawn = [&](int curvature, const char* fraction) {
        button.setUp(
            Row(orderingTable("tstable").columns).set("tbtype", curvature).set("tbwidth", 140).set("tbHeight", 140));
        button.showTime(TimeUsed{Decimal::parse(QString(fraction)).value()});
        const QImage image = button.grab().toImage();
        const int y = static_cast<int>(button.timeBar().center().y());
        // Column 35 lies within both bars tested, 70 and 84 pixels wide, so its colour is the
        // bar's. Counting that colour along the row gives the width really painted, and the first
        // match shows that it starts at the edge even on the roundest face.
        const QRgb bar = image.pixel(35, y);
        int first = -1;
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == bar) {
                first = first < 0 ? x : first;
                ++count;
            }
        return std::pair{first, count};
    };
    for (const int curvature : {0, 99}) {
        EXPECT_EQ(drawn(curvature, "0.6"), std::pair(0, 84)) << curvature;
        EXPECT_EQ(drawn(curvature, "0.5"), std::pair(0, 70)) << curvature;
    }
}

TEST(TableMap, TheSimpleButtonKeepsItsTablesInTheAreasRow) {
    Shop shop;
    // In this kind, one row holds the whole area, and a table's key is the suffix of its columns:
    // tabcolor1 for key 1, tabcolor12 for key 12. Key 12 begins with the digit of key 1, so a
    // mix-up of suffixes would show.
    shop.rows("tstable", "areano usetime tabcolor1 tabcolor12", {{"1F", 30, 5, 9}});
    shop.rows("toutp", "deskno tradeno", {{"B1", "T001"}});
    shop.station().login().user = "amy";
    shop.switchOn({setting::english});
    Floor floor(shop, TableKind::Simple);
    floor.sources.psqlquery = true;
    for (const int key : {1, 12})
        floor.map->draw(Row(orderingTable("tstable").columns)
                            .set("pkno", key)
                            .set("tableno", QString("B%1").arg(key))
                            .set("tbwidth", 50)
                            .set("tbheight", 50));
    floor.inOrderForm = [&](const OrderCall& call) {
        // Waiter verification is not switched on in this shop, so the login's user stands as the
        // sales number.
        EXPECT_EQ(call.salesno, "amy");
        if (call.tableno == "B1")
            shop.local.update("tstable", {}, {{"ttime1", "10:00"}, {"tmqty1", 3}, {"tamo1", 450}});
    };
    floor.touch(Serve, {1, 12});
    const TableFace& face = floor.face(1);
    // Thirty minutes of the allowed 30 fill the bar, yet this kind gives no warning.
    EXPECT_EQ((Values{face.tbnowcond, face.tbinpno, face.look.back, face.time.fraction, face.time.firstWarning}),
              (Values{"Dine In", "3人$450", floor.look.xUseColor, 1, false}));
    EXPECT_EQ(floor.face(12).look.back, 9);

    // These actions do nothing here: they add no message to the list checked below.
    for (const TableAction unknown : {Reserve, Split, Merge})
        floor.touch(unknown, {12});
    floor.touch(Clear, {12, 12});
    EXPECT_EQ(floor.map->state.ppklist, std::vector{12});
    shop.answer(Answer::Yes);
    floor.touch(Move, {1, 12});
    EXPECT_EQ(shop.messages(), (QStringList{"This table has been selected,do not have to repeat the selected",
                                            "Change table to B12?", "In other tables to complete!"}));
    // Time, guests and amount move from the columns of key 1 to those of key 12. The colours, 5
    // and 9, belong to the places and stay.
    EXPECT_EQ(textsOf(shop.local.rows("tstable"), "ttime1 tmqty1 tamo1 tabcolor1 ttime12 tmqty12 tamo12 tabcolor12"),
              QStringList{"|0|0|5|10:00|3|450|9"});
}

} // namespace
} // namespace nv::touch
