/*
 * Checks the DBF files that the second screen reads, and the start of its display program from the
 * table map. Sales and table touches run through a Shop, and the files they leave in its folder
 * are then read back by a separate Python reader, so that the format is tested and not just the
 * values. The item rows are compared with the lines of the order, and the single row of the other
 * file with its totals.
 */
#include "platform/values/big5.h"
#include "support/programs.h"
#include "touchpanel/display/second_screen.h"
#include "touchpanel/rules/short_menu.h"
#include "touchpanel/rules/tile_sale.h"
#include "touchpanel/sample_menu.h"
#include "touchpanel_host/table_map_form.h"

#include <QtTest/QTest>

namespace nv::touch {
namespace {

/// The rows of a second-screen file, as another program reads them.
QStringList rowsOf(Shop& shop, const QString& file, const QString& fields) {
    // Numbers that arrive as floats are printed with %g, so 55.0 compares as "55". Skipping empty
    // parts drops the piece behind the last newline, and an empty file gives an empty list.
    return test::python(R"(
import sys, dbfread
for row in dbfread.DBF(sys.argv[1], encoding='cp950', lowernames=True):
    print('|'.join('%g' % row[f] if isinstance(row[f], float) else str(row[f]) for f in sys.argv[2].split())))",
                        {shop.folder() + '/' + file, fields})
        .split('\n', Qt::SkipEmptyParts);
}

TEST(SecondScreenFiles, HoldTheLinesAtTheirFinalPricesAndNothingOfARefusedItem) {
    Shop shop;
    stockMenu(shop);
    openMenu(shop);
    shop.switchOn({panel::secondScreen, panel::secondScreenLines, panel::timedSale, panel::bundlePromotion});
    shop.rows("promotion3", "gpkno promprice", {{12, 55}}, allJune({{"tsmno", "A"}}));
    shop.rows("promotion3", "tsmno gpkno", {{"A", 13}});
    // With the set meal 22, the tea 11 is offered at 9. The total of 364 is then 300 for the meal,
    // 9 for the tea, 0 for the fries and 55 for the milk tea at its promotion price.
    shop.rows("promotion5", "gpkno tradeqty tradeqty2 tsmno2 gpkno2 promprice", {{22, 1, 1, "A", 11, 9}},
              allJune({{"tsmno", "A"}}));
    shop.form.inBundleDialog = [](const QString&, Cursor& rows) { rows.setAll("chkmark", 1); };
    shop.form.inOptionWindow = [](OptionWindow& window) {
        // The comma operator touches the button first and then confirms the window with true.
        return touchButtons(window, {window.request().setMeal ? "薯條" : "半糖"}), true;
    };
    shop.touch({"蛋糕", "主餐", "全家餐", "飲料", "奶茶"});
    // The cake is refused and has no row, but its number is used up: the rows start at 2.
    EXPECT_EQ(rowsOf(shop, "scr2_datai.dbf", "pkno bpkno goodname2 okind rem tradeqty saleprice"),
              (QStringList{"2|2|全家餐|||1|300", "3|3|紅茶|||1|9", "4|2|-薯條|附||1|0", "5|4|奶茶|促|/半糖|1|55"}));
    EXPECT_EQ(rowsOf(shop, "scr2_data.dbf", "scr_line1 scr_line2 scr_line3 itemcount tamount cashpay autoexit"),
              QStringList{"奶茶/半糖|1 X 55=55||4|364|0|-1"});
}

TEST(SecondScreenFiles, ARaisedLineKeepsItsOneRow) {
    Shop shop;
    shop.rows("goods", "goodno gbarcode goodname listprice", {{"CUP", "471", "茶杯", 35}});
    shop.switchOn({panel::tileSecondScreen, panel::tileSecondScreenLines, panel::tileAccumulates});
    // The number and the barcode name the same goods, so the second sale raises the first line to
    // 2 X 35 = 70 and the file must not gain a second row.
    for (const char* code : {"CUP", "471"})
        sellGoods(shop.form.till, thobj, code);
    EXPECT_EQ(rowsOf(shop, "scr2_datai.dbf", "pkno goodname2 tradeqty"), QStringList{"1|茶杯|2"});
    EXPECT_EQ(rowsOf(shop, "scr2_data.dbf", "scr_line1 scr_line2 tamount"), QStringList{"茶杯|2 X 35=70|70"});
}

TEST(SecondScreenFiles, AnOrderAtATableStartsTheDisplayProgramOnce) {
    Shop shop;
    shop.rows("tstable", "areano pkno tableno", {{"1F", 1, "A1"}});
    shop.switchOn({panel::secondScreen, panel::waiterVerifies});
    TableMapForm floor(shop.station(), shop.form.till.sources, TableKind::Full, "1F");
    floor.inVerification = [](VerificationForm) { return Verification{"S01"}; };
    floor.drawTables();
    floor.map->button(1)->click();
    EXPECT_EQ(shop.messages(), QStringList{"無法啟動客顯程式 tsscreen2.Exe"});

    const QString program = shop.write("tsscreen2.exe", "#!/bin/sh\necho > started\n");
    // The shell has to read the script as well as execute it, hence both permissions. The script
    // writes "started" into its working directory, so the wait below also shows that it runs in
    // the shop's folder.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    floor.map->button(1)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(shop.folder() + "/started"); }, 20000));
    // With the program gone, another attempt to start it would give the message of the first click
    // again. The empty list of messages thus proves that the third click starts nothing.
    QFile::remove(program);
    floor.map->button(1)->click();
    EXPECT_EQ(shop.messages(), QStringList());
    EXPECT_EQ(rowsOf(shop, "scr2_data.dbf", "autoexit"), QStringList{"1"});
}

} // namespace
} // namespace nv::touch
