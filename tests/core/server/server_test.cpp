/*
 * Exercises the server procedures of site programs, and the connection classes beneath them,
 * against an SQLite file that plays the server through ODBC. The fixture opens that file twice:
 * the station's connection does the work under test, and a second one prepares tables and looks at
 * the outcome. Since the second connection sees committed changes alone, its counts tell whether a
 * transaction really reached the file. Programs get their connection number from `_xconnectionid`,
 * which the fixture sets before each test.
 */
#include "core/server/server_connection.h"
#include "core/site_programs.h"
#include "platform/os/replace_file.h"
#include "support/office.h"
#include "support/programs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace nv {
namespace {

/// Gives the driver for SQLite files the name under which the server's driver is asked for. The driver manager reads
/// the place of its list only once.
void installDriver() {
    // Static, so that the folder outlives the single test: later connections in this process still
    // depend on the place that was read first.
    static const QTemporaryDir folder;
    os::replaceFile(folder.filePath("odbcinst.ini"), "[SQL SERVER]\nDriver=libsqlite3odbc.so\n");
    qputenv("ODBCSYSINI", QFile::encodeName(folder.path()));
}

// `office` is declared before `other` and therefore destroyed after it, so the second connection
// is closed while the office still exists.
class Server : public testing::Test {
protected:
    // The driver has to be installed before the first connection is opened. The first row holds an
    // apostrophe in its key and blanks after its name; the second is NULL apart from key and size,
    // for the tests of empty values.
    Server() {
        installDriver();
        other.open({.server = "shop", .database = test::hostPath(office.folder()) + "/server.db"});
        other.execute(
            "CREATE TABLE goods (goodno CHAR(10), size INT, goodname VARCHAR(40), price NUMERIC(14,4), sold DATE)");
        other.execute("INSERT INTO goods VALUES (?, ?, ?, ?, ?), ('B', 2, NULL, NULL, NULL)",
                      {"A'1", 1, "許功蓋堃  ", "12.35"_dec, Date(2005, 2, 22)});
        run("_xconnectionid = getcnt('shop', '" + test::hostPath(office.folder()) + "/server.db')");
    }
    Value run(const QString& program) { return runCommand(office.station(), program, {}); }
    // Counts through the second connection, so rows that the station has not committed are missing
    // from the number.
    int storedGoods() { return other.select("SELECT * FROM goods").count(); }

    test::Office office;
    ServerConnection other;
};

TEST(ServerLogin, NoValueCanAddAKey) {
    // User and password are put in braces, and a closing brace inside them is doubled: a};b
    // becomes {a}};b}. A semicolon in either therefore cannot start a new key. The blanks around
    // the server's name are dropped.
    EXPECT_EQ((ServerLogin{" shop ", "NVERP", "sa;UID=x", "a};b"}.connectionString()),
              "DRIVER=SQL SERVER;SERVER=shop;UID={sa;UID=x};PWD={a}};b};DATABASE=NVERP");
}

TEST_F(Server, AProgramQueriesIntoACursorAndKeepsItsSelection) {
    // The first row is found by its price, 12.35 over 12.3, the second by its key. NULL reads as
    // empty text, as 0 (hence the 1 after adding 1) and as null for the date. The query fills
    // "found" but leaves "ctm" selected.
    EXPECT_EQ(run(R"(openfile('ctm')
        sqlrun('SELECT * FROM goods WHERE price > ? OR goodno = ?', 'found', 12.3, 'B')
        var seen = []
        for (found.top(); !found.eof(); found.skip())
            seen.push(found.goodname + ':' + (found.price + 1) + ':' + (found.sold && found.sold.getDate()))
        return seen + ' ' + selected().alias())"),
              Value("許功蓋堃:13.35:22,:1:null ctm"));
}

TEST_F(Server, LookUpsSendTheirKeysAsValuesAndCheckTheirNames) {
    // A row that is found with a NULL field gives the empty value of the field's type, such as 0
    // or an empty date. When no row is found, or the key is null, the answer is one blank.
    const std::pair<const char*, Value> cases[] = {
        {R"(getsqlname("A'1", 'goods', 'goodno', '*', 'GoodName'))", "許功蓋堃"},
        {R"(get2sqlname("A'1", 1, 'goods', 'goodno', 'size', 'price, sold', 'sold'))", Date(2005, 2, 22)},
        {R"(get3sqlname("A'1", 1, 12.35, 'goods', 'goodno', 'size', 'price', 'price', 'price'))", "12.35"_dec},
        {R"(get2sqlname("A'1", 2, 'goods', 'goodno', 'size', 'price', 'price'))", 0},
        {R"(getsqlname('B', 'goods', 'goodno', 'sold', 'sold'))", Date()},
        {R"(getsqlname("x' OR '1'='1", 'goods', 'goodno', '*', 'goodname') === ' ')", true},
        {R"(getsqlname(null, 'goods', 'goodno', '*', 'price') === ' ')", true},
    };
    for (const auto& [program, expected] : cases)
        EXPECT_EQ(run(program), expected) << program;
    // Names of tables and columns become part of the statement and cannot travel as parameters, so
    // whatever goes beyond plain names is refused with an error.
    for (const char* names : {"'goods; DROP TABLE goods', 'goodno', '*'", "'goods', '1=1 OR goodno', '*'",
                              "'goods', 'goodno', '(SELECT 1) price'"})
        EXPECT_THROW(run(QString("getsqlname('B', %1, 'price')").arg(names)), Error) << names;
    // A key that finds nothing is a valid answer and not a failed access, so no look-up waited for
    // a retry.
    EXPECT_EQ(office.waitWindows(), QStringList());
}

TEST_F(Server, AProgramCommitsAndRollsBack) {
    const QString add = "sqlrun(\"INSERT INTO goods (goodno) VALUES ('C')\"); ";
    EXPECT_EQ(run("sqlsettrans(_xconnectionid, 2); " + add + "return sqlsetcomi(_xconnectionid)"), Value(1));
    EXPECT_EQ(storedGoods(), 3);
    // Manual commit is still on from the program before; otherwise this row would have been stored
    // at once and the next count would be 5 instead of 4.
    EXPECT_EQ(run(add + "return sqlrollback(_xconnectionid)"), Value(1));
    run("sqlsettrans(_xconnectionid, 1); " + add);
    EXPECT_EQ(storedGoods(), 4);
    // Disconnecting with an open transaction discards its row.
    run("sqlsettrans(_xconnectionid, 2); " + add + "sqldisconnect(_xconnectionid)");
    EXPECT_EQ(storedGoods(), 4);
}

TEST_F(Server, ATransactionWithoutCommitLeavesNothing) {
    ServerConnection& server = office.station().servers().current();
    {
        // The inner commit merely hands its work to the outer transaction. The outer one ends
        // without a commit, so both deleted rows come back.
        const ServerTransaction outer(server);
        ServerTransaction inner(server);
        EXPECT_EQ(server.execute("DELETE FROM goods WHERE size > ?", {0}), 2);
        inner.commit();
    }
    EXPECT_EQ(storedGoods(), 2);
    ServerTransaction transaction(server);
    server.execute("DELETE FROM goods");
    transaction.commit();
    EXPECT_EQ(storedGoods(), 0);
}

TEST_F(Server, ACommitThatFailedNeverSucceedsLaterButTheSaveCanBeRepeated) {
    ServerConnection& server = office.station().servers().current();
    // SQLite ignores this switch inside a transaction, so it has to come before manual commit is
    // turned on.
    server.execute("PRAGMA foreign_keys = ON");
    server.execute(
        "CREATE TABLE kinds (kind INT PRIMARY KEY, parent INT REFERENCES kinds DEFERRABLE INITIALLY DEFERRED)");
    server.setManualCommit(true);
    // Parent 2 does not exist, but the deferred constraint lets the insert pass and fails at the
    // commit.
    server.execute("INSERT INTO kinds VALUES (1, 2)");
    EXPECT_THROW(server.commit(), ServerError);
    // What other servers do by themselves when a commit fails.
    server.execute("DELETE FROM kinds");
    // The transaction is now empty and could be committed, yet the answer must be -1: the rows of
    // the failed save are gone, and success here would report them as stored.
    EXPECT_EQ(run("sqlsetcomi(_xconnectionid)"), Value(-1));

    // Row 1 is its own parent, which satisfies the constraint. The failure does not stick to the
    // connection once the save is done afresh.
    EXPECT_EQ(run("sqlrun('INSERT INTO kinds VALUES (1, 1)'); return sqlsetcomi(_xconnectionid)"), Value(1));
    EXPECT_EQ(other.select("SELECT * FROM kinds").count(), 1);
}

TEST_F(Server, ParameterStringsAreSavedAndLoaded) {
    // Both give -1 while the table sysinit does not exist.
    EXPECT_EQ(run("[savesqlmark('POS', 'sysmark'), getsqlmark('POS')].join()"), Value("-1,-1"));
    other.execute("CREATE TABLE sysinit (prgname VARCHAR(20) CHECK (prgname <> 'BAD'), sysmark VARCHAR(500), "
                  "sysmark2 VARCHAR(500), sysmarka VARCHAR(500))");
    // Positions 491 to 500 are the last ten of the string. The three characters take six of them,
    // and four blanks fill the rest.
    const Setting title{'a', 491, 10};
    office.settings().set(setting::dateFormat, "2");
    office.settings().set(title, "許功蓋");
    // In order: no row for this name yet (-2), two saves that succeed, a column that the table
    // lacks (-2), a row that the CHECK refuses (-3) and sysmark1 (-4).
    EXPECT_EQ(run(R"([getsqlmark("P'S"), savesqlmark("P'S", 'sysmark'), savesqlmark("P'S", 'SYSMARKA'),
        savesqlmark("P'S", 'sysmark3'), savesqlmark('BAD', 'sysmark'), savesqlmark("P'S", 'sysmark1')].join())"),
              Value("-2,1,1,-2,-3,-4"));

    const QString second = office.settings().variable("_xsysmark2").text();
    // Reloading drops the values that were set above but not saved to the office's own file, so
    // what is read afterwards can have come from the server alone.
    office.settings().reload();
    EXPECT_EQ(run(R"(getsqlmark("P'S"))"), Value(1));
    EXPECT_EQ(office.settings().text(setting::dateFormat), "2");
    EXPECT_EQ(office.settings().mark(title), "許功蓋    ");
    EXPECT_EQ(office.settings().variable("_xsysmark2").text(), second) << "a string that was never saved stays";
    EXPECT_EQ(office.messages(), QStringList());
}

TEST_F(Server, WithoutTheServerEachProcedureGivesUpInItsOwnWay) {
    EXPECT_EQ(run("getcnt('shop', '/no/such/folder/server.db')"), Value(-1));
    run("sqldisconnect(_xconnectionid)");
    EXPECT_EQ(run("sqlrun('DELETE FROM goods')"), Value(false));
    EXPECT_EQ(office.messages(), QStringList{"通道無法建立,請重新進入"});

    // The first try is silent and the second and third each show a window, so three tries give two
    // windows.
    office.settings().set(setting::serverTransactionTries, "003");
    EXPECT_EQ(run("sqlsettrans(_xconnectionid, 2)"), Value(-1));
    EXPECT_EQ(office.waitWindows(), QStringList({"通道品質不良,請檢查通道<trans error>.....#    2",
                                                 "通道品質不良,請檢查通道<trans error>.....#    3"}));
    // An empty setting falls back to twenty tries, which show nineteen windows.
    office.settings().set(setting::serverTransactionTries, "");
    EXPECT_EQ(run("sqlsetcomi(_xconnectionid)"), Value(-1));
    EXPECT_EQ(office.waitWindows().size(), 19);
    EXPECT_EQ(office.messages(),
              QStringList({"通道連結不成功(Set Trans. Error),請重存", "存檔通道連結不成功(Set Commit. Error),請重存"}));
}

TEST_F(Server, ALookUpIsRetriedUpToTheLimitOrUntilTab) {
    office.settings().set(setting::serverLookUpTries, "002");
    // The columns fetched hold size alone, so price cannot be read from the result and the access
    // counts as failed. Both windows end in #1: the number tells the kind of failure, not the
    // attempt, and the closed connection below gives #3.
    EXPECT_EQ(run("getsqlname('B', 'goods', 'goodno', 'size', 'price')").text(), " ");
    EXPECT_EQ(office.waitWindows(), QStringList(2, "遠端存取中.........#1"));

    office.settings().set(setting::serverLookUpTries, "000");
    QObject window;
    // With "000" there is no limit, and without this key the look-up would not end. The event is
    // posted beforehand and stays in the queue until the look-up handles events during its first
    // wait.
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    EXPECT_EQ(run("sqldisconnect(_xconnectionid); return getsqlname('B', 'goods', 'goodno', '*', 'price')").text(),
              " ");
    EXPECT_EQ(office.waitWindows(), QStringList{"遠端存取中.........#3"});
}

} // namespace
} // namespace nv
