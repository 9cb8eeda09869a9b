/*
 * Runs report scripts that export lists to a spreadsheet, then reads the opened workbook back and
 * compares its cells. The scripts set variables that describe the columns and hooks, and eprint()
 * or direct listdata() calls turn them into rows.
 */
#include "platform/os/replace_file.h"
#include "reporting.h"

#include <QRegularExpression>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The tests append their own settings, and a later assignment replaces one made here. The last
// part of a descriptor is a field or an expression that may itself hold commas, as the third one
// shows.
const QString threeColumns = R"js(nfieldn = 3; nmidcol = 2; nlinetype = 1; ncontentline = 1; cfunction = "名冊";
cFldtype1 = " ,0,    ,11,10,00,代號,ctmno";
cFldtype2 = "X,0,20  ,23,12,00,名稱,ctmname";
cFldtype3 = "S,1,12  ,11,10,00,金額,String(Math.max(amount, 0))";
cSubtotprg = "*"; cEndprg = "*";
)js";

TEST_F(Reporting, TheSpreadsheetListHasItsHeadGroupsAndRoundedSums) {
    office.settings().setVariable("_xaddress", "台北市");
    run(threeColumns + R"(cSubmark = "2"; nheadline = 1; cHead1 = "!期間"; cEndstatus = "amount > 400"; eprint())");
    // Each amount is rounded to one decimal before it is added: 100.25 and 200.25 count as 100.3
    // and 200.3, giving 300.6, and 300.25 brings the total to 600.9. The name =1+1 stays text.
    EXPECT_THAT(rowsOfOpenedSheet(),
                ElementsAre("|翠嶺同鄉會", "|台北市     TEL:     FAX:", "列印日期:0114.06.16/頁次:0", "|名冊", "期間",
                            "代號|名稱|金額", "A|=1+1|100.25", "||200.25", "|小計:共   2 筆|300.6", "B|許功蓋|300.25",
                            "總計:共   3 筆||600.9"));
}

TEST_F(Reporting, HooksSteerTheSpreadsheetList) {
    office.write("prg/head.js", "oMyexcel.AA1.value = ccontent + cside; nrow++");
    office.write("prg/before.js", "if (ncounter == 2) csavedata = csavedata.replace('ctmno', '@改')");
    // Setting cexitmark at the second record ends the list, so the total counts two.
    office.write("prg/after.js", "if (ncounter == 2) { oMyexcel.put(nrow - 1, 5, atotsum[3]); cexitmark = '1' }");
    run(threeColumns + R"(cTitleprg = "head"; cPlistprg = "before"; cListprg = "after"; eprint();
        msgbox("S" + [cTitleprg, cListprg, cexitmark, recno()]))");
    // cTitleprg and cexitmark are blank again afterwards, while cListprg keeps its value.
    EXPECT_THAT(office.messages(), ElementsAre(",after,,3"));
    EXPECT_EQ(inOpenedSheet("s['AA1'].value, s['A5'].value, s['E5'].value, s['A6'].value, s['B4'].data_type, "
                            "s['B4'].font.name, s['B4'].font.i, s.column_dimensions['B'].width < 0.1"),
              "代號!金額!====!===== 改 100.3 總計:共   2 筆 s 新細明體 True True");
}

TEST_F(Reporting, MarkupGivesValuesAndBorders) {
    run(R"(excelon("0");
        listdata(4, "#11,10,$12.5#@#11,00,!114.3.5#00,10,NULL  #", -3);
        listdata(3, "#11,10,@a##11,10,@c#");
        listdata(2, "#@#@#", 2);
        exceloff("1"))");
    // !114.3.5 is a date in the Republic of China calendar: 114 + 1911 = 2025, so 5 March 2025.
    EXPECT_EQ(
        inOpenedSheet("[c.value for c in s[1]], s['A1'].alignment.wrap_text, s['B1'].alignment.wrap_text, "
                      "s['D1'].border.top.style, s['C2'].value, s['A3'].border.left.style, s['A3'].border.right.style"),
        "[12.5, None, datetime.datetime(2025, 3, 5, 0, 0), None, ' '] True None thin None thin None");
}

TEST_F(Reporting, AMalformedDescriptorEndsTheListBeforeItStarts) {
    // This descriptor has seven parts instead of eight, as the field to print is absent.
    run(threeColumns + "cFldtype2 = 'S,0,12  ,11,10,00,名稱'; eprint()");
    EXPECT_THAT(office.waitWindows(), ElementsAre("W欄位設定格式錯誤!S,0,12  ,11,10,00,名稱"));
    EXPECT_THAT(office.openedDocuments(), IsEmpty());
    EXPECT_THROW(run(threeColumns + "cListprg = 'lost'; eprint()"), Error);
}

TEST_F(Reporting, TheExportProgramOfTheGuideRuns) {
    const QString guide = os::readFile(builtProgram("../../docs/customising.md"));
    // Takes the guide's code block that begins with this program's path, up to the first backtick.
    // Without such a block the script is empty and the rows below are not found.
    run(QRegularExpression("```js\n(// prg/ex_punpaid[^`]*)```").match(guide).captured(1));
    EXPECT_THAT(rowsOfOpenedSheet(), testing::IsSupersetOf({"|小計:共   5 筆||2501.25", "總計:共   7 筆|||2801.75"}));
}

} // namespace
} // namespace nv::test
