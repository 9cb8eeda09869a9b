/*
 * Imports customers through the ctmind window from fixed-width text, CSV and Excel files and
 * compares the ctm table afterwards. One list of Customer values is written as each kind of file,
 * mapped() ties the file's columns to table fields, import() runs the window and imported() reads
 * the table back. The remaining tests cover refused files, which must leave the table as it was,
 * the memory and server trips a large file costs, and the mapping grids themselves.
 */
#include "classes/grids/table_view.h"
#include "classes/look/theme.h"
#include "core/change_log.h"
#include "core/setting_table.h"
#include "messaging/rules/customer_import.h"
#include "platform/os/paths.h"
#include "platform/values/big5.h"
#include "support/clerk.h"
#include "support/processes.h"
#include "support/programs.h"
#include "support/refused_writes.h"
#include "support/test_server.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

// All fields are text so that a test can write values the import must refuse, such as an age of 七歲
// or a birthday of 2018.
struct Customer {
    QString code;
    QString name;
    QString age;
    QString birthday; ///< yyyymmdd
    QString remark;
};

// The last customer has no code, so a successful import of this list leaves out one row and says
// so. Most tests store C002 beforehand, which makes that row an update and C001 an insert.
const std::vector<Customer> customers{
    {"C001", "王小明", "35", "19900105", "老客戶,喜歡綠茶"},
    {"C002", "李美麗", "7", "20180220", ""},
    {"", "沒有代號", "1", "20000101", ""},
};

/// The mapping's fields: code, name, then in row 5 the age, the birthday and, in row 12 of the second block of ten,
/// the remark.
class CustomerImport : public testing::Test {
protected:
    // Row 0 already holds the code and is locked. The rows left empty between the fields take up
    // no column of the file, so five mapped fields read five neighbouring columns. Field names may
    // be typed in either case, as Age shows.
    Window mapped(Clerk& clerk) {
        auto form = clerk.open("ctmind");
        form.typeCell(1, "fieldname", "ctmname").typeCell(4, "fieldname", "Age");
        form.typeCell(6, "fieldname", "birthdate").key(Qt::Key_Return);
        // The second grid continues the numbering of the first, so its row 1 is item 12.
        form.grid("xbrowse2").typeCell(1, "fieldname", "rem").key(Qt::Key_Return);
        return form;
    }

    QStringList imported(Office& office) {
        QStringList rows;
        // The order by row id shows which customers kept their row and which were added. The
        // mapping has no tel1, so that field shows whether an update leaves unmapped fields alone.
        for (const Row& row : office.store().select("select * from ctm order by rid"))
            rows << QStringList{row.text("ctmno"),     row.text("ctmname"), row.text("age"),
                                row.text("birthdate"), row.text("rem"),     row.text("tel1")}
                        .join('|');
        return rows;
    }

    // There is no heading and no separator: the fields are found by width alone, 10, 100, 3, 8 and
    // 254 bytes. Padding must therefore match the widths of the mapped fields.
    QString fixedWidth(const std::vector<Customer>& rows) {
        QByteArray bytes;
        for (const Customer& row : rows)
            bytes += big5::encode(big5::padded(row.code, 10) + big5::padded(row.name, 100) + row.age.rightJustified(3) +
                                  row.birthday + big5::padded(row.remark, 254)) +
                     "\r\n";
        const QString path = office.folder() + "/in/客戶名單-汤.txt";
        QDir().mkpath(office.folder() + "/in");
        // The file object closes when the function returns, so the bytes are on disk before an
        // import reads them.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QString csv(const std::vector<Customer>& rows) {
        QString text = "代號,名稱,年齡,生日,備註\n";
        for (const Customer& row : rows)
            text +=
                QStringList{row.code, '"' + row.name + '"', row.age, row.birthday, '"' + row.remark + '"'}.join(',') +
                '\n';
        return office.write("in/客戶名單-汤.csv", text);
    }

    QString workbook(const std::vector<Customer>& rows) {
        const QString path = office.folder() + "/in/客戶名單-汤.xls";
        QStringList lines;
        for (const Customer& row : rows)
            lines << QStringList{row.code, row.name, row.age, row.birthday, row.remark}.join('\t');
        // Ages are written as numbers and birthdays as true date cells, so the import has to
        // convert both. The customers arrive as one argument, with tabs between fields and line
        // feeds between rows. An age or birthday that is not numeric would fail here, before any
        // import.
        python(R"(
import datetime, sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('客戶')
for c, h in enumerate(['代號', '名稱', '年齡', '生日', '備註']): sheet.write(0, c, h)
dates = xlwt.easyxf(num_format_str='YYYY-MM-DD')
for r, line in enumerate(sys.argv[2].split('\n'), 1):
    code, name, age, born, rem = line.split('\t')
    sheet.write(r, 0, code); sheet.write(r, 1, name); sheet.write(r, 2, int(age))
    sheet.write(r, 3, datetime.date(int(born[:4]), int(born[4:6]), int(born[6:])), dates); sheet.write(r, 4, rem)
book.save(sys.argv[1])
)",
               {path, lines.join('\n')});
        return path;
    }

    // 取代 replaces a customer that already exists and 忽略 leaves it as it is.
    void import(Window& form, const QString& kind, const QString& path, const QString& rule = "取代") {
        form.choose("kind", kind).choose("rule", rule).type("path", path).press("importbtn");
    }

    Office office;
};

TEST_F(CustomerImport, OpeningTheWindowWritesNoChangeLogEntry) {
    Office first;
    first.settings().set(setting::changeLog, "1");
    first.settings().save();
    // This office is built on the first, after its settings were saved, and hides the fixture's
    // own office of the same name.
    Office office(first);
    Clerk clerk(office);
    const int before = changeLogCount(office.station());
    // The other window proves that logging is on. Without it, an unchanged count for ctmind would
    // prove nothing.
    clerk.open("ctmout").press("cancelbtn");
    ASSERT_EQ(changeLogCount(office.station()), before + 1) << "another window of the subsystem is logged";
    clerk.open("ctmind");
    EXPECT_EQ(changeLogCount(office.station()), before + 1);
}

// Each file is named with a character that is not Big5, which no Windows code page of Taiwan can name.
TEST_F(CustomerImport, TheSameCustomersImportAlikeFromEachKindOfFile) {
    office.add("ctm", {{"ctmno", "C002"}, {"ctmname", "舊名"}, {"tel1", "02-1111"}});
    // C002 comes first because an update keeps its row, while C001 is added behind it. Its
    // telephone number survives since no column is mapped to it.
    const QStringList expected{"C002|李美麗|7|2018-02-20||02-1111", "C001|王小明|35|1990-01-05|老客戶,喜歡綠茶|"};
    const std::pair<QString, QString> files[] = {
        {"TXT", fixedWidth(customers)}, {"CSV", csv(customers)}, {"XLS", workbook(customers)}};
    for (const auto& [kind, path] : files) {
        Clerk clerk(office);
        auto form = mapped(clerk);
        import(form, kind, path);
        EXPECT_THAT(office.messages(), ElementsAre("更新完成,代號空白的 1 筆未匯入")) << kind.toStdString();
        EXPECT_EQ(imported(office), expected) << kind.toStdString();
        // Puts the table back to its state before the import, so that the next kind of file again
        // has one customer to add and one to update.
        office.store().execute("delete from ctm where ctmno = 'C001'");
        office.store().execute("update ctm set ctmname = '舊名', age = 0, birthdate = '' where ctmno = 'C002'");
    }
}

TEST_F(CustomerImport, ADamagedFileOfEachKindChangesNothing) {
    office.add("ctm", {{"ctmno", "C002"}, {"ctmname", "舊名"}});
    // The fault is in the second customer, so the good first one must not remain stored either.
    std::vector<Customer> badNumber = customers;
    badNumber[1].age = "七歲";
    std::vector<Customer> badDate = customers;
    badDate[1].birthday = "2018";
    const QString garbage = office.write("in/broken.xls", "not a workbook");
    Clerk clerk(office);
    auto form = mapped(clerk);
    import(form, "TXT", fixedWidth(badNumber));
    import(form, "CSV", csv(badDate));
    import(form, "XLS", garbage);
    import(form, "XLS", office.folder() + "/in/none.xls");
    EXPECT_THAT(office.messages(), ElementsAre(Says("第 2 行"), Says("第 3 行"), Says("broken.xls"), Says("none.xls")));
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("舊名"));
}

TEST_F(CustomerImport, IgnoreKeepsExistingCodesAndLongTextIsCut) {
    office.add("ctm", {{"ctmno", "C002"}, {"ctmname", "舊名"}});
    std::vector<Customer> rows = customers;
    // The name takes 1 + 60 × 2 = 121 bytes and the field holds 100. The letter and 49 characters
    // fill 99, and a fiftieth character would need byte 101, so it is dropped whole.
    rows[0].name = "A" + QString(60, QChar(0x738b));
    // C001 comes twice in the file. Under this rule the second line counts as existing already, so
    // the first name stays.
    rows.push_back({"C001", "第二次", "1", "20000101", ""});
    Clerk clerk(office);
    auto form = mapped(clerk);
    import(form, "CSV", csv(rows), "忽略");
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("舊名", "A" + QString(49, QChar(0x738b))))
        << "cut at a character, not inside one";
}

TEST_F(CustomerImport, ARefusedStoreIsSaidInTheWindowsOwnWordsAndChangesNothing) {
    office.add("ctm", {{"ctmno", "C002"}, {"ctmname", "舊名"}});
    // C002 could still be updated, but the refused insert of C001 must undo that as well.
    refuseInserts(office.store(), "ctm");
    Clerk clerk(office);
    auto form = mapped(clerk);
    import(form, "CSV", csv(customers));
    EXPECT_THAT(office.messages(), ElementsAre("存檔不成功,請重存!"));
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("舊名"));
}

TEST_F(CustomerImport, ACodeTooLongForItsFieldOrAFileBeyondTheBoundIsRefusedAndNothingIsStored) {
    office.add("ctm", {{"ctmno", "C000000001"}, {"ctmname", "舊名"}});
    // Cut to ten characters, both codes would replace the customer C000000001.
    std::vector<Customer> rows = customers;
    rows[0].code = "C00000000101";
    rows[1].code = "C00000000102";
    const QString large = office.write("in/large.xls", "not read");
    // One byte over the bound is enough. The refusal names the size and not the content, which is
    // no workbook either.
    QFile(large).resize(largestWorkbook + 1);
    Clerk clerk(office);
    auto form = mapped(clerk);
    const std::tuple<QString, QString, std::string> files[] = {
        {"CSV", csv(rows), "第 2 行,欄位 ctmno 的內容超過 10 個字元"},
        {"XLS", workbook(rows), "第 2 列,欄位 ctmno 的內容超過 10 個字元"},
        {"XLS", large, "匯入檔案太大 " + os::shownPath(large).toStdString() + " (不可超過 16 MB"}};
    for (const auto& [kind, path, refusal] : files) {
        import(form, kind, path);
        EXPECT_THAT(office.messages(), ElementsAre(Says(QString::fromStdString(refusal)))) << refusal;
    }
    // The age reads 0 and the other fields are empty, so nothing of the refused rows reached the
    // existing customer.
    EXPECT_THAT(imported(office), ElementsAre("C000000001|舊名|0|||"));
}

TEST_F(CustomerImport, AFileIsStoredAsItIsReadSoThatItsSizeDoesNotBoundTheMemoryItTakes) {
    // 32 MB of lines without a code, which are read and left out, so that only the reading takes memory.
    const QByteArray line = ",\"沒有代號的客戶,名稱寫得長一點\",1,20000101,\"備註\"\n";
    // Rounded down to a multiple of 64, so that the 64 equal parts written below add up to exactly
    // this many lines.
    const int lines = 32 * 1024 * 1024 / line.size() / 64 * 64;
    const QString path = office.write("in/large.csv", "代號,名稱,年齡,生日,備註\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Writing about half a megabyte at a time keeps the test's own peak low. A peak already raised
    // here could hide what the import takes.
    for (int part = 0; part < 64; ++part)
        file.write(line.repeated(lines / 64));
    file.close();
    Clerk clerk(office);
    auto form = mapped(clerk);
    const qint64 before = peakMemory();
    import(form, "CSV", path);
    // The count in the message shows that the whole file was read, not just its start.
    EXPECT_THAT(office.messages(), ElementsAre(QString("更新完成,代號空白的 %1 筆未匯入").arg(lines)));
    EXPECT_LT(peakMemory() - before, 16 * 1024 * 1024);
}

/// Lines are stored in batches, whose existing customers are read together: a few waits for the server for thousands
/// of lines, and a code that comes again in the same batch finds what its first line stored.
TEST_F(CustomerImport, ManyLinesCostAFewWaitsForTheServerAndACodeThatComesAgainFindsItsFirstLine) {
    office.add("ctm", {{"ctmno", "C00005"}, {"ctmname", "舊名"}});
    std::vector<Customer> rows;
    for (int number = 1; number <= 3000; ++number)
        rows.push_back({QString("C%1").arg(number, 5, 10, QChar('0')), "客戶", "1", "20000101", ""});
    // Placed after C00020, ten lines behind the first C00010, and with a space after the code that
    // must not make it another customer.
    rows.insert(rows.begin() + 20, {"C00010 ", "再一次", "2", "20000101", ""});
    const QString path = csv(rows);
    Clerk clerk(office);
    auto form = mapped(clerk);
    const qulonglong trips = roundTripsOf([&] { import(form, "CSV", path); });
    // The bound on trips is checked only when the store is a server; the rows below are checked on
    // either store.
    if (onServer()) {
        EXPECT_LE(trips, 40u);
    }
    // 3001 lines give 3000 customers, because C00005 was there already and C00010 comes twice.
    EXPECT_EQ(office.store().selectValue("select count(*) from ctm").integer(), 3000);
    const auto named = [&](const QString& code) {
        return office.store().lookUp("ctm", "ctmno", code, "ctmname").text();
    };
    EXPECT_EQ(named("C00005"), "客戶");
    EXPECT_EQ(named("C00010"), "再一次");
}

TEST_F(CustomerImport, TheMappingRefusesUnknownAndRepeatedFieldsAndAMismatchedFile) {
    Clerk clerk(office);
    auto form = clerk.open("ctmind");
    form.typeCell(1, "fieldname", "nosuch").key(Qt::Key_Return);
    EXPECT_THAT(office.messages(), ElementsAre("客戶基本資料無此欄位，請重新輸入"));
    form.typeCell(1, "fieldname", "rem").key(Qt::Key_Return);
    EXPECT_THAT(form.column("fieldtype"), testing::Contains("C"));
    // Type and length are filled in from the table's own field once its name is accepted.
    EXPECT_EQ(form.cell(1, "fieldlen"), "254");
    EXPECT_EQ(form.rowCount(), 10);
    auto second = form.grid("xbrowse2");
    EXPECT_EQ(second.rowCount(), 10);
    EXPECT_EQ(second.cell(0, "item"), "11");
    EXPECT_EQ(second.cell(9, "item"), "20");
    // The code already stands in row 0 of the first grid, so repeats are looked for across both
    // grids. They are reported when the import starts, not when the name is typed.
    second.typeCell(9, "fieldname", "CTMNO").key(Qt::Key_Return);
    import(form, "TXT", office.write("in/a.txt", "C001"));
    EXPECT_THAT(office.messages(), ElementsAre("欄位建立已有重複，請檢查CTMNO"));
    import(form, "CSV", office.folder() + "/in/a.txt");
    // The repeated CTMNO is still in the mapping, so the kind of file must be compared with the
    // name before the mapping is checked.
    EXPECT_THAT(office.messages(), ElementsAre("所選擇匯入的檔案,與選擇的標準型態不一致,無法匯入"));
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre());
}

TEST_F(CustomerImport, OnlyTheCodeRowOfTheMappingIsLockedAndShadedSo) {
    Clerk clerk(office);
    auto form = clerk.open("ctmind");
    const TableView& view = form.form().controlsOf<xbrowse>().front()->view();
    EXPECT_EQ(view.colourAt(0, 1), theme::lockedBox);
    EXPECT_EQ(view.colourAt(2, 1), QColor(Qt::white));
    // The code row refuses typing outright, so the mapping cannot lose the field that identifies a
    // customer.
    EXPECT_THROW(form.typeCell(0, "fieldname", "ctmname"), Error);
    form.typeCell(1, "fieldname", "ctmname").key(Qt::Key_Return);
    // Checked again after the entry moved on, as the shading must depend on the row and not on
    // where the cursor stands.
    EXPECT_EQ(view.colourAt(0, 1), theme::lockedBox);
    EXPECT_EQ(view.colourAt(3, 1), QColor(Qt::white));
    EXPECT_EQ(form.cell(0, "fieldname"), "CTMNO");
}

} // namespace
} // namespace nv::test
