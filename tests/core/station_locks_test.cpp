/*
 * Checks how record locks, file locks and exclusive openings at one station act on a second
 * station of the same office. Usually A takes a lock through a running program, B tries a program,
 * save, statement or opening, and the test compares the outcome, B's messages and the stored rows.
 * Answers to the message must be queued before the call that will show it, and a hook run while it
 * is shown lets A release its lock in the middle of B's wait. Reading the messages also empties
 * them, so each check covers what came since the last one. Tests that count round trips or break a
 * connection are skipped without a server.
 */
#include "core/numbering.h"
#include "core/scripting/program_run.h"
#include "platform/dbf/dbf.h"
#include "platform/store/view.h"
#include "support/office.h"
#include "support/processes.h"
#include "support/programs.h"
#include "support/test_server.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gmock/gmock.h>

namespace nv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The two refusals differ only in naming the record or the file, and the tests rely on that
// difference to tell which lock was met.
constexpr auto recordLocked = "目前記錄被鎖定,請重試";
constexpr auto fileLocked = "目前檔案被鎖定,請重試";

/// A site program that goes on at a station while the test works at the other: its tables and locks stay until it
/// ends.
class Going {
public:
    explicit Going(test::Office& office) : run_(std::make_unique<ProgramRun>(office.station())) {}

    // Successive calls share one run and one scope, so a later call goes on with the tables, the
    // current record and the locks of the earlier ones. It must not be called after end(), which
    // leaves no run to use.
    ScriptValue operator()(const QString& commands) { return run_->host().runCommand(commands, run_->scope()); }
    // Destroying the run is what lets go of its tables and locks; the destructor does the same for
    // a program that is not ended by hand.
    void end() { run_.reset(); }

private:
    std::unique_ptr<ProgramRun> run_;
};

/// Two stations on one office, with three customers and two lines of a slip.
struct TwoStations : testing::Test {
    test::Office a;
    // Built from A, so both work on the same data. It must stay declared after A, which is then
    // constructed first and destroyed last.
    test::Office b{a};

    TwoStations() {
        // The order of insertion gives the record numbers that the programs use: go(1) stands on
        // M00001, go(3) on M00003. Every age starts at 1, so a changed value shows which write got
        // through.
        for (const char* number : {"M00001", "M00002", "M00003"})
            a.add("ctm", {{"ctmno", number}, {"age", 1}});
        for (const char* item : {"A", "B"})
            a.add("chargei", {{"tradeno", "C00001"}, {"itemno", item}, {"amount", 100}});
        // A refused try gives up after 10 ms, which keeps the many refusals quick. Tests that need
        // a longer wait set their own patience.
        b.store().setLockPatience(std::chrono::milliseconds(10));
    }

    /// What the program at B ended with: "done", or its failure.
    QString runAtB(const QString& source) {
        try {
            // Declared inside the try, so a failing program is destroyed, and its locks are gone,
            // before the handler returns the message. Otherwise one case could leave B holding
            // something in the next.
            Going program(b);
            program(source);
            program.end();
        } catch (const Error& error) {
            return error.message();
        }
        return "done";
    }
};

TEST_F(TwoStations, ALockHoldsItsRecordOrItsTableForTheStationThatTookItAndNothingMore) {
    struct Case {
        const char* heldAtA;
        const char* askedAtB;
        const char* refusal; ///< Null where it is granted at once.
    };
    // An explicit lock is refused in terms of what B asks for, not of what A holds: a record asked
    // for under A's file lock gives recordLocked, a file asked for over A's record lock gives
    // fileLocked. In the last case the appended record keeps B from the file but not from record
    // 1, so the only message is the one for lockfdb().
    const Case cases[] = {
        {"openfile('ctm'); go(1); lockrdb(); go(2); lockrdb();", "openfile('ctm'); go(3); lockrdb();", nullptr},
        {"openfile('ctm'); go(1); lockrdb(); go(2); lockrdb();", "openfile('ctm'); go(2); lockrdb();", recordLocked},
        {"openfile('ctm'); go(1); lockrdb();", "openfile('chargei'); go(1); lockrdb(); lockfdb();", nullptr},
        {"openfile('ctm'); go(1); lockrdb();", "openfile('ctm'); lockfdb();", fileLocked},
        {"openfile('chargei'); lockfdb();", "openfile('chargei'); go(2); lockrdb();", recordLocked},
        {"openfile('chargei'); lockfdb();", "openfile('ctm'); lockfdb(); go(1); lockrdb();", nullptr},
        {"cTablename = 'ctm'; openfile(); appenddb();", "openfile('ctm'); go(1); lockrdb(); lockfdb();", fileLocked},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.heldAtA) + " / " + each.askedAtB);
        // Lives for one turn of the loop, so A's locks are gone before the next case starts.
        Going held(a);
        held(each.heldAtA);
        // Queued for every case, also for those that should be granted, so that an unexpected
        // refusal ends the wait instead of going unanswered.
        b.answer(Answer::Cancel);
        const QString outcome = runAtB(each.askedAtB);
        if (each.refusal) {
            // Only the end is compared, because the program's failure may put other text in front
            // of the refusal.
            EXPECT_THAT(outcome.toStdString(), testing::EndsWith(QString(each.refusal).toStdString()));
            EXPECT_THAT(b.messages(), ElementsAre(each.refusal));
        } else {
            EXPECT_EQ(outcome, "done");
            EXPECT_THAT(b.messages(), IsEmpty());
        }
        // A granted case never uses its Cancel; left in the queue it would answer a message of a
        // later case.
        b.fakes().dialogs.answers.clear();
    }
}

TEST_F(TwoStations, SeveralRowsLockedByOneStationAreWaitedForRowByRowByAnother) {
    Going held(a);
    held("openfile('ctm'); go(1); lockrdb(); ctm.age = 10; go(2); lockrdb(); ctm.age = 20;");
    EXPECT_EQ(runAtB("openfile('ctm'); go(3); lockrdb(); ctm.age = 30; unlockdb();"), "done");
    EXPECT_THAT(b.messages(), IsEmpty()) << "a row that A does not hold";
    b.answer(Answer::Retry);
    // A releases both rows while B's message stands, and the queued Retry then finds row 1 free.
    // Row 2 was released with it, so B's second lock needs no wait.
    b.whileShown([&](const Message&) { held("unlockdb()"); });
    EXPECT_EQ(runAtB("openfile('ctm'); go(1); lockrdb(); ctm.age += 1; go(2); lockrdb(); ctm.age += 1; unlockdb();"),
              "done");
    EXPECT_THAT(b.messages(), ElementsAre(recordLocked)) << "one wait, for the first row that A holds";
    // B adds 1 to what it reads under the lock: 10 becomes 11 and 20 becomes 21. Had it kept the
    // values from before A's write, both rows would end at 2.
    EXPECT_THAT(a.column("ctm", "age"), ElementsAre("11", "21", "30")) << "each lock saw what A stored under it";
}

TEST_F(TwoStations, ASaveWaitsOnlyForALockOnWhatItWritesAndAGivenUpWaitFailsItWhole) {
    Going held(a);
    held("openfile('ctm'); go(1); lockrdb(); openfile('seqno'); lockfdb();");
    Store& store = b.store();
    // Returns the save as a function, so the row is looked up when the save runs, and again if it
    // is run anew. The number must exist, since the result of the search is used unchecked.
    const auto ageOf = [&](const QString& number, int age) {
        return [&store, number, age] {
            Row row = *store.find("ctm", "ctmno", number);
            row.set("age", age);
            Transaction transaction(store);
            store.update("ctm", row);
            transaction.commit();
        };
    };

    // Other rows of the table, new rows, and other tables go at once.
    b.station().saving(ageOf("M00002", 2));
    b.station().saving([&] { b.add("ctm", {{"ctmno", "M00004"}}); });
    b.station().saving([&] { b.add("chargei", {{"tradeno", "C00002"}}); });
    EXPECT_THAT(b.messages(), IsEmpty());

    // The locked row waits, and is given up: nothing of the save is stored.
    b.answer(Answer::Retry);
    // Two answers make two messages: the retry meets the same lock, and the second one gives up.
    b.answer(Answer::Cancel);
    try {
        b.station().saving([&] {
            Transaction transaction(store);
            // This row meets no lock and is written first, so that its absence afterwards proves
            // that the whole save was undone and not just the refused update.
            b.add("chargei", {{"tradeno", "C00003"}});
            ageOf("M00001", 9)();
            transaction.commit();
        });
        ADD_FAILURE() << "saved under another station's lock";
    } catch (const LockError& error) {
        EXPECT_EQ(error.message(), recordLocked);
    }
    EXPECT_THAT(b.messages(), ElementsAre(recordLocked, recordLocked));
    EXPECT_FALSE(store.inTransaction());
    // M00001 still has 1, M00002 has the 2 saved above, M00003 is untouched, and M00004 was added
    // without an age and reads 0.
    EXPECT_THAT(a.column("ctm", "age"), ElementsAre("1", "2", "1", "0"));
    EXPECT_THAT(a.column("chargei", "tradeno"), ElementsAre("C00001", "C00001", "C00002"));

    // A number waits for the file lock of its counter, and is taken once the lock goes.
    b.settings().set(setting::customerSerial, "1");
    b.answer(Answer::Retry);
    // Ending the whole run also drops A's lock on M00001, which is why a new program has to take
    // it again further down.
    b.whileShown([&](const Message&) { held.end(); });
    // M00004 is the highest customer stored by now, so the number taken after the wait ends in
    // 00005.
    EXPECT_THAT(takeNumber(b.station(), numbering::customers).toStdString(), testing::EndsWith("00005"));
    EXPECT_THAT(b.messages(), ElementsAre(fileLocked));

    // Waited on, the save of the locked row goes once the lock is let go.
    Going again(a);
    again("openfile('ctm'); go(1); lockrdb();");
    b.answer(Answer::Retry);
    b.whileShown([&](const Message&) { again.end(); });
    b.station().saving(ageOf("M00001", 9));
    EXPECT_THAT(b.messages(), ElementsAre(recordLocked));
    EXPECT_THAT(a.column("ctm", "age"), ElementsAre("9", "2", "1", "0"));
}

TEST_F(TwoStations, AStatementWaitsForTheRecordLocksOfTheTableItWritesHoweverItNamesIt) {
    Going held(a);
    held("openfile('ctm'); go(1); lockrdb();");
    // Each says what the plainly named one says of the lock in its way.
    QString said;
    // Each statement would touch record 1, which A holds: the updates have no condition, and the
    // deletion matches all three ages of 1. The variants quote the name, change its case or put a
    // comment before the statement, and none of that may hide the table from the lock check.
    for (const char* sql : {"UPDATE ctm SET age = 7", "update \"CTM\" set age = 7",
                            "/* every customer */ UPDATE ctm SET age = 7", "-- all\nDELETE FROM ctm WHERE age = 1"}) {
        SCOPED_TRACE(sql);
        b.answer(Answer::Cancel);
        try {
            b.station().saving([&] { b.store().execute(sql); });
            ADD_FAILURE() << "written under another station's lock";
        } catch (const LockError& error) {
            // The first statement sets the wording, and the later ones must repeat it exactly.
            said = said.isEmpty() ? error.message() : said;
            EXPECT_EQ(error.message(), said);
        }
        EXPECT_THAT(b.messages(), ElementsAre(said));
    }
    // Records 2 and 3 were not locked, yet they keep their 1 as well: a refused statement writes
    // none of its rows.
    EXPECT_THAT(a.column("ctm", "age"), ElementsAre("1", "1", "1"));
}

TEST_F(TwoStations, ARefusedSaveSpeaksOfTheLockInItsWayAFileLockAsTheFileARecordLockAsTheRecord) {
    // The counter needs a row, or go(1) and lockrdb() on seqno would have no record to lock.
    a.add("seqno", {{"ctmseqno", "M00003"}});
    b.settings().set(setting::customerSerial, "1");
    const auto ageOfFirst = [this](const QString& table) {
        return [this, table] {
            Row row =
                table == "ctm" ? *b.store().find(table, "ctmno", "M00001") : *b.store().find(table, "itemno", "A");
            row.set(table == "ctm" ? "age" : "amount", 7);
            b.store().update(table, row);
        };
    };
    const auto number = [this] { takeNumber(b.station(), numbering::customers); };
    struct Case {
        const char* heldAtA;
        std::function<void()> savedAtB;
        const char* chinese;
        const char* english;
    };
    // For a save the message follows the lock that A holds, unlike the explicit locks of the first
    // test, where it follows the request. The same update of ctm is refused with fileLocked under
    // lockfdb() and with recordLocked under lockrdb().
    const Case cases[] = {
        {"openfile('ctm'); lockfdb();", ageOfFirst("ctm"), fileLocked, "The current file is locked, please try again"},
        {"openfile('chargei'); lockfdb();", ageOfFirst("chargei"), fileLocked,
         "The current file is locked, please try again"},
        {"openfile('seqno'); lockfdb();", number, fileLocked, "The current file is locked, please try again"},
        {"openfile('ctm'); go(1); lockrdb();", ageOfFirst("ctm"), recordLocked,
         "The current record is locked, please try again"},
        {"openfile('seqno'); go(1); lockrdb();", number, recordLocked,
         "The current record is locked, please try again"},
    };
    for (const bool english : {false, true}) {
        b.settings().turn(setting::english, english);
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(each.heldAtA) + (english ? " in English" : ""));
            Going held(a);
            held(each.heldAtA);
            b.answer(Answer::Cancel);
            EXPECT_THROW(b.station().saving(each.savedAtB), LockError);
            EXPECT_THAT(b.messages(), ElementsAre(english ? each.english : each.chinese));
        }
    }
}

TEST_F(TwoStations, TheMessageOfALockKeptByAnotherStationComesAtOnceAfterARefusedTry) {
    Going held(a);
    held("openfile('ctm'); go(1); lockrdb(); openfile('seqno'); lockfdb();");
    // The patience that a station starts with.
    b.store().setLockPatience(std::chrono::seconds(5));
    Row row = *b.store().find("ctm", "ctmno", "M00001");
    row.set("age", 2);
    // A save, a record lock and a table lock each meet one of A's two locks, and all three must
    // show their message equally soon.
    const std::function<void()> steps[] = {
        [&] { b.station().saving([&] { b.store().update("ctm", row); }); },
        [&] { b.store().lockRecord("ctm", row.id()); },
        [&] { b.store().lockTable("seqno"); },
    };
    for (const auto& step : steps) {
        QElapsedTimer shown;
        shown.start();
        // Stays at -1 if no message is ever shown, which the lower bound of 0 below then reports.
        qint64 waited = -1;
        b.whileShown([&](const Message&) { waited = shown.elapsed(); });
        b.answer(Answer::Cancel);
        EXPECT_THROW(step(), LockError);
        EXPECT_THAT(waited, testing::AllOf(testing::Ge(0), testing::Lt(1000))) << "ms before the message";
        b.messages();
    }
}

TEST_F(TwoStations, OpenOnlyIsNotGrantedWhileAnotherStationHoldsTheTableOpen) {
    Going opened(a);
    opened("openfile('ctm')");
    Going alone(b);
    // Turning the results into JSON allows one comparison for all three. A refused openonly leaves
    // the table neither in use nor selected at B.
    EXPECT_EQ(alone("JSON.stringify([openonly('ctm'), used('ctm'), selected()])").value().text(), "[false,false,null]");
    EXPECT_THAT(b.messages(), ElementsAre("檔案使用中(ctm)"));
    // So is a table file.
    opened("createdbf('list', ['name C(10)'])");
    EXPECT_EQ(alone("JSON.stringify(openonly('list'))").value().text(), "false");
    EXPECT_THAT(b.messages(), ElementsAre("檔案使用中(list)"));
    // Another table, and a table that A has closed again, are had alone. A server takes a closing a moment after
    // it is sent, and before the station's next statement.
    const auto reachedTheServer = [&] { a.store().selectValue("SELECT count(*) FROM ctm"); };
    opened("openfile('chargei'); deltemp('chargei', '0')");
    // A's statement follows its closing to the server, so once it is answered the closing has been
    // taken and B's try cannot come too early.
    reachedTheServer();
    EXPECT_EQ(alone("JSON.stringify([openonly('chargei') !== false, used('chargei')])").value().text(), "[true,true]");
    opened.end();
    reachedTheServer();
    EXPECT_EQ(alone("JSON.stringify([openonly('ctm') !== false, used('ctm')])").value().text(), "[true,true]");

    // Meanwhile no other station opens it, and one that waits for it may give up.
    a.store().setLockPatience(std::chrono::milliseconds(10));
    a.answer(Answer::Cancel);
    Going later(a);
    EXPECT_EQ(later("JSON.stringify(openfile('ctm'))").value().text(), "false");
    EXPECT_THAT(a.messages(), ElementsAre(fileLocked, fileLocked));
    later.end();
    // B's exclusive hold ends with its run, and only then can A's next program open the table.
    alone.end();
    Going afterwards(a);
    EXPECT_EQ(afterwards("JSON.stringify(openfile('ctm') !== false)").value().text(), "true");
}

TEST_F(TwoStations, ATableFilesLocksHoldOffAnotherStationsWritesToItAsTheStoresLocksDo) {
    Going held(a);
    // The first unlockdb() frees the appended records, so that afterwards A holds record 1 alone
    // and record 2 is open to B.
    held("createdbf('list', ['name C(10)']); appenddb(); list.name = 'one'; appenddb(); list.name = 'two'; "
         "unlockdb(); go(1); lockrdb();");
    // Reads the file itself instead of asking a program, so it shows what has really been written.
    // Names are trimmed because a C(10) field is padded with blanks.
    const auto names = [&] {
        QStringList stored;
        for (const Row& row : readDbf(a.station().path("list.dbf")))
            stored << row.text("name").trimmed();
        return stored;
    };
    // The program takes no lock of its own, so it is the write that must meet A's lock. For
    // example write(2, "b2") gives: openfile('list'); go(2); list.name = 'b2'; unlockdb();
    const auto write = [](int record, const char* name) {
        return QString("openfile('list'); go(%1); list.name = '%2'; unlockdb();").arg(record).arg(name);
    };
    EXPECT_EQ(runAtB(write(2, "b2")), "done") << "another record is written at once";
    EXPECT_THAT(b.messages(), IsEmpty());
    b.answer(Answer::Cancel);
    EXPECT_THAT(runAtB(write(1, "b1")).toStdString(), testing::EndsWith(QString(recordLocked).toStdString()));
    EXPECT_THAT(b.messages(), ElementsAre(recordLocked));
    EXPECT_THAT(names(), ElementsAre("one", "b2")) << "a given-up wait writes nothing";

    // A changes from a record lock to a file lock, so record 2, which B could write a moment ago,
    // is now refused as well, and with the message for the file.
    held("unlockdb(); lockfdb();");
    b.answer(Answer::Cancel);
    EXPECT_THAT(runAtB(write(2, "b3")).toStdString(), testing::EndsWith(QString(fileLocked).toStdString()));
    EXPECT_THAT(b.messages(), ElementsAre(fileLocked));
    // Waited out, the write is done once the other station lets go.
    b.answer(Answer::Retry);
    b.whileShown([&](const Message&) { held("unlockdb();"); });
    EXPECT_EQ(runAtB(write(2, "b4")), "done");
    EXPECT_THAT(b.messages(), ElementsAre(fileLocked));
    EXPECT_THAT(names(), ElementsAre("one", "b4"));
}

TEST_F(TwoStations, OpeningATableTellsTheOtherStationsWithItsFirstRead) {
    if (!test::onServer())
        GTEST_SKIP() << "files are opened without a server";
    std::optional<View> customers;
    // Both the opening and the first read are counted. A total of one means that the mark of the
    // opening travels with the read and costs no trip of its own. The view is declared outside, so
    // its closing is not counted.
    const qulonglong trips = test::roundTripsOf([&] {
        customers.emplace(b.store(), ViewDefinition{.name = "ctm", .table = "ctm"});
        customers->requery();
    });
    EXPECT_EQ(trips, 1u);
}

TEST_F(TwoStations, ClosingATableCostsNoWaitAndFreesItForTheOtherStationsAtOnce) {
    if (!test::onServer())
        GTEST_SKIP() << "files are closed without a server";
    const auto closed = [&] {
        std::optional<View> customers(std::in_place, b.store(), ViewDefinition{.name = "ctm", .table = "ctm"});
        // The read is needed before the closing, because it carries the mark of the opening to the
        // server; without it there would be nothing there to free.
        customers->requery();
        EXPECT_EQ(test::roundTripsOf([&] { customers.reset(); }), 0u);
        // The closing is on its way to the server, which takes it a moment later.
        const QDeadlineTimer moment(std::chrono::seconds(1));
        bool alone = false;
        // Tries every millisecond for up to a second. The try that succeeds leaves A holding the
        // table alone, so endAlone() must follow before B can use it again.
        while (!(alone = a.store().openAlone("ctm")) && !moment.hasExpired())
            QThread::msleep(1);
        EXPECT_TRUE(alone) << "the closing has reached the server";
        a.store().endAlone("ctm");
    };
    // What the server answered to it is read with the next statement, which waits as often as it would have.
    closed();
    EXPECT_EQ(test::roundTripsOf([&] { b.store().selectValue("SELECT count(*) FROM ctm"); }), 1u);
    // The first save of a table learns where its ids stand, which the next ones know.
    b.add("ctm", {{"ctmno", "M00004"}});
    // Measured on the second save, when the ids are already known, so that it is a fair measure
    // for the save after a closing.
    const qulonglong saving = test::roundTripsOf([&] { b.add("ctm", {{"ctmno", "M00005"}}); });
    closed();
    // An equal count shows that reading the late answer to the closing adds no trip to a save
    // either.
    EXPECT_EQ(test::roundTripsOf([&] { b.add("ctm", {{"ctmno", "M00006"}}); }), saving);
}

/// The mark of an opening goes to a server with the station's next statement: a table closed before that, and one
/// whose first read waited for a lock and was tried again, are free once closed, as soon as the closing has gone.
TEST_F(TwoStations, ATableClosedBeforeItsFirstReadOrAfterARetriedOneIsFreeForTheOthers) {
    if (!test::onServer())
        GTEST_SKIP() << "files are opened without a server";
    const auto isFreeOnceClosed = [&](const QString& table) {
        // Sends a statement from B first, which takes the pending closing along. A's single try
        // can then be decisive without polling.
        b.store().selectValue("SELECT count(*) FROM ctm");
        const bool alone = a.store().openAlone(table);
        a.store().endAlone(table);
        return alone;
    };
    std::optional<View> opened(std::in_place, b.store(), ViewDefinition{.name = "ctm", .table = "ctm"});
    // No requery() came before this, so the server has not yet been told of the opening when the
    // table is closed.
    opened.reset();
    EXPECT_TRUE(isFreeOnceClosed("ctm")) << "closed before its first read";

    // A third station's maintenance of the table keeps the first read waiting until the clerk tries again.
    test::Office maintenance(a);
    std::optional<Transaction> theirs(std::in_place, maintenance.store());
    // This mode conflicts even with a plain SELECT, so B's first read has to wait. The lock lasts
    // as long as the transaction.
    maintenance.store().execute("LOCK TABLE chargei IN ACCESS EXCLUSIVE MODE");
    // Destroying the transaction without a commit rolls it back and releases the table just before
    // the queued Retry is taken.
    b.whileShown([&](const Message&) { theirs.reset(); });
    b.answer(Answer::Retry);
    opened.emplace(b.store(), ViewDefinition{.name = "chargei", .table = "chargei"});
    opened->requery();
    // Empty only if the hook has run, which proves that a message was shown and the read was tried
    // again.
    EXPECT_FALSE(theirs) << "the read waited";
    opened.reset();
    EXPECT_TRUE(isFreeOnceClosed("chargei")) << "closed after a read tried again";
}

TEST_F(TwoStations, LocksAreTakenAgainOnAConnectionMadeAgainOrGoToTheStationThatTookThemMeanwhile) {
    if (!test::onServer())
        GTEST_SKIP() << "files keep no connection to lose";
    const RowId first = a.store().find("ctm", "ctmno", "M00001")->id();
    const RowId second = a.store().find("ctm", "ctmno", "M00002")->id();
    // Read while the connection still stands, and saved further down after B has taken the
    // record's lock.
    Row taken = *a.store().find("ctm", "ctmno", "M00002");
    a.store().lockRecord("ctm", first);
    a.store().lockRecord("ctm", second);
    // The server drops A's connection, and with it A's locks; B takes one of them meanwhile.
    const Value backend = a.store().selectAsItStands("SELECT pg_backend_pid()").at(0).at(0);
    b.store().selectAsItStands("SELECT pg_terminate_backend(?::integer)", {backend});
    // pg_terminate_backend only signals the process and may return before it has gone. Until it
    // leaves pg_stat_activity it can still hold A's locks, and B's lock on the second record could
    // be refused.
    while (b.store()
               .selectAsItStands("SELECT count(*) FROM pg_stat_activity WHERE pid = ?::integer", {backend})
               .at(0)
               .at(0) != 0)
        QThread::msleep(10);
    b.store().lockRecord("ctm", second);
    try {
        a.store().selectValue("SELECT 1");
    } catch (const StoreError&) {
        // The first statement finds the connection lost.
    }
    EXPECT_EQ(a.store().selectValue("SELECT 1"), 1) << "connected again";

    b.answer(Answer::Cancel);
    // B never took the first record, so A's lock on it was free to be taken again with the new
    // connection.
    EXPECT_THROW(b.store().lockRecord("ctm", first), LockError) << "A holds its lock again";
    a.store().setLockPatience(std::chrono::milliseconds(10));
    a.answer(Answer::Cancel);
    EXPECT_THROW(a.station().saving([&] { a.store().update("ctm", taken.set("age", 5)); }), LockError)
        << "A's save of the record that B took waits for B";
    EXPECT_THAT(a.column("ctm", "age"), ElementsAre("1", "1", "1"));
    b.store().unlockTable("ctm");
    // With B's lock gone A gets the second record at last. A's single message below belongs to the
    // refused save, so this lock came without one.
    a.store().lockRecord("ctm", second);
    EXPECT_THAT(a.messages(), ElementsAre(test::Says("被鎖定")));
    EXPECT_THAT(b.messages(), ElementsAre(test::Says("被鎖定")));
}

TEST_F(TwoStations, AStationThatDiesLetsGoOfItsLocksAtOnce) {
    // A process of its own can be killed without any of its cleanup running, which a program
    // inside the test could not show.
    QProcess dying;
    dying.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dying.start(test::builtProgram("hold-locks"),
                {a.station().folder(), "openfile('ctm'); go(1); lockrdb(); openfile('seqno'); lockfdb(); "
                                       "openfile('chargei');"});
    // The program reports when its locks are in place; starting B before that could find them not
    // yet taken. Without that report the rest means nothing, hence the assertions that stop the
    // test.
    ASSERT_TRUE(dying.waitForReadyRead(60'000));
    ASSERT_EQ(dying.readLine().trimmed(), "ready");
    // While it lives its locks hold what they lock, and nothing else.
    EXPECT_EQ(runAtB("openfile('ctm'); go(2); lockrdb(); ctm.age = 2; unlockdb();"), "done");
    EXPECT_THAT(b.messages(), IsEmpty());
    b.answer(Answer::Cancel);
    EXPECT_THAT(runAtB("openfile('ctm'); go(1); lockrdb();").toStdString(),
                testing::EndsWith(QString(recordLocked).toStdString()));
    b.messages();

    test::killAtOnce(dying.processId());
    dying.waitForFinished(-1);
    // A server notices the lost connection a moment later.
    b.store().setLockPatience(std::chrono::seconds(5));
    // Asks for all that the dead station had: its record of ctm, its file lock on seqno, and
    // chargei, which it merely held open but which would still bar an exclusive opening.
    EXPECT_EQ(runAtB("openfile('ctm'); go(1); lockrdb(); openfile('seqno'); lockfdb(); openonly('chargei');"), "done");
    EXPECT_THAT(b.messages(), IsEmpty());
}

} // namespace
} // namespace nv
