/*
 * Writes customers and their visits to sets of dBASE files through the ctmout window and reads
 * them back through ctmin. The fixture holds a filled source office, an empty target and a folder
 * between them: writeSet() exports from the source, readSet() imports into an office, and the
 * tests compare the tables on both sides. Sets made by hand with writeOwnSet() bring in data the
 * export would not produce. A set that is refused must leave the target without a single new row.
 */
#include "messaging/rules/transfer_set.h"
#include "platform/dbf/dbf.h"
#include "shell/rules/data_copies.h"
#include "support/clerk.h"
#include "support/many_rows.h"
#include "support/processes.h"
#include "support/programs.h"
#include "support/refused_writes.h"

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;

// ctm stands first so that a test can skip it with mid(1).
const QStringList everyTable{"ctm", "ctmitem", "ctmrec", "ctmcitem", "ctmritem", "ctmsitem", "ctmaitem", "ctmgitem"};

/// Every row of a table, every field but the row id, as text.
QStringList rowsOf(Office& office, const QString& table) {
    QStringList rows;
    for (const Row& row : office.store().select("select * from " + table + " order by rid")) {
        QStringList fields;
        for (int index = 0; index < row.columns().count(); ++index)
            fields << row.at(index).text();
        rows << fields.join('|');
    }
    return rows;
}

// The two customers differ in creation date, January and March, and in the tables that hold lines
// for them, so a range or a kind can pick one without the other.
class CustomerTransfer : public testing::Test {
protected:
    CustomerTransfer() {
        source.add("ctm", {{"ctmno", "C001"},
                           {"ctmname", "王小明"},
                           {"datadate", Date(2025, 1, 5)},
                           {"rem", "第一行\r\n第二行  "},
                           {"tellist", "02-1234,"}});
        source.add("ctm", {{"ctmno", "C002"}, {"ctmname", "李美麗"}, {"datadate", Date(2025, 3, 1)}});
        source.add("ctmitem", {{"ctmno", "C001"}, {"line_no", 1}, {"idnameno", "VIP"}});
        source.add("ctmitem", {{"ctmno", "C001"}, {"line_no", 2}, {"idnameno", "一般"}});
        // No customer has the code C009, so this line belongs to nobody and must not go into a
        // set.
        source.add("ctmitem", {{"ctmno", "C009"}, {"line_no", 1}, {"idnameno", "無主"}});
        source.add("ctmrec", {{"ctmno", "C002"}, {"datadate", Date(2025, 2, 1)}, {"mctrem", "洽談備註"}});
        source.add("ctmritem", {{"ctmno", "C002"}, {"line_no", 1}, {"rmemo", "第一次拜訪,談妥價格"}});
        source.add("ctmgitem", {{"ctmno", "C001"}, {"line_no", 1}});
    }

    /// Writes a set of every kind into the folder and gives the path of its customer file.
    QString writeSet(const QString& kind = "全部") {
        Clerk clerk(source);
        clerk.open("ctmout").choose("kind", kind).type("folder", sets.path()).press("exportbtn");
        EXPECT_THAT(source.messages(), ElementsAre("匯出成功!"));
        // The office's day in these tests is 16 June 2025, and that date begins each file name.
        return QDir(sets.path()).filePath("20250616_ctm.dbf");
    }

    void readSet(Office& office, const QString& path, const QString& kind = "全部", const QString& rule = "取代") {
        Clerk clerk(office);
        clerk.open("ctmin").choose("kind", kind).choose("rule", rule).type("path", path).press("importbtn");
    }

    Office source;
    Office target;
    QTemporaryDir sets;
};

TEST_F(CustomerTransfer, ASetReadIntoAnEmptyInstallationGivesEqualRowsAndAnotherProgramReadsIt) {
    const QString path = writeSet();
    QStringList names = QDir(sets.path()).entryList(QDir::Files);
    // Only the tables with memo fields, ctm, ctmrec and ctmritem, get an .fpt file beside the
    // .dbf.
    EXPECT_THAT(names, ElementsAre("20250616_ctm.dbf", "20250616_ctm.fpt", "20250616_ctmaitem.dbf",
                                   "20250616_ctmcitem.dbf", "20250616_ctmgitem.dbf", "20250616_ctmitem.dbf",
                                   "20250616_ctmrec.dbf", "20250616_ctmrec.fpt", "20250616_ctmritem.dbf",
                                   "20250616_ctmritem.fpt", "20250616_ctmsitem.dbf"));
    // An independent reader checks the file. Strict decoding fails on bytes that are not valid
    // cp950, and len(r) counts the fields of a row.
    EXPECT_EQ(python(R"(
import dbfread, sys
for r in dbfread.DBF(sys.argv[1], encoding='cp950', char_decode_errors='strict'):
    print(r['CTMNO'], r['CTMNAME'], repr(r['REM']), len(r))
)",
                     {path}),
              "C001 王小明 '第一行\\r\\n第二行  ' 112\nC002 李美麗 None 112\n");

    // Only the file name is put in upper case, since the folder is changed back. The import must
    // therefore find the files whatever the case of the typed name.
    readSet(target, path.toUpper().replace(sets.path().toUpper(), sets.path()));
    EXPECT_THAT(target.messages(), ElementsAre("匯入存檔成功!"));
    // The first two item lines belong to C001. The third is that of C009, which was not exported.
    for (const QString& table : everyTable.mid(1))
        EXPECT_EQ(rowsOf(target, table), table == "ctmitem" ? rowsOf(source, table).mid(0, 2) : rowsOf(source, table))
            << table.toStdString();
    EXPECT_EQ(rowsOf(target, "ctm"), rowsOf(source, "ctm"));
}

TEST_F(CustomerTransfer, IgnoreKeepsTheLocalRowsAndReplacePutsTheFilesInTheirPlace) {
    const QString path = writeSet();
    target.add("ctm", {{"ctmno", "C001"}, {"ctmname", "本地名稱"}});
    for (int line : {1, 2, 3})
        target.add("ctmitem", {{"ctmno", "C001"}, {"line_no", line}, {"idnameno", "本地"}});

    // Under this rule C002 is added, but C001 keeps its name and its three local lines.
    readSet(target, path, "客戶主檔", "忽略");
    EXPECT_THAT(target.column("ctm", "ctmname"), ElementsAre("本地名稱", "李美麗"));
    EXPECT_THAT(target.column("ctmitem", "idnameno"), ElementsAre("本地", "本地", "本地"));

    // Read twice to show that a repeated import leaves the same rows and adds no duplicates.
    readSet(target, path, "客戶主檔", "取代");
    readSet(target, path, "客戶主檔", "取代");
    EXPECT_THAT(target.column("ctm", "ctmname"), ElementsAre("王小明", "李美麗"));
    EXPECT_THAT(target.column("ctmitem", "line_no"), ElementsAre("3", "1", "2"));
    EXPECT_THAT(target.column("ctmitem", "idnameno"), ElementsAre("本地", "VIP", "一般"));
    EXPECT_THAT(target.column("ctmrec", "ctmno"), ElementsAre()) << "kind 1 reads no visit file";
}

TEST_F(CustomerTransfer, VisitsAddTheirCustomersAsCodesOnly) {
    writeSet("拜訪洽談");
    // The path names the ctmritem file, and the rest of the set is found from it.
    readSet(target, QDir(sets.path()).filePath("20250616_ctmritem.dbf"), "拜訪洽談");
    EXPECT_THAT(target.messages(), ElementsAre("匯入存檔成功!"));
    // C002 has the visit lines and C001 only a line in ctmgitem. Both customers have to exist for
    // those lines, but the set carries no names for them.
    EXPECT_THAT(target.column("ctm", "ctmno"), ElementsAre("C002", "C001"));
    EXPECT_THAT(target.column("ctm", "ctmname"), ElementsAre("", ""));
}

TEST_F(CustomerTransfer, AMissingOrDamagedFileOrAPathOfNoSetChangesNothing) {
    target.add("ctm", {{"ctmno", "C777"}, {"ctmname", "原有"}});
    const QString path = writeSet("客戶主檔");
    // The set holds the customer files alone, so asking for everything fails on the visit files.
    readSet(target, path, "全部");
    EXPECT_THAT(target.messages(), ElementsAre(Says("找不到傳入檔案")));
    // A name that does not follow the pattern of a set is refused by its form, with a message
    // other than that for a file not found.
    readSet(target, QDir(sets.path()).filePath("x.dbf"), "客戶主檔");
    EXPECT_THAT(target.messages(), ElementsAre("所選擇匯入的檔案,不是客戶主檔,無法匯入"));
    readSet(target, path, "拜訪洽談");
    EXPECT_THAT(target.messages(), ElementsAre("所選擇匯入的檔案,不是洽談拜訪資料檔,無法匯入"));

    QFile item(QDir(sets.path()).filePath("20250616_ctmitem.dbf"));
    ASSERT_TRUE(item.open(QIODevice::ReadWrite));
    // The header still announces all rows, but the end of the last one is gone.
    item.resize(item.size() - 20);
    item.close();
    readSet(target, path, "客戶主檔");
    EXPECT_THAT(target.messages(), ElementsAre(Says("資料表已損毀")));
    // The customer file itself was whole, so damage in one file keeps back the entire set.
    EXPECT_THAT(target.column("ctm", "ctmno"), ElementsAre("C777"));
    EXPECT_THAT(target.column("ctmitem", "ctmno"), ElementsAre());
}

/// A set written by another program, whose files of `kind` hold the rows given and no others.
QString writeOwnSet(const QString& folder, TransferKind kind, const std::map<QString, Cursor>& given) {
    // Tables not given get an empty file with the key fields alone, because a set with a file left
    // out would be refused as incomplete.
    for (const QString& table : transferTables(kind)) {
        const auto found = given.find(table);
        writeDbf(QDir(folder).filePath(transferFileName(Date(2025, 6, 16), table)),
                 found != given.end() ? found->second : Cursor::of({"ctmno C(10)", "line_no N(5,1)"}));
    }
    return QDir(folder).filePath("20250616_" + transferTables(kind).first() + ".dbf");
}

TEST_F(CustomerTransfer, ACodeTooWideForItsFieldIsRefusedNamingItsRowAndNothingIsStored) {
    target.add("ctm", {{"ctmno", "C000000001"}, {"ctmname", "本地"}});
    // Cut to C(10), the second code would be the local customer, found by neither rule.
    Cursor customers = Cursor::of({"ctmno C(12)", "ctmname C(20)"});
    // This first row would fit. It must not be stored either once the second row is refused.
    customers.append().set("ctmno", "C000000002").set("ctmname", "傳入");
    customers.append().set("ctmno", "C00000000102").set("ctmname", "傳入");
    Cursor visits = Cursor::of({"ctmno C(20)", "line_no N(5,1)", "rmemo M"});
    visits.append().set("ctmno", "C00000000102").set("line_no", 1).set("rmemo", "拜訪");
    const QString customerSet = writeOwnSet(sets.path(), TransferKind::Customers, {{"ctm", customers}});
    // Both rules must refuse the row in the same words, with the row counted from one.
    for (const QString rule : {"忽略", "取代"}) {
        readSet(target, customerSet, "客戶主檔", rule);
        EXPECT_THAT(target.messages(),
                    ElementsAre("CTM 的第 2 筆資料無法轉入: 欄位 ctmno 的內容「C00000000102」超過 10 個字元,"
                                "未匯入任何資料"));
    }
    readSet(target, writeOwnSet(sets.path(), TransferKind::Visits, {{"ctmritem", visits}}), "拜訪洽談");
    EXPECT_THAT(target.messages(),
                ElementsAre(Says("CTMRITEM 的第 1 筆資料無法轉入: 欄位 ctmno 的內容「C00000000102」")));
    // Compares the table with its own first row, which holds only if there is exactly one row.
    EXPECT_THAT(rowsOf(target, "ctm"), ElementsAre(rowsOf(target, "ctm").value(0)));
    EXPECT_THAT(target.column("ctm", "ctmname"), ElementsAre("本地"));
    EXPECT_THAT(target.column("ctmritem", "ctmno"), ElementsAre());

    // A code that fits is the local customer's, whatever the width of the file's field.
    customers.at(1).set("ctmno", "C000000001 ");
    // Writes over the same file names, so the path in customerSet still leads to the new set.
    writeOwnSet(sets.path(), TransferKind::Customers, {{"ctm", customers}});
    readSet(target, customerSet, "客戶主檔", "取代");
    EXPECT_THAT(target.messages(), ElementsAre("匯入存檔成功!"));
    // The replaced customer now stands behind the new one, in the order of the file.
    EXPECT_THAT(target.column("ctm", "ctmno"), ElementsAre("C000000002", "C000000001"));
}

TEST_F(CustomerTransfer, ANulInsideATextIsRefusedNamingTheFileRowAndFieldOnBothStores) {
    Cursor customers = Cursor::of({"ctmno C(10)", "ctmname C(20)"});
    customers.append().set("ctmno", "C001").set("ctmname", "王小明");
    // Text cut at the NUL would read as 林 and look valid, so the import has to notice the
    // character instead of storing a shortened name.
    customers.append().set("ctmno", "C002").set("ctmname", QString("林") + QChar(0) + "X美華");
    const QString path = writeOwnSet(sets.path(), TransferKind::Customers, {{"ctm", customers}});
    readSet(target, path, "客戶主檔");
    EXPECT_THAT(target.messages(),
                ElementsAre(AllOf(Says("20250616_ctm.dbf"), Says("第 2 筆,欄位 ctmname: 有無法辨識的字元"))));
    EXPECT_THAT(target.column("ctm", "ctmno"), ElementsAre());
}

TEST_F(CustomerTransfer, AFileThatCannotBeWrittenIsSaidAndNoSuccessIsClaimed) {
    // A folder that already has the name of one of the files makes writing that file fail.
    ASSERT_TRUE(QDir(sets.path()).mkdir("20250616_ctmrec.dbf"));
    Clerk clerk(source);
    clerk.open("ctmout").choose("kind", "全部").type("folder", sets.path()).press("exportbtn");
    EXPECT_THAT(source.messages(), ElementsAre(Says("無法寫入檔案")));
    EXPECT_FALSE(QFile::exists(QDir(sets.path()).filePath("20250616_ctm.dbf"))) << "no half set is left";

    // The office's own folders are no place for a set.
    for (const char* folder : {"data", "prg", "BAK\\20250101_101010"}) {
        // The last folder of the loop is typed in capitals with a backslash, and it must still be
        // recognised as a folder inside bak.
        QDir(source.folder()).mkpath("bak/20250101_101010");
        // The window is still open after the failed export and is used again with its kind
        // unchanged.
        clerk.window("ctmout").type("folder", folder).press("exportbtn");
        EXPECT_THAT(source.messages(), ElementsAre(Says("是系統自己的檔案,不可作為輸出檔")));
    }
    EXPECT_THAT(QDir(source.folder() + "/data").entryList({"2025*"}), ElementsAre());
    EXPECT_THAT(QDir(source.folder() + "/bak/20250101_101010").entryList(QDir::Files), ElementsAre());
}

TEST_F(CustomerTransfer, ASetIsWrittenInBakBesideTheBackupsAndReadFromThere) {
    // The backup comes first, so that bak already holds files of the office when the set is
    // written there.
    backUpData(source.station(), {"data", "bak"});
    const QStringList backup = QDir(source.folder() + "/bak").entryList(QDir::Files);
    Clerk clerk(source);
    // As the window offers it.
    clerk.open("ctmout").choose("kind", "客戶主檔").press("exportbtn");
    EXPECT_THAT(source.messages(), ElementsAre("匯出成功!"));
    // The customers alone make three files: the two tables and the memo file of ctm.
    QStringList expected = backup + QStringList{"20250616_ctm.dbf", "20250616_ctm.fpt", "20250616_ctmitem.dbf"};
    expected.sort();
    EXPECT_EQ(QDir(source.folder() + "/bak").entryList(QDir::Files, QDir::Name), expected);

    // Written again, it replaces only its own files; a hard link of an own file under a set's name stays refused.
    clerk.window("ctmout").press("exportbtn");
    EXPECT_THAT(source.messages(), ElementsAre("匯出成功!"));
    std::filesystem::create_hard_link((source.folder() + "/bak/ZV.sqlite").toStdString(),
                                      (source.folder() + "/bak/20250616_ctmrec.dbf").toStdString());
    // The link has the name of a visit file, so the kind must be changed to one that writes it.
    // Writing through the link would overwrite the database copy it shares its content with.
    clerk.window("ctmout").choose("kind", "全部").press("exportbtn");
    EXPECT_THAT(source.messages(), ElementsAre(Says("是系統自己的檔案,不可作為輸出檔")));
    // This removes only the second name; the database copy keeps its content under its own.
    QFile::remove(source.folder() + "/bak/20250616_ctmrec.dbf");

    Office other;
    readSet(other, source.folder() + "/bak/20250616_ctm.dbf", "客戶主檔");
    EXPECT_THAT(other.messages(), ElementsAre("匯入存檔成功!"));
    EXPECT_THAT(other.column("ctm", "ctmno"), ElementsAre("C001", "C002"));
    // Starts the office again to show that its own data still opens after sets were written beside
    // the backups.
    source.restart();
    EXPECT_THAT(source.column("ctm", "ctmno"), ElementsAre("C001", "C002"));
}

TEST_F(CustomerTransfer, ARefusedStoreIsSaidInTheWindowsOwnWordsAndChangesNothing) {
    const QString path = writeSet();
    target.add("ctm", {{"ctmno", "C777"}, {"ctmname", "原有"}});
    // Inserts into ctm itself are not refused, yet only C777 is left there afterwards: a refusal
    // in one table undoes the whole set.
    refuseInserts(target.store(), "ctmitem");
    readSet(target, path);
    EXPECT_THAT(target.messages(), ElementsAre("存檔不成功,請重存!"));
    EXPECT_THAT(target.column("ctm", "ctmno"), ElementsAre("C777"));
    EXPECT_THAT(target.column("ctmrec", "ctmno"), ElementsAre());
}

TEST_F(CustomerTransfer, TheRangesChooseTheRowsAndAFolderWithoutSeparatorIsCompleted) {
    Clerk clerk(source);
    auto form = clerk.open("ctmout");
    // The window opens on a kind with two tables and shows as many file names. With everything
    // chosen there are eight, one for each table.
    EXPECT_EQ(form.text("file2"), "20250616_ctmitem.dbf");
    EXPECT_FALSE(form.isShown("file3"));
    form.choose("kind", "全部");
    EXPECT_TRUE(form.isShown("file8"));
    form.type("folder", "").press("exportbtn");
    EXPECT_THAT(source.messages(), ElementsAre("請輸入資料輸出之路徑"));
    // The subfolder does not exist yet and is typed without a closing separator. The set must land
    // inside it, not beside it with the folder's name joined to the file names.
    form.type("codes.xbeginno", "C002").type("folder", sets.path() + "/sub").press("exportbtn");
    EXPECT_THAT(source.messages(), ElementsAre("匯出成功!"));
    readSet(target, sets.path() + "/sub/20250616_ctm.dbf");
    EXPECT_THAT(target.column("ctm", "ctmno"), ElementsAre("C002"));
    // C002 is the only customer in the range, so its visit goes along while the ctmgitem line of
    // C001 stays behind.
    EXPECT_THAT(target.column("ctmrec", "ctmno"), ElementsAre("C002"));
    EXPECT_THAT(target.column("ctmgitem", "ctmno"), ElementsAre());
}

/// The transfer out of every customer of a large office holds a few chunks of rows at a time, whatever their number,
/// and each line goes with its customer's creation date.
TEST_F(CustomerTransfer, EveryCustomerOfALargeOfficeGoesOutAChunkAtATime) {
    constexpr int many = 20'000;
    addCustomers(source.store(), many);
    // Gives the added customers a creation date inside the range used below.
    source.store().execute("UPDATE ctm SET datadate = ? WHERE ctmno LIKE 'D%'", {Date(2025, 4, 1)});
    // Adds one line for each customer, the fixture's two included.
    source.store().execute("INSERT INTO ctmitem (ctmno, line_no, idnameno) SELECT ctmno, 1, 'VIP' FROM ctm");
    // Its peak: what it reads is let go before it returns.
    const qint64 before = peakMemory();
    // C001 was created on 5 January, before the range begins, so it stays out with its lines. C002
    // and the 20'000 added customers go, which gives many + 1 rows in both files.
    writeTransferSet(source.store(), TransferKind::Customers, {Date(2025, 2, 1), Date(2025, 12, 31), "", "ZZ"},
                     sets.path(), Date(2025, 6, 16));
    // A few chunks of whole rows; the whole table would take some 60 MB.
    EXPECT_LT(peakMemory() - before, 16 * 1024 * 1024);
    EXPECT_EQ(DbfReader(QDir(sets.path()).filePath("20250616_ctm.dbf")).recordCount(), many + 1);
    EXPECT_EQ(DbfReader(QDir(sets.path()).filePath("20250616_ctmitem.dbf")).recordCount(), many + 1);
}

} // namespace
} // namespace nv::test
