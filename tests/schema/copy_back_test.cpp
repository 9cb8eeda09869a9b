/*
 * Copies rows from a source folder into a freshly built data folder with copyBack and checks what
 * the data then hold. Sources are databases built from a catalogue, dbf files written field by
 * field, or both side by side. One row OLD in each of two tables marks the data before a copy: a
 * copy that succeeds replaces both, and one that fails or is killed must leave both, along with
 * the same list of files. Hooks let a test change rows on their way, follow the progress, or end
 * the process partway.
 */
#include "schema/copy_back.h"
#include "schema/schema.h"

#include "platform/dbf/dbf.h"
#include "platform/os/replace_file.h"
#include "platform/store/sql/statement.h"
#include "schema/data_folder.h"
#include "support/processes.h"
#include "support/programs.h"

namespace nv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The first column of each row of `sql`, read from the file as SQLite reads it.
QStringList storedTexts(const QString& file, const QString& sql) {
    // Opened read-only and past the Store, so that what is compared is the stored value itself and
    // not what a Row makes of it.
    sql::Connection connection(file, sql::Connection::Mode::ReadOnly);
    sql::Statement statement(connection, sql);
    QStringList texts;
    while (statement.step())
        texts << statement.firstValue().text();
    return texts;
}

// The base class has built the databases in `data` before this constructor adds the OLD rows.
// `source` is a member, so it already holds its path when the constructor body makes that folder.
class CopyBack : public test::DataFolder {
protected:
    CopyBack() {
        addOldRows();
        QDir().mkdir(source);
    }

    // Writes a dbf of one field with one row for each value, in the order given, so that the third
    // value is the row that a message calls 3. Writing the same name again gives the next case its
    // file.
    void writeTable(const QString& file, const QString& field, const Values& values) const {
        Cursor rows = Cursor::of({field});
        for (const Value& value : values)
            rows.append().setAt(0, value);
        writeDbf(source + '/' + file, rows);
    }

    /// The message of a copy that must fail and leave the old data.
    std::string failure(const QString& from) const {
        // Only an Error is caught; another exception ends the test as a failure. Should copyBack
        // not throw at all, the message stays empty and the caller's HasSubstr fails. Comparing
        // the file list also finds working files that a refused copy left behind.
        const QStringList before = files();
        std::string message;
        try {
            copyBack(data, from);
        } catch (const Error& error) {
            message = error.what();
        }
        EXPECT_EQ(keys(), oldKeys);
        EXPECT_EQ(files(), before);
        return message;
    }

    const QString source = working.filePath("bak");
};

TEST_F(CopyBack, AnOlderDatabaseKeepsItsRowsAndTheirOrderByFieldName) {
    // Both tables share these columns. The code 'M012345678 ' has 11 characters, which C(20)
    // holds; without its trailing blank it has 10 and fits the present field. Neither the field
    // `removed` nor the table `dropped` may stop the copy.
    const auto fields = std::make_shared<const Columns>(
        Cursor::of({"removed C(5)", "payday N(6,2)", "ctmno C(20)", "rem M"}).columns());
    const Catalogue older{{{"ZV", {{"ctm", fields, {{"ctmn", {"ctmno"}}}, {}}, {"dropped", fields, {}, {}}}, {}}}};
    Store::create(older.databases[0], source + "/ZV.sqlite");
    Store(older, source)
        .execute("INSERT INTO ctm (removed, payday, ctmno, rem) VALUES ('x', 30, 'M2', ' 備註 '), "
                 "('y', 0, 'M1', ''), ('z', 0, 'M012345678 ', '')");
    // The same table lies in the source as a database table and as a dbf. The database wins, so
    // IGNORED must not appear among the rows below.
    writeTable("ctm.dbf", "ctmno C(10)", {"IGNORED"});

    copyBack(data, source);
    // Ordered by rid, M2 stays before M1 as it was inserted; a copy in key order would turn them
    // round.
    EXPECT_THAT(column("SELECT ctmno FROM ctm ORDER BY rid"), ElementsAre("M2", "M1", "M012345678"));
    const Row first = open().find("ctm", "ctmno", "M2").value();
    EXPECT_EQ(first.number("payday"), 30);
    EXPECT_EQ(first.text("rem"), " 備註 ");
    EXPECT_TRUE(first.isBlank("ctmname") && first.isBlank("birthdate") && !first.has("removed"));
    // The source has no wkmsg, so the table ends empty: its OLD row is not carried over from the
    // data being replaced.
    EXPECT_TRUE(column("SELECT tradeno FROM wkmsg").isEmpty());
}

TEST_F(CopyBack, ATableCopiedByOneStatementStoresWhatARowByRowCopyStores) {
    // Of this version's types, and then of other widths and kinds, with values that the copy takes as they are or
    // converts: blanks, a byte order mark, texts at and beyond their widths, numbers as texts, dates.
    const QString customers =
        "('M1', 'abc   ', '一般會員甲乙', 1, 5, '2024-01-31', ' 備註 '), "
        "('M2', '', '', '1', '007', '', ''), "
        "('M3', char(65279) || 'x', 'AAAAAAAAAA ', 0, '012', '2024-02-30', 'a' || char(9) || 'b'), "
        "('M4', 'x', 'ABCDEFGHIJK', '-0', -3, 'no date', ''), "
        "('M5', '王小明王小明王小明', 'A', 7, '+5', '20240105', '長於五個字的備註'), "
        "('M6', 'ABCD', '王小明王小明', 2, 123, '2024-02-29', 'x    ')";
    const QString lines = "('L1', '800', '12.50'), ('L2', '0.5', '-0'), ('L3', '-12.25', '007.1'), ('L4', '', '1.'), "
                          "('L5', '123456.99', '.5'), ('L6', 3, ' 42')";
    // quote() shows the kind of a value as well as its content: the text '1' comes out in quotes
    // and the number 1 without. A blank stored as NULL also stays visible, where a plain || would
    // turn the whole line into NULL.
    const QString readCustomers = "SELECT quote(ctmno) || quote(ctmname) || quote(shortname) || quote(sex) || "
                                  "quote(age) || quote(birthdate) || quote(rem) FROM ctm ORDER BY rid";
    const QString readLines = "SELECT quote(tradeno) || quote(amount) || quote(payamo) FROM chargei ORDER BY rid";
    const auto stored = [&](const CopyBackHooks& hooks) {
        copyBack(data, source, hooks);
        return storedTexts(data + "/ZV.sqlite", readCustomers) + storedTexts(data + "/ZV.sqlite", readLines);
    };
    // The hook changes nothing. It is there because a table named in adjustedTables has to pass
    // through adjustRow one row at a time, which gives the second result to compare with the copy
    // by one statement.
    CopyBackHooks rowByRow;
    rowByRow.adjustRow = [](const QString&, Row&) {};
    rowByRow.adjustedTables = {"ctm", "chargei"};
    using Types = QStringList;
    for (const auto& [ctm, chargei] : {std::pair{Types{"ctmno C(10)", "ctmname C(100)", "shortname C(10)", "sex N(1,0)",
                                                       "age N(3,0)", "birthdate D", "rem M"},
                                                 Types{"tradeno C(10)", "amount N(14,2)", "payamo N(14,2)"}},
                                       std::pair{Types{"ctmno C(12)", "ctmname C(4)", "shortname M", "sex C(3)",
                                                       "age N(6,2)", "birthdate C(10)", "rem C(5)"},
                                                 Types{"tradeno C(8)", "amount N(10,3)", "payamo C(10)"}}}) {
        // The second round builds ZV.sqlite with other column types under the same name, so the
        // first round's source has to go first.
        QDir(source).removeRecursively();
        QDir().mkpath(source);
        const auto columns = [](const Types& types) {
            return std::make_shared<const Columns>(Cursor::of(types).columns());
        };
        const Catalogue older{{{"ZV", {{"ctm", columns(ctm), {}, {}}, {"chargei", columns(chargei), {}, {}}}, {}}}};
        Store::create(older.databases[0], source + "/ZV.sqlite");
        Store store(older, source);
        // Written as it stands, because the samples hold values, such as 'abc   ' with its
        // trailing blanks, that must reach the source unaltered for the copy to deal with.
        store.executeAsItStands("INSERT INTO ctm (ctmno, ctmname, shortname, sex, age, birthdate, rem) VALUES " +
                                customers);
        store.executeAsItStands("INSERT INTO chargei (tradeno, amount, payamo) VALUES " + lines);
        const QStringList whole = stored({});
        EXPECT_EQ(whole, stored(rowByRow)) << ctm.join(", ").toStdString();
        // Six customers and six lines make 12. Without this count, two copies that both brought
        // nothing would pass as equal.
        EXPECT_EQ(whole.size(), 12);
    }
}

TEST_F(CopyBack, TheDataFolderCanBeItsOwnSource) {
    int reports = 0;
    CopyBackHooks hooks;
    // The first report comes with 0 tables done and the last with all 57, so there are 58 reports.
    // Comparing with the old value of `reports` also proves that none is skipped or repeated.
    hooks.progress = [&](int tablesDone, int tables) {
        EXPECT_EQ(tables, 57);
        EXPECT_EQ(tablesDone, reports++);
    };
    copyBack(data, data, hooks);
    EXPECT_EQ(keys(), oldKeys);
    EXPECT_EQ(reports, 58);
}

TEST_F(CopyBack, DbfFilesOfAnotherProgramAreBroughtIn) {
    // The names are in capitals or mixed case, the texts in code page 950, and the second of three
    // customers is marked deleted. That row must not arrive, OLDFIELD has no place to go, and
    // 99999.9999 must keep its four decimals.
    test::python(R"(
import datetime, dbf, os, sys
os.chdir(sys.argv[1])
def write(name, fields, rows):
    table = dbf.Table(name, fields, codepage='cp950').open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    return table
ctm = write('CTM.DBF', 'CTMNO C(10); CTMNAME C(40); BIRTHDATE D; REM M; OLDFIELD L',
            [('M2', '許功蓋', datetime.date(1965, 2, 22), '第一行\r\n第二行', True), ('GONE',), ('M1', '王府')])
dbf.delete(ctm[1])
ctm.close()
write('cashi.dbf', 'AMOUNT N(10,4)', [(99999.9999,)]).close()
write('UserMark.dbf', 'LOGNO C(20); LOGID C(10)', [('amy', 'secret')]).close()
)",
                 {source});
    CopyBackHooks hooks;
    // The hook receives the table's name in lower case although the file is UserMark.dbf. The text
    // it sets has 32 characters where the source field took 10, so the row must already follow the
    // width of the new field.
    hooks.adjustRow = [](const QString& table, Row& row) {
        if (table == "usermark")
            row.set("logid", "longer than the old field " + row.text("logid").toUpper());
    };
    hooks.adjustedTables = {"usermark"};

    copyBack(data, source, hooks);
    EXPECT_THAT(column("SELECT ctmno || ctmname || birthdate || rem FROM ctm ORDER BY rid"),
                ElementsAre("M2許功蓋1965-02-22第一行\r\n第二行", "M1王府"));
    EXPECT_THAT(column("SELECT amount FROM cashi"), ElementsAre("99999.9999"));
    EXPECT_THAT(column("SELECT logid FROM usermark"), ElementsAre("longer than the old field SECRET"));
    // The search is case-sensitive: the adjusted text holds SECRET, so finding the lower-case word
    // would mean that the value before the adjustment had also been written to the file.
    EXPECT_FALSE(os::readFile(data + "/ZV.sqlite").contains("secret"));
}

TEST_F(CopyBack, ASourceWithoutTablesIsRefused) {
    writeTable("other.dbf", "ctmno C(10)", {"M1"});
    // One folder exists but holds only a dbf that names no table of the catalogue; the other does
    // not exist. Both get the same refusal.
    for (const QString& folder : {source, source + "/mistyped"})
        EXPECT_THAT(failure(folder), HasSubstr("沒有可回覆的資料表"));
}

TEST_F(CopyBack, ABadRowOrFileLeavesTheOldData) {
    writeTable("ctm.dbf", "ctmno C(10)", {"NEW"});

    // ctm.dbf stays good throughout, so each fault meets a copy that has something valid to bring
    // in. Here the third row repeats the key of the first, and the message counts rows from 1.
    writeTable("wkmsg.dbf", "tradeno C(20)", {"W1", "W2", "W1"});
    EXPECT_THAT(failure(source), HasSubstr("WKMSG 的第 3 筆"));
    // Twelve digits fit the source's N(16,2) but not the present field, so the number is refused
    // by name instead of being shortened.
    writeTable("wkmsg.dbf", "wkhour N(16,2)", {123456789012});
    EXPECT_THAT(failure(source), HasSubstr("123456789012"));
    os::replaceFile(source + "/wkmsg.dbf", "cut short");
    EXPECT_THAT(failure(source), HasSubstr("wkmsg.dbf"));
    // The cut wkmsg.dbf still lies in the folder, yet the message must name the damaged database.
    os::replaceFile(source + "/CR.sqlite", QByteArray(4096, 'x'));
    EXPECT_THAT(failure(source), HasSubstr("CR.sqlite"));
}

TEST_F(CopyBack, AKeyTheNewFieldWouldCutOrATextHoldingANulIsRefusedNamingItsRow) {
    // Cut to C(10), both codes would be one customer C000000001.
    writeTable("ctm.dbf", "ctmno C(12)", {"C000000001", "C00000000101", "C00000000102"});
    EXPECT_THAT(failure(source),
                HasSubstr("CTM 的第 2 筆資料無法轉入: 欄位 ctmno 的內容「C00000000101」超過 10 個字元"));
    // The NUL is joined on as a QChar because a C string literal would end at it. The dbf reader
    // finds this one, so the message names the file as well as the row and the field.
    writeTable("ctm.dbf", "ctmname C(20)", {"王小明", QString("林") + QChar(0) + "X美華"});
    EXPECT_THAT(failure(source), HasSubstr("ctm.dbf (第 2 筆,欄位 ctmname: 有無法辨識的字元)"));
    // The same in a database of ours, where an earlier version stored it.
    for (const DatabaseDefinition& database : officeCatalogue().databases)
        Store::create(database, Store::fileOf(database, source));
    // The faulty ctm.dbf is still there, but the table in the database goes before it, so this
    // message speaks of CTM and not of the file.
    Store(officeCatalogue(), source)
        .executeAsItStands("INSERT INTO ctm (ctmno, ctmname) VALUES ('C1', ''), ('C2', 'a' || char(0))");
    EXPECT_THAT(failure(source), HasSubstr("CTM 的第 2 筆資料無法轉入: 欄位 ctmname 中有資料庫無法存放的字元 NUL"));
}

TEST_F(CopyBack, AValueThatTheFirstWayRefusesIsCopiedTheNextWayAndLogsNoFailure) {
    for (const DatabaseDefinition& database : officeCatalogue().databases)
        Store::create(database, Store::fileOf(database, source));
    // Stored as it stands with its trailing blanks, as no store of ours would keep it: the copy as it stands refuses
    // it, and the copy that converts each value takes it.
    Store(officeCatalogue(), source).executeAsItStands("INSERT INTO ctm (ctmno, ctmname) VALUES ('C1', 'abc   ')");
    // Static because a Qt message handler is a plain function pointer, and a lambda can become one
    // only without captures. It is cleared for the sake of a repeated run in the same process.
    static QStringList warned;
    warned.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { warned << text; });
    copyBack(data, source);
    qInstallMessageHandler(before);
    EXPECT_THAT(warned, testing::IsEmpty());
    // The bars make the end of the name visible: the three trailing blanks are gone.
    EXPECT_THAT(column("SELECT ctmno || '|' || ctmname || '|' FROM ctm"), ElementsAre("C1|abc|"));
}

TEST_F(CopyBack, AKillMidwayLeavesTheOldData) {
    const QStringList before = files();
    writeTable("ctm.dbf", "ctmno C(10)", {"NEW"});
    CopyBackHooks hooks;
    // With 57 tables this is the report of 56 done, when nearly everything has been copied and the
    // new data are not yet complete.
    hooks.progress = [](int done, int tables) {
        if (done == tables - 1)
            test::dieAtOnce();
    };
    EXPECT_EXIT(copyBack(data, source, hooks), test::diedAtOnce(), "");
    // This builds only databases that are absent. Had the kill taken one away, an empty one would
    // stand in its place and its OLD row would be missing below.
    buildAbsentDatabases(data);
    EXPECT_EQ(keys(), oldKeys);

    copyBack(data, source);
    EXPECT_THAT(keys(), ElementsAre("NEW"));
    // After the next copy succeeds, nothing that the killed one left may remain in the folder.
    EXPECT_EQ(files(), before);
}

} // namespace
} // namespace nv
