/*
 * Works the address windows as a clerk would: a postal-code list is converted to a file, the file
 * is imported into the addr table, and the customer form composes an address from it. The table is
 * a tree in which fatherno holds the serial of the row above, from city through district to road.
 * Conversion reads rall1.dbf and writes oaddr.dbf, which the import then reads, so the two steps
 * have a fixed order. The other tests cover failed conversions and imports, the layout of the
 * note, and editing the districts of one county.
 */
#include "platform/dbf/dbf.h"
#include "support/clerk.h"

#include <QFileInfo>
#include <QLabel>

#include "support/refused_writes.h"
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct PostalEntry {
    const char *city, *area, *road, *zipcode, *zip3a, *scoop;
};

/// A postal-code list as the post office gives it.
QString writePostalList(Office& office, const std::vector<PostalEntry>& entries) {
    Cursor list = Cursor::of({"city C(10)", "area C(20)", "road C(40)", "zipcode C(5)", "zip3a C(3)", "scoop C(100)"});
    for (const auto& [city, area, road, zipcode, zip3a, scoop] : entries)
        list.append()
            .set("city", city)
            .set("area", area)
            .set("road", road)
            .set("zipcode", zipcode)
            .set("zip3a", zip3a)
            .set("scoop", scoop);
    const QString path = office.folder() + "/rall1.dbf";
    writeDbf(path, list);
    return path;
}

class AddressTree : public testing::Test {
protected:
    /// Converts the list in the conversion window, then imports the result from the maintenance window.
    void convertAndImport() {
        // The editor stays open during the conversion, since the import is started from it as
        // well. A successful import closes it.
        auto editor = clerk.open("addredit").press("convertbtn");
        clerk.window("addrtran2").press("runbtn");
        EXPECT_THAT(office.messages(), ElementsAre("地址轉檔處理完成。"));
        editor.press("importbtn");
        clerk.window("addrtran").press("runbtn");
        EXPECT_THAT(office.messages(), ElementsAre("匯入資料成功。"));
        EXPECT_FALSE(editor.isOpen());
    }

    // Gives each row as one text, with the serial, the parent's serial, the name, the code, the
    // type and the scope between bars.
    QStringList tree() {
        QStringList rows;
        for (const Row& row : office.store().select("select * from addr order by serno"))
            rows << QStringList{row.text("serno"),  row.text("fatherno"), row.text("name"),
                                row.text("areano"), row.text("type"),     row.text("scoop")}
                        .join('|');
        return rows;
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(AddressTree, APostalListConvertsImportsAndComposesAnAddressWithItsCode) {
    writePostalList(office, {{"臺北市", "中山區", "民生東路", "10491", "104", "　單　全"},
                             {"臺北市", "中山區", "林森北路", "10450", "104", ""},
                             {"基隆市", "仁愛區", "愛一路", "20041", "200", ""}});
    convertAndImport();
    // Serials begin with 1 for cities, 2 for districts and 3 for roads. The upper levels have type
    // 0 and the three-digit code, roads type 1 and the five-digit one. 中山區 appears twice in the
    // list but once in the tree, and the full-width blanks of 單全 are gone.
    EXPECT_THAT(tree(), ElementsAre("100001||臺北市|104|0|", "100002||基隆市|200|0|", "200001|100002|仁愛區|200|0|",
                                    "200002|100001|中山區|104|0|", "300001|200002|民生東路|10491|1|單全",
                                    "300002|200002|林森北路|10450|1|", "300003|200001|愛一路|20041|1|"));

    auto form = clerk.open("ctm").press("newbtn").press("addressc_pad");
    auto pad = clerk.window("getaddr").press("countybtn");
    clerk.window("seekcity1").press("okbtn");
    pad.press("districtbtn");
    // Only the districts under the chosen 臺北市 are offered, so 仁愛區 is missing.
    EXPECT_THAT(clerk.window("seekcity1").column("縣市名稱"), ElementsAre("中山區"));
    clerk.window("seekcity1").press("okbtn");
    pad.press("roadbtn");
    // Rows count from 0, so this picks the second road, 林森北路. Its code 10450 then leads the
    // address, while areano takes the district's 104.
    clerk.window("seekcity1").doubleClickCell(1, "縣市名稱");
    pad.click("號").press("okbtn");
    EXPECT_EQ(form.text("addressc"), "10450臺北市中山區林森北路號");
    EXPECT_EQ(form.text("areano"), "104");
}

TEST_F(AddressTree, TheLaterPointsOfTheNoteStandUnderTheFirst) {
    const Window editor = clerk.open("addredit");
    const QString lead = "代入資料說明：";
    // Where the numbered text of each label begins, in the window.
    std::map<QChar, int> starts;
    for (const QLabel* label : editor.form().findChildren<QLabel*>()) {
        const QString text = label->text();
        // The first point shares its label with the heading, so the heading's width is added to
        // find where its number begins. The other labels start with the number itself.
        const int skipped = text.startsWith(lead) ? label->fontMetrics().horizontalAdvance(lead) : 0;
        const QString point = text.mid(text.startsWith(lead) ? lead.size() : 0);
        if (point.size() > 1 && point[1] == '.')
            starts[point[0]] = label->mapTo(&editor.form(), label->contentsRect().topLeft()).x() +
                               std::max(label->indent(), 0) + skipped;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts['2'], starts['1']);
    EXPECT_EQ(starts['3'], starts['1']);
}

TEST_F(AddressTree, AConversionWithoutAParentWritesNothing) {
    // The district's twelve characters need 24 bytes in Big5, more than the 20 of the list's area
    // or the 16 of a name in the tree. The road below it therefore finds no parent.
    writePostalList(office, {{"臺北市", "一個名字太長而存不下的區", "某路", "10000", "100", ""}});
    auto editor = clerk.open("addredit").press("convertbtn");
    clerk.window("addrtran2").press("runbtn");
    EXPECT_THAT(office.waitWindows(), ElementsAre("錯誤"));
    // After the failure the window stays open and no file is left that a later import could take
    // up.
    EXPECT_TRUE(clerk.isOpen("addrtran2"));
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/oaddr.dbf"));
}

TEST_F(AddressTree, AnImportOfTheWrongFormOrOneThatFailsLeavesTheTree) {
    // The old row is the witness: it must survive both the files of the wrong form and the import
    // that breaks off halfway.
    office.add("addr", {{"serno", "100001"}, {"name", "舊縣"}});
    const auto import = [&](const Cursor& file) {
        writeDbf(office.folder() + "/oaddr.dbf", file);
        clerk.open("addredit").press("importbtn");
        clerk.window("addrtran").press("runbtn");
    };
    import(Cursor::of({"serno C(6)", "fatherno C(6)", "name C(16)", "areano C(5)", "type C(4)"}));
    EXPECT_THAT(office.messages(), ElementsAre("所選擇的匯入檔格式不正確，請確認"));
    // A refused import leaves both windows open, so they are closed before the next attempt opens
    // them again.
    clerk.window("addrtran").key(Qt::Key_Escape);
    clerk.window("addredit").press("closebtn");

    // All columns are present here, but serno is a number instead of text, which is refused too.
    Cursor numbered =
        Cursor::of({"serno N(6)", "fatherno C(6)", "name C(16)", "areano C(5)", "type C(4)", "scoop C(100)"});
    import(numbered);
    EXPECT_THAT(office.messages(), ElementsAre("所選擇的匯入檔格式不正確，請確認"));
    clerk.window("addrtran").key(Qt::Key_Escape);
    clerk.window("addredit").press("closebtn");

    // The additional city column does no harm, so this file passes the check of its form.
    Cursor good = Cursor::of(
        {"serno C(6)", "fatherno C(6)", "name C(16)", "areano C(5)", "type C(4)", "scoop C(100)", "city C(6)"});
    good.append().set("serno", "100001").set("name", "新縣");
    good.append().set("serno", "100002").set("name", "壞");
    // The store refuses the second row after the first has been accepted. The import must then
    // undo the first row and bring back the old tree.
    refuseInserts(office.store(), "addr", "new.name = '壞'");
    import(good);
    EXPECT_THAT(office.messages(), ElementsAre(testing::_));
    EXPECT_THAT(office.column("addr", "name"), ElementsAre("舊縣"));
}

TEST_F(AddressTree, SavingWritesTheTickedRowsAndGivesNewOnesAnUnusedSerial) {
    office.add("addr", {{"serno", "100001"}, {"name", "臺北市"}, {"areano", "100"}, {"type", "0"}, {"scoop", "甲"}});
    office.add("addr", {{"serno", "200001"}, {"fatherno", "100001"}, {"name", "中正區"}, {"type", "0"}});
    // The serial after the highest district of 臺北市 belongs to a district of another county.
    office.add("addr", {{"serno", "200002"}, {"fatherno", "100009"}, {"name", "別區"}, {"type", "0"}});
    auto editor = clerk.open("addredit");
    editor.doubleClick("county");
    clerk.window("seekcity1").press("okbtn");
    EXPECT_EQ(editor.text("county"), "臺北市");
    editor.press("loadbtn");
    EXPECT_THAT(editor.column("name"), ElementsAre("中正區"));
    // Row 1 lies below the loaded district, so typing there makes a new one.
    editor.typeCell(0, "name", "中正").typeCell(1, "name", "大同區").typeCell(1, "areano", "103");
    // Rows 0 and 1 are ticked and row 2 is not, so 不存 is never saved.
    editor.clickCell(1, "tranmk").typeCell(2, "name", "不存");
    editor.clickCell(0, "tranmk");
    // The question whether to go on comes during the saving, so its answer has to be ready.
    office.answer(Answer::Yes);
    editor.press("savebtn");
    EXPECT_THAT(office.messages(), ElementsAre("存檔完成,是否繼續"));
    // The new district skips 200002, which is in use under 100009, and becomes 200003. It takes
    // the picked county as its parent.
    EXPECT_THAT(tree(), ElementsAre("100001||臺北市|100|0|甲", "200001|100001|中正||0|", "200002|100009|別區||0|",
                                    "200003|100001|大同區|103|0|"));
    EXPECT_FALSE(editor.isUsable("savebtn"));

    // What is typed into the box is no pick: the county stays the one picked.
    editor.type("county", "");
    editor.press("loadbtn");
    EXPECT_THAT(editor.column("serno"), ElementsAre("200001", "200003"));
    EXPECT_THAT(office.messages(), IsEmpty());
}

} // namespace
} // namespace nv::test
