/*
 * Runs site programs, JavaScript files in the office's prg folder, and checks the procedures and
 * variables they are given. Each test writes a program into an office filled with two customers
 * and one charge of three lines, runs it with a context of variables and cursors, and looks at
 * messages, tables or values. Changes to tables are held in a transaction that is stored when the
 * program ends well and undone when it fails. A second office on the same folder plays another
 * station where locks matter. The last tests hold the written guide to what the programs really
 * do.
 */
#include "core/site_programs.h"

#include "core/scripting/program_run.h"
#include "platform/os/replace_file.h"
#include "platform/values/big5.h"
#include "support/office.h"
#include "support/programs.h"

#include <QRegularExpression>
#include <gmock/gmock.h>

namespace nv {
namespace {

using testing::ElementsAre;

struct SitePrograms : testing::Test {
    test::Office office;
    ProgramContext context;

    SitePrograms() { fill(office); }

    // Static, so that the guide's examples can fill offices of their own. M00002 is stored before
    // M00001, so the order of storing differs from the order of the keys. Line A has 250 left to
    // pay, 1000 less 750.
    static void fill(test::Office& office) {
        office.settings().setVariable("_xtitle", "翠嶺商行");
        office.add("ctm", {{"ctmno", "M00002"}, {"ctmname", "許功蓋"}});
        office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}, {"age", 40}});
        const std::tuple<const char*, int, int> lines[] = {{"A", 1000, 750}, {"B", 600, 0}, {"C", 400, 0}};
        for (const auto& [item, amount, paid] : lines)
            office.add("chargei", {{"tradeno", "C00001"},
                                   {"itemno", item},
                                   {"exdate", Date(2025, 7, 1)},
                                   {"amount", amount},
                                   {"payamo", paid}});
    }

    void run(const QString& source) { runProgram(office.station(), office.write("prg/test.js", source), context); }

    QString failureOf(const QString& source) { return failureOf(office.write("prg/test.js", source), context); }

    // Returns a text even when nothing fails, so that a comparison with an expected message shows
    // clearly that the program ran through.
    QString failureOf(const QString& path, const ProgramContext& given) {
        try {
            runProgram(office.station(), path, given);
        } catch (const Error& error) {
            return error.message();
        }
        return "no failure";
    }

    /// Each command's value is compared as JSON, which shows its type too.
    void expectValues(std::initializer_list<std::pair<QString, QString>> commandsAndValues) {
        for (const auto& [command, value] : commandsAndValues)
            EXPECT_EQ(runCommand(office.station(), "JSON.stringify((" + command + "))", context).text(), value)
                << command.toStdString();
    }
};

TEST_F(SitePrograms, AProgramWalksTheSelectedCursorAndCallsTheSharedProcedures) {
    Cursor rows = Cursor::of({"ctmno C(10)", "amount N(14,2)", "words C(60)"});
    rows.append().set("ctmno", "M00001").set("amount", 1500);
    rows.append().set("ctmno", "M00002").set("amount", 120000);
    // The cursor is passed by address, so what the program writes can be read from `rows`
    // afterwards.
    context = {.variables = {{"cTitle", "收據:"}}, .cursors = {&rows}};
    // Names ignore case: the program is found as ex_receipt, and it reads cTitle as ctitle. Fields
    // of the selected cursor are read by their bare names but written through selected().
    office.write("prg/EX_Receipt.JS", R"(
        for (top(); !eof(); skip())
            selected().words = ctitle + GetFldName(ctmno, "ctm", "ctmno", "ctmname") + "繳" + capprice(amount);)");

    // A program is looked up by name alone; a name with a path finds nothing, even though the path
    // leads to the right folder.
    EXPECT_EQ(findProgram(office.station(), "../prg/ex_receipt"), std::nullopt);
    runProgram(office.station(), findProgram(office.station(), "ex_receipt").value(), context);
    EXPECT_EQ(rows.at(0).text("words"), "收據:王小明繳壹仟伍佰圓整");
    EXPECT_EQ(rows.at(1).text("words"), "收據:許功蓋繳壹拾貳萬圓整");
}

TEST_F(SitePrograms, AFaultNamesItsFileAndLine) {
    // The sequence stands at its last five-digit number, so getbotno has no next number to give.
    office.add("seqno", {{"casseqno", "A99999"}});
    // Among the faults are a syntax error, a table name that carries a statement, an assignment to
    // a field's bare name and an attempt to change the user's rights. The harmless first line
    // makes sure that the line number is worked out and not just always 1.
    for (const QString fault : {"nosuch()", "if (", "getfldname(1, 'ctm; DROP TABLE ctm', 'a', 'b')", "lockfdb()",
                                "getNmark('1', 1, 1)", "getbotno('seqno', 'casseqno', 'A', '1', '')",
                                "openfile('ctm'); ctmname = 'not declared'", "_xur[1][1] = '1111111111'"})
        EXPECT_TRUE(failureOf("nothing();\n" + fault).startsWith("prg/test.js 第 2 行")) << fault.toStdString();
}

TEST_F(SitePrograms, AFileInAnotherEncodingIsNotRun) {
    const QString path = office.folder() + "/prg/test.js";
    // Reading Big5 as UTF-8 would garble the texts, so the program is refused before it runs. A
    // byte order mark in front of UTF-8 is accepted and does not become part of the program.
    os::replaceFile(path, big5::encode(u"msgbox('S王小明')"));
    EXPECT_THROW(runProgram(office.station(), path, {}), Error);
    os::replaceFile(path, QByteArray("\xEF\xBB\xBFmsgbox('S王小明')"));
    runProgram(office.station(), path, {});
    EXPECT_THAT(office.messages(), ElementsAre("王小明"));
}

TEST_F(SitePrograms, AProgramBeyondTheBoundIsRefusedNamingItsFileAndOneWithinItRuns) {
    // One string literal, as a program that holds a whole file's content would have.
    const auto programOf = [](qint64 size) {
        // Fills the literal so that the whole file has exactly the size asked for.
        const QByteArray start = "var s = '", end = "'; msgbox('S' + s.length);";
        return start + QByteArray(size - start.size() - end.size(), 'x') + end;
    };
    const QString path = office.folder() + "/prg/test.js";
    os::replaceFile(path, programOf(longestProgram + 1));
    EXPECT_EQ(failureOf(path, {}), "程式檔太大 " + os::shownPath(path) + " (不可超過 1024 KB)");
    EXPECT_THAT(office.messages(), ElementsAre());
    os::replaceFile(path, programOf(longestProgram));
    runProgram(office.station(), path, {});
    // The frame around the literal takes 35 bytes, 9 before it and 26 after it, and the rest is
    // the length that the program reports.
    EXPECT_THAT(office.messages(), ElementsAre(QString::number(longestProgram - 35)));
}

TEST_F(SitePrograms, PublicVariablesAreTheStationsOwn) {
    Station& station = office.station();
    station.login().rights[{2, 13}] = {"0101010101"};
    // Months count from 0 in JavaScript, so month 1 is February. The slices replace the character
    // at position 40 and keep the string's length.
    run("_xTelIdNo = '205'; _xtitle += '(分店)'; _xsysmark = _xsysmark.slice(0, 39) + '1' + _xsysmark.slice(40);"
        "_xtoday = new Date(2024, 1, 29);");
    EXPECT_EQ(station.caller().extension, "205");
    EXPECT_EQ(station.settings().variable("_xtitle"), "翠嶺商行(分店)");
    EXPECT_EQ(station.today(), Date(2024, 2, 29));
    // Reading past the end of a string gives less text and no fault: position 501 is empty, and
    // position 400 is followed by a blank. Init(2) brings back the office's own day but leaves the
    // extension at 205, while Init(3) clears the title.
    expectValues(
        {{"[_xur[2][13], _xur[2][14], isgetright(2, 13), isgetright(2, 14)]", R"(["0101010101",false,true,false])"},
         {"[getmark(255, 2), getmark(501, 1), get2mark(400, 2), getnmark('0', 90, 1)]", R"(["0A","","0 ","!"])"},
         {"Init(2), capdate(_xtoday) + _xtelidno", R"("JUN. 16 ,2025205")"},
         {"Init(3), _xtitle", R"("")"}});
}

TEST_F(SitePrograms, LookUpsGiveTheSameOnStoredAndOpenTables) {
    // The date is a month before the line's own, so the look-up has to accept a later date.
    const QString line = "'C00001', 'A', new Date(2025, 6, 1), 'chargei', 'tradeno', 'itemno', 'exdate'";
    // Without the opening the look-ups go to the stored tables, with it to the cursors that the
    // program has open. Both ways must agree, also on the empty value of each type: 0, empty text
    // or null. The key for chargeit is made of fields padded to ten characters and the date as
    // eight digits. With "N" and room for nine rows the answer is 400, the amount of the last
    // line, and not a sum.
    for (const QString opening : {"", "openfile('ctm'), openfile('chargei'), "})
        expectValues({
            {opening + "getfldname('M00001  ', 'ctm', 'ctmno', 'age')", "40"},
            {opening + "getname('none', 'ctm', 'ctmno', 'age')", "0"},
            {opening + "getname1('none', 'ctm', 'ctmno', 'age')", R"("")"},
            {opening + "getname1('王', 'ctm', 'ctmname[0]', 'ctmno')", R"("M00001")"},
            {opening + "getname2(" + line + ", 'amount-payamo')", "250"},
            {opening + "get3fldname(" + line + ", 'itemno')", R"("A")"},
            {opening + "get2fldname('C00001', 'Z', 'chargei', 'tradeno', 'itemno', 'amount-payamo')", "0"},
            {opening + "getfldname('none', 'chargei', 'tradeno', 'exdate')", "null"},
            {opening + "getseekname('M00002', 'ctm', '', 'ctmname', 'CTMN')", R"("許功蓋")"},
            {opening + "getseekname('C00001    B         20250701', 'chargei', '', 'amount', 'chargeit')", "600"},
            {opening + "getbfldname('C00001', 'chargei', 'tradeno', 'tradeno+itemno', 'C', 2)",
             R"("C00001A,C00001B,")"},
            {opening + "getbfldname('C00001', 'chargei', 'tradeno', 'exdate', 'D', 1)", R"("0114.07.01")"},
            {opening + "getbfldname('C00001', 'chargei', 'tradeno', 'amount', 'N', 9)", "400"},
        });
    // On an open table a look-up moves that table's record: the seek leaves ctm on the record
    // found, and the search that fails leaves it at the end. The selection stays with chargei. The
    // list is worked out from left to right, so recno is read before the failing search.
    expectValues({{"openfile('ctm'), openfile('chargei'), getseekname('M00002', 'ctm', '', 'age', 'ctmn'),"
                   "[ctm.recno(), alias(), getname('none', 'ctm', 'ctmno', 'age'), ctm.eof()]",
                   R"([2,"chargei",0,true])"}});
}

TEST_F(SitePrograms, ChangesAreStoredAtTheEndButNotAfterAFault) {
    // openfile without a name takes the table from cTablename. The age is set after unlockdb and
    // is still stored, because the end of the program stores what is left.
    run("cTablename = 'CTM'; openfile(); ctm.delete(); appenddb(); ctm.ctmno = 'M00003'; unlockdb(); ctm.age = 7;");
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("M00001", "M00003"));
    EXPECT_THAT(office.column("ctm", "age"), ElementsAre("40", "7"));

    EXPECT_NE(failureOf("openfile('ctm'); ctm.age = 1; nosuch();"), "no failure");
    // A message waits for the user, and meanwhile the uncommitted change would keep other stations
    // waiting. The program is therefore stopped, with a message that points to unlockdb.
    EXPECT_TRUE(failureOf("openonly('ctm'); ctm.age = 2; msgbox('S鎖定中');").contains("unlockdb"));
    EXPECT_THAT(office.column("ctm", "age"), ElementsAre("40", "7"));
    EXPECT_FALSE(office.store().inTransaction());
}

TEST_F(SitePrograms, ALockWaitsForTheOtherStationAndThenSeesItsChange) {
    test::Office other(office);
    Transaction held(other.store());
    other.store().execute("UPDATE ctm SET age = 50");
    office.store().setLockPatience(std::chrono::milliseconds(10));
    office.fakes().dialogs.answers = {Answer::Retry};
    // The other station commits while the message is on the screen, so the retry gets the lock.
    // Without this the single answer would not be enough.
    office.fakes().dialogs.whileShown = [&](const Message&) { held.commit(); };
    run("openfile('ctm'); bottom(); lockrdb(); ctm.age += 1; unlockdb();");
    EXPECT_THAT(office.messages(), ElementsAre("目前記錄被鎖定,請重試"));
    // The record is read again once it is locked: 50 becomes 51. Adding to the value read before
    // the wait would give 41 and lose the other station's change.
    EXPECT_THAT(other.column("ctm", "age"), ElementsAre("50", "51"));
}

TEST_F(SitePrograms, ALockWaitGivenUpEndsTheProgramWithTheLocksMessageAndChangesNothing) {
    test::Office other(office);
    // M00001 was stored second and is the record that bottom() reaches.
    other.store().lockRecord("ctm", other.store().find("ctm", "ctmno", "M00001")->id());
    office.store().setLockPatience(std::chrono::milliseconds(10));
    // Retry leads to a second wait and the same message again; Cancel then ends the program, and
    // the error carries the text of the lock's message.
    office.fakes().dialogs.answers = {Answer::Retry, Answer::Cancel};
    EXPECT_EQ(failureOf("openfile('ctm'); bottom(); lockrdb(); ctm.age += 1; unlockdb();"),
              "prg/test.js 第 1 行: 目前記錄被鎖定,請重試");
    EXPECT_THAT(office.messages(), ElementsAre("目前記錄被鎖定,請重試", "目前記錄被鎖定,請重試"));
    other.store().unlockTable("ctm");
    EXPECT_THAT(office.column("ctm", "age"), ElementsAre("0", "40"));
    EXPECT_FALSE(office.store().inTransaction());
}

TEST_F(SitePrograms, AFailedOpenIsReportedOnceAndSelectsNothing) {
    office.write("bad.dbf", "garbled");
    // openonly wants the table for itself and fails because the same program already has it open.
    // The failure also leaves nothing selected, not the table that was selected before.
    expectValues({{"openfile('ctm'), [openonly('ctm'), selected()]", "[false,null]"},
                  {"openfile('nosuch')", "false"},
                  {"openfile('bad')", "false"}});
    EXPECT_THAT(office.messages(), ElementsAre("檔案使用中(ctm)", "檔案不存在(nosuch)", testing::_));
}

TEST_F(SitePrograms, AWorkTablesPathIsTheTemporaryFolderAsSetAndTheName) {
    // tempfile leaves the new name in `_xalias`, so it has to be called before that variable is
    // read.
    expectValues({{"(function () { var path = tempfile('F');"
                   " return [path == _xtemppath + _xalias, path.startsWith('temp\\\\_')]; })()",
                   "[true,true]"},
                  {"[tempfile('C') == _xalias, _xtfile.startsWith(_xtemppath)]", "[true,true]"}});
}

TEST_F(SitePrograms, WorkTablesLiveUntilTheyAreErased) {
    // createdbf takes its fields from nFldn, cFld1 and cFld2 and leaves ctm selected. chkline
    // sorts by line_no and numbers from 1: 5, 2, 9, 2 for a to d become b1, d2, a3, c4, with equal
    // numbers kept in the order entered. The first deltemp closes the table but keeps its file,
    // which can be opened again; the second erases it, so the last openfile fails.
    run(R"js(
        openfile("ctm");
        var path = tempfile("F"), name = _xalias;
        nFldn = 2; cFld1 = "item  C(4)"; cFld2 = "line_no N(5,1)";
        var lines = createdbf(path);
        msgbox("S" + alias());
        [["a", 5], ["b", 2], ["c", 9], ["d", 2]].forEach(([item, number]) => {
            lines.append(); lines.item = item; lines.line_no = number;
        });
        chkline(name, "line_no");
        deltemp(name, "0");
        var text = used(name) + " ";
        for (openonly(path); !eof(); skip())
            text += item + line_no;
        msgbox("S" + text);
        deltemp(path, name);
        openfile(path);)js");
    const QStringList messages = office.messages();
    ASSERT_THAT(messages, ElementsAre("ctm", "false b1d2a3c4", testing::_));
    EXPECT_TRUE(messages.last().startsWith("檔案不存在"));
}

TEST_F(SitePrograms, OtherTablesAreDbfFiles) {
    run(R"js(var list = createdbf("upd\\List", ["name C(10)", "note M"]);
           for (var each of ["甲", "乙", "丙"]) { list.append(); list.name = each; })js");
    // After delete() the next record is current, so the note goes to 乙 and not to the deleted 甲.
    // The path is found although its case differs.
    run(R"(openfile("UPD\\list"); list.delete(); list.note = "改過"; unlockdb(); list.append(); list.name = "丁";)");
    // A separate reader checks the file, so that a mistake shared by our own writing and reading
    // cannot go unnoticed.
    EXPECT_EQ(test::python("import dbfread, sys\n"
                           "for r in dbfread.DBF(sys.argv[1], encoding='cp950'): print(r['NAME'], r['NOTE'] or '-')",
                           {office.folder() + "/upd/List.dbf"}),
              "乙 改過\n丙 -\n丁 -\n");

    office.write("upd/Listing.txt", "");
    // An empty name erases nothing. The second call removes the table with its memo file, but not
    // Listing.txt, whose name merely begins the same way.
    run(R"(erasetemp(""); erasetemp("upd\\list");)");
    EXPECT_THAT(QDir(office.folder() + "/upd").entryList(QDir::Files), ElementsAre("Listing.txt"));
}

TEST_F(SitePrograms, LogMailAndErrorReportTakeTheirArgumentsInOrder) {
    office.settings().turn(setting::changeLog, true);
    run("Crtnvlog(); insertlog('視窗', 'K1', 'savebtn', 'mark', null, '', 'DBF', '備註');"
        "nvmail('a@b', '主旨', '內容', ''); errHandler(12, 'message', 'source', 'program', 34);");
    // The command's name is stored as its caption: savebtn becomes 存檔.
    expectValues({{"openfile('sysnvlog'), [sysname, tradeno, cmdname, okmark, rem, transnote.length]",
                   R"(["視窗","K1","存檔","mark","備註",19])"}});
    EXPECT_EQ(office.mails().at(0).text, "內容");
    EXPECT_THAT(office.waitWindows(), ElementsAre("Error number: 12\nError message: message\nLine of code with error: "
                                                  "source\nLine number of error: 34\nProgram with error: program"));
}

TEST_F(SitePrograms, HigherLayersAddProcedures) {
    // The extension is applied to runs started after this call, and its procedures are called like
    // the built-in ones.
    office.station().extendPrograms(
        [](ProgramRun& run) { run.define("twice", [](Given given) { return given.number(0) * 2; }); });
    expectValues({{"twice(21)", "42"}});
}

TEST_F(SitePrograms, AWalkThatForgetsToSkipIsStopped) {
    // The walk never reaches the end because nothing skips, so the time limit has to end it. The
    // ages written on the way are undone with the program.
    office.station().extendPrograms([](ProgramRun& run) { run.host().setTimeLimit(std::chrono::milliseconds(50)); });
    // The interruption strikes at another instruction each time.
    for (int attempt = 0; attempt < 10; ++attempt)
        EXPECT_TRUE(failureOf("openonly('ctm'); while (!eof()) ctm.age = 1;").contains("已停止"));
    EXPECT_THAT(office.column("ctm", "age"), ElementsAre("0", "40"));

    // The longer limit keeps time from ending the second walk; this one is ended by the user.
    // After a number of messages the user is asked whether to stop: No lets the walk go on and Yes
    // ends it, forty messages in all.
    office.station().extendPrograms([](ProgramRun& run) { run.host().setTimeLimit(std::chrono::seconds(30)); });
    office.answer(Answer::No);
    office.answer(Answer::Yes);
    EXPECT_TRUE(failureOf("openfile('ctm'); while (!eof()) msgbox('S' + ctmname);").contains("已停止"));
    EXPECT_EQ(office.messages().count("許功蓋"), 40);
}

QString guide() {
    return os::readFile(test::builtProgram("../../docs/customising.md"));
}

TEST_F(SitePrograms, TheGuidesExamplesShowWhatItSays) {
    int examples = 0;
    // Blocks of js whose comments hold an arrow state the messages that the example shows, in
    // order; blocks without one are skipped. Each example gets an office of its own, so none
    // depends on what another stored.
    for (const auto& block : QRegularExpression("(?s)```js\n(.*?)```").globalMatch(guide())) {
        QStringList said;
        for (const auto& comment : QRegularExpression("// → (.*)").globalMatch(block.captured(1)))
            said << comment.captured(1);
        if (said.isEmpty())
            continue;
        test::Office fresh;
        fill(fresh);
        runProgram(fresh.station(), fresh.write("prg/example.js", block.captured(1)), {});
        EXPECT_EQ(fresh.messages(), said);
        ++examples;
    }
    // Without this the test would pass on a guide that cannot be found or whose blocks no longer
    // fit the pattern.
    EXPECT_GT(examples, 0);
}

TEST_F(SitePrograms, TheGuideListsEveryProcedure) {
    const QString text = guide();
    // The names come from the running host, so a newly defined built-in procedure fails here until
    // the guide mentions it in backquotes, with or without its arguments.
    for (const QString& name : ProgramRun(office.station()).host().procedureNames())
        EXPECT_TRUE(text.contains('`' + name + '(', Qt::CaseInsensitive) ||
                    text.contains('`' + name + '`', Qt::CaseInsensitive))
            << name.toStdString();
}

} // namespace
} // namespace nv
