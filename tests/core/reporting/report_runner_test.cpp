/*
 * Runs reports from the runner's entry points down to printouts, CSV files, workbooks, text and
 * PDF, and compares what comes out. The fixture supplies a layout of three rows to a page and
 * seven rows of data, so a whole run gives three pages. Fakes stand in for printer, dialogs and
 * document opener; a test sets them first, runs a report directly or through a site program, then
 * reads what they recorded. Reading a list of messages, printouts or wait windows also empties it,
 * so each check covers what happened since the previous one, and moving a check changes its
 * meaning.
 */
#include "core/conversions/numerals.h"
#include "core/reporting/office_documents.h"
#include "core/reporting/printer_setup.h"
#include "platform/os/replace_file.h"
#include "platform/values/big5.h"
#include "reporting.h"

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::ThrowsMessage;

TEST_F(Reporting, EachModeGetsTheLetterheadTotalsAndPageCount) {
    office.settings().set(setting::amountDecimals, "2");
    // The seventh row stands alone on page three: 700.25. The totals cover the whole run, 100.25
    // to 700.25, which add up to 2,801.75.
    for (const PrintMode mode : {PrintMode::Printer, PrintMode::Preview, PrintMode::Convert}) {
        EXPECT_EQ(xReport2(office.station(), {mode}, report), 3);
        const Printout printout = office.printout();
        EXPECT_EQ(printout.mode, mode);
        EXPECT_THAT(printout.page(3),
                    ElementsAre("翠嶺同鄉會", "名冊 3", "會員 金額", "許功蓋 700.25", "總計 共 7 筆 2,801.75",
                                capprice("2801.75"_dec), "列印日期:0114.06.16 第 3 頁,共 3 頁"));
        EXPECT_THAT(office.waitWindows(), ElementsAre("報表資料整理中,請稍後!...."));
    }
    // The number 4 lies outside the three modes above and must leave neither a printout nor a wait
    // window.
    xReport2(office.station(), {static_cast<PrintMode>(4)}, report);
    EXPECT_THAT(office.printouts(), IsEmpty());
    EXPECT_THAT(office.waitWindows(), IsEmpty());
}

TEST_F(Reporting, AZeroBoundPrintsEveryPage) {
    // A zero at either end lifts the whole range: 3 to 0 prints three pages, not none. A last page
    // beyond the end is cut back, so 3 to 9 gives one page. With both bounds set and reversed, as
    // in 3 to 2, a printout is still recorded, but it has no pages.
    for (const auto& [first, last, pages] : {std::tuple{2, 3, 2}, {3, 0, 3}, {0, 1, 3}, {3, 9, 1}, {3, 2, 0}}) {
        xReport2(office.station(), {PrintMode::Printer, first, last}, report);
        EXPECT_EQ(office.printout().pageCount(), pages) << first << '-' << last;
    }
}

TEST_F(Reporting, ABrokenLayoutOrACancelledRunPrintsNothing) {
    // Cancelling the progress dialog is not an error: the runner returns 0 pages, whereas the
    // broken layouts further down throw.
    office.fakes().dialogs.cancelsProgress = true;
    EXPECT_EQ(xReport2(office.station(), {PrintMode::Printer}, report), 0);
    office.fakes().dialogs.cancelsProgress = false;

    const auto print = [&] { xReport2(office.station(), {PrintMode::Printer}, report); };
    office.write("rpt/RPTEST.layout", "use list\n\ncolumn \"a\" {amount > 600 ? lost : 0}");
    EXPECT_THAT(print, ThrowsMessage<Error>(HasSubstr("rptest.layout 第 3 行")));
    // A layout is named, not addressed: a name that climbs out of its folder is refused.
    report.layout = "../prg/x";
    EXPECT_THROW(print(), Error);
    EXPECT_THAT(office.printouts(), IsEmpty());
}

TEST_F(Reporting, TheSitesFilesReplaceShippedLayoutsAndTemplates) {
    // The report's own layout still says "use list", so replacing the template alone changes its
    // output. Amount decimals are not set here, and 2,801.75 is printed as 2,802.
    office.write("rpt/list.layout", "band summary\ntotals \"自訂\"\ninsert end");
    EXPECT_EQ(layOut(office.station(), report)->pages[0].lines().front(), "自訂 2,802");
    // Layout text passed as the third argument takes the place of the stored layout for this one
    // call.
    EXPECT_EQ(layOut(office.station(), report, "band summary\nrow | _xtitle")->pages[0].lines().front(), "翠嶺同鄉會");
    EXPECT_TRUE(layoutText(office.station(), "RPCASHFMT").contains("use slip"));
    // Before this line the shipped text answers, whatever the case of the name. Afterwards the
    // site's file does, and its Big5 bytes come back as ordinary text.
    os::replaceFile(siteLayoutPath(office.station(), "rpcashfmt"), big5::encode(u"title \"傳票\""));
    EXPECT_EQ(layoutText(office.station(), "rpcashfmt"), "title \"傳票\"");
}

/// A report reads the fields that its layout names, those of the templates that the layout uses, shipped or the
/// site's own, and those of its export program.
TEST_F(Reporting, TheFieldsNamedAreThoseOfTheLayoutItsTemplatesAndTheExportProgram) {
    // The chain has two steps: the report uses "own", which in turn uses the shipped "label". The
    // address fields in the result are named in none of the files written here, so they come from
    // that last step.
    office.write("rpt/own.layout", "use label\nband sender\n  row | exdate\n");
    office.write("rpt/RPTEST.layout", "use own\ncolumn \"會員\" ctmname\n");
    // A field counts as named even when the program mentions it in a comment. The result follows
    // the order of the columns, not the order in which the names are found, and leaves out ctmno
    // and tel1.
    office.write("prg/ex_ptest.js", "// amount\n");
    const Columns columns = Cursor::of({"ctmno C(10)", "ctmname C(20)", "attention C(30)", "addressc C(60)",
                                        "areano C(10)", "amount N(10)", "exdate D", "tel1 C(20)"})
                                .columns();
    EXPECT_THAT(fieldsNamedBy(office.station(), "rptest", "ex_ptest", columns),
                ElementsAre("ctmname", "attention", "addressc", "areano", "amount", "exdate"));
}

TEST_F(Reporting, AProgramsPageCountIsKeptOnlyWhenNothingAsksForCounting) {
    // With a blank method, -1 asks for counting and becomes 3, while other numbers stay as given,
    // even -3. Method "2" counts regardless, so 8 becomes 3. The program sees the result in its
    // own nTotpage, and the title prints the same number.
    for (const auto& [method, given, left] : {std::tuple{" ", -1, 3}, {" ", -3, -3}, {" ", 8, 8}, {"2", 8, 3}}) {
        office.settings().set(setting::pageCountMethod, method);
        run(QString("nTotpage = %1; xReport2(1, 'rptest.layout', 0, 0); msgbox('S' + nTotpage)").arg(given));
        EXPECT_THAT(office.messages(), ElementsAre(QString::number(left)));
        EXPECT_THAT(office.printout().page(1), Contains("名冊 " + QString::number(left)));
    }
}

TEST_F(Reporting, ExportOffersCsvThenTheTemplateAndThenRunsTheCopy) {
    // The blanks after the program's name imitate a padded field; the messages show the name
    // without them. With no answer queued, both offers are declined and no program is written.
    const auto press = [&] { xReport2(office.station(), {PrintMode::Export, 0, 0, "ex_ptest  "}, report); };
    press();
    EXPECT_THAT(office.messages(), ElementsAre("匯出格式檔未製作,檔名:ex_ptest.js  !以原始資料匯出EXCEL",
                                               "自動產生匯出格式檔:ex_ptest.js"));
    EXPECT_FALSE(findProgram(office.station(), "ex_ptest"));

    // Yes to the first question gives the raw rows. The text "=1+1" gets an apostrophe in front,
    // so that a spreadsheet shows it instead of calculating it.
    office.answer(Answer::Yes);
    press();
    const QString csv = *big5::decode(os::readFile(office.openedDocuments().at(0)));
    EXPECT_TRUE(csv.startsWith("ctmno,ctmname,amount,exdate\r\n\"A\",\"'=1+1\",100.25")) << csv.toStdString();

    // Answers are used up in the order queued: No declines the CSV, Yes has the program generated.
    // This press merely writes the program and opens nothing.
    office.answer(Answer::No);
    office.answer(Answer::Yes);
    press();
    EXPECT_EQ(office.messages().back(), "自生匯出格式檔:prg\\ex_ptest.* 已完成,修改格式請至調整功能修改");
    EXPECT_THAT(office.openedDocuments(), IsEmpty());

    // Now that the program exists there is no question, and the press runs it. In the workbook
    // "=1+1" is plain text, without the apostrophe.
    press();
    EXPECT_THAT(office.messages(), IsEmpty());
    EXPECT_THAT(rowsOfOpenedSheet(),
                IsSupersetOf({"ctmno|ctmname|amount|exdate", "A|=1+1|100.25|2025-01-01 00:00:00", "總計:共   7 筆"}));
}

TEST_F(Reporting, RowsCanGoToTheSpreadsheetWithoutTheirFieldNames) {
    // This character lies outside Big5, so the file has to be UTF-8, and the byte order mark tells
    // the spreadsheet so. Without field names the first value follows the mark directly.
    report.rows.at(0).set("ctmno", "堃");
    openInSpreadsheet(office.station(), report.rows, FieldNames::LeftOut);
    EXPECT_TRUE(os::readFile(office.openedDocuments().at(0)).startsWith("\xEF\xBB\xBF\"堃\""));
    office.fakes().documents.succeeds = false;
    EXPECT_THROW(openInSpreadsheet(office.station(), report.rows), Error);
    EXPECT_THROW(run("wordopen('lost.rtf')"), Error);
}

TEST_F(Reporting, TheOlderRunnerAsksForPagesAndWritesFiles) {
    office.settings().turn(setting::askPageRange, true);
    run("xReport(1, 'rptest')");
    // The fake printer has no pages to answer yet, which counts as cancelling the question.
    EXPECT_THAT(office.printouts(), IsEmpty()) << "cancelled";
    // Reversed pages are swapped and the user is told, unlike in xReport2, where 3 to 2 prints
    // nothing. The range 2 to 9 is then cut at page three, which leaves two pages.
    office.fakes().printer.pagesToAnswer = {9, 2};
    run("xReport(1, 'rptest')");
    EXPECT_THAT(office.messages(), ElementsAre("頁數起迄輸入錯誤,電腦自動調整為從    2 至     9"));
    EXPECT_EQ(office.printout().pageCount(), 2);

    run("xReport(3, 'rptest', 2); xReport(3, 'rptest', 0); rpt2pdf('', 'rptest', 'OUT\\\\a.pdf')");
    const QStringList messages = office.messages();
    ASSERT_EQ(messages.size(), 1);
    // One message comes from the three calls. Taking off its first five characters and its closing
    // words leaves the path of the text file.
    EXPECT_TRUE(os::readFile(messages[0].mid(5).remove("  轉檔完成")).contains("總計 共 7 筆"));
    // The letterhead stands once on each page, so three of them show that the PDF is complete
    // although the page question is still turned on.
    EXPECT_EQ(outputOf("pdftotext", {office.station().path("OUT/a.pdf"), "-"}).count("翠嶺同鄉會"), 3);
}

TEST_F(Reporting, PrinterSetUpIsRecordedAndWrittenIntoALayout) {
    FakePrinter& printer = office.fakes().printer;
    // Sizes are in millimetres. The rows below use several units: the width 148 reads 1480.00
    // under PAGESETUPDLG but 148.00 under DEVMODE, and the bottom margin 8 reads 800.00.
    printer.current = {
        .name = "櫃台", .isDefault = true, .paper = {148, 210}, .margins = {5, 6, 7, 8}, .copies = 0, .paperSource = 2};
    const Cursor result = *setprinter(office.station());
    QStringList rows;
    for (const Row& row : result)
        rows << row.text("src") + ' ' + row.text("name") + ' ' + row.text("value");
    EXPECT_EQ(rows.size(), 29);
    EXPECT_THAT(rows, IsSupersetOf({"PAGESETUPDLG 紙張寬(Paper width) 1480.00",
                                    "PAGESETUPDLG 下編界(Margin bottom) 800.00", "DEVMODE 紙張長(Paper length) 2100.00",
                                    "DEVMODE 紙張寬(Paper width) 148.00", "DEVNAMES 印表機名稱(Device name) 櫃台",
                                    "DEVNAMES 預設印表機(The printer is default) 1.00"}));
    // A second set-up replaces the rows of the first, so the count stays 29. The number 70000
    // needs more than 16 bits and shows that the double word keeps its upper half.
    run("setprinter(); setprinter(); msgbox('S' + csResult.count() + ' ' + buf2dword(num2dword(70000)) + ' ' + "
        "buf2word(GetSetupBuffer()))");
    EXPECT_THAT(office.messages(), ElementsAre("29 70000 84"));

    office.settings().turn(setting::layoutKeepsItsPaper, false);
    // The paper line keeps its indentation, orientation and remark and changes its size alone.
    // Zero copies are written as 1, the missing tray line is added at the end, and the caption
    // that happens to read "paper A4" is left as it is.
    office.write("rpt/wide.layout", "use list\n\n  paper A4 landscape # wide\ncopies 3\n\ncolumn \"paper A4\" ctmno");
    set92pzno(office.station(), "wide");
    EXPECT_EQ(office.read("rpt/wide.layout"),
              "use list\n\n  paper 148mm 210mm landscape # wide\ncopies 1\n\ncolumn \"paper A4\" ctmno\ntray 2\n");
    EXPECT_THROW(set92pzno(office.station(), "label"), Error) << "the labels do not fit";
    // The refusal comes before anything is written, so no site copy of the shipped layout is left
    // behind.
    EXPECT_FALSE(QFile::exists(office.station().path("rpt/label.layout")));

    printer.confirmsDialogs = false;
    EXPECT_FALSE(setprinter(office.station()));
}

// The voucher and the rental slip end their lines with a mark, each in a field of its own and spaced its own way;
// both print it alike, once across the whole table.
TEST_F(Reporting, TheSlipsPrintTheMarkThatEndsTheirLinesAlike) {
    Cursor voucher = Cursor::of(
        {"itemno C(10)", "itemname C(30)", "rem C(60)", "checkno C(10)", "tpricea N(14,2)", "tpriceb N(14,2)"});
    voucher.append().set("itemno", "4201").set("rem", "活動借用").set("tpricea", 300);
    voucher.append().set("rem", "***   以   下   空   白   ***");
    Cursor rental = Cursor::of(
        {"goodno C(20)", "goodname C(40)", "unit C(4)", "tradeqty N(10,2)", "saleprice N(12,2)", "desc2 C(40)"});
    rental.append().set("goodno", "HC-301").set("goodname", "輪椅").set("tradeqty", 2);
    rental.append().set("goodno", "***以下空白***");
    // One set of variables serves both layouts.
    const std::map<QString, Value> variables{
        {"nTotrecno", 1},       {"lcTradeno", "A1"},   {"ldDatadate", Date(2025, 3, 1)},
        {"cTradeno", "B1"},     {"cCtmno", "M1"},      {"cCtmname", "王小明"},
        {"dTradedate", Date()}, {"dPretdate", Date()}, {"cTel", ""},
        {"cRemark", ""},        {"cQtydec", "0"}};
    for (const auto& [layout, rows] : {std::pair{"rpcashfmt", voucher}, {"rpborwfmt", rental}}) {
        const auto slip = layOut(office.station(), {layout, rows, variables});
        const auto lines = slip->pages[0].rows();
        // The first line with more than four cells is taken as the column headings; its outer
        // edges give the width that the mark has to span.
        const auto heading = std::ranges::find_if(lines, [](const auto& row) { return row.size() > 4; });
        const auto mark = std::ranges::find_if(
            lines, [](const auto& row) { return !row.empty() && row.front()->text.contains("以下空白"); });
        ASSERT_NE(heading, lines.end());
        ASSERT_NE(mark, lines.end()) << layout;
        // One cell, not one per column: the mark is printed once and its box runs from the first
        // heading to the last.
        ASSERT_EQ(mark->size(), 1u) << layout;
        EXPECT_EQ(mark->front()->text, "***以下空白***") << layout;
        EXPECT_DOUBLE_EQ(mark->front()->box.left(), heading->front()->box.left()) << layout;
        EXPECT_NEAR(mark->front()->box.right(), heading->back()->box.right(), 0.01) << layout;
    }
}

TEST_F(Reporting, TheVoucherAndTheReceiptPrintTheirFigures) {
    Cursor lines = Cursor::of(
        {"itemno C(10)", "itemname C(30)", "rem C(60)", "checkno C(10)", "tpricea N(14,2)", "tpriceb N(14,2)"});
    // Each text has 30 double-width characters and fills the field's 60 positions. Row one goes to
    // tpriceb and the other nineteen to tpricea, hence 1,000 and 19,000.
    for (int line = 0; line < 20; ++line)
        lines.append().set("rem", QString("摘要").repeated(15)).set(line == 0 ? "tpriceb" : "tpricea", 1000);
    office.settings().setVariable("_xaddress", "台北市");
    const auto voucher =
        layOut(office.station(),
               {"rpcashfmt", lines, {{"lcTradeno", "A1"}, {"ldDatadate", Date(2025, 3, 1)}, {"nTotrecno", 20}}});
    ASSERT_EQ(voucher->pageCount(), 2) << "ten rows to a page, however long their texts";
    EXPECT_THAT(voucher->pages[1].lines(),
                IsSupersetOf({"收支單號:A1 收支日期:0114.03.01", "合計 共 20 筆 19,000 1,000"}));

    // The receipt takes its figures from the variables, not from the rows: the same twenty lines
    // give one page, and the amount is 1,005, not a sum of the rows.
    const auto receipt = layOut(office.station(), {"rpchksign",
                                                   lines,
                                                   {{"lcTradeno", "A1"},
                                                    {"ldDatadate", Date(2025, 3, 1)},
                                                    {"lnTpricea", 1005},
                                                    {"lnTpriceb", 0},
                                                    {"lnAmount", 0},
                                                    {"lcCtmname", "王小明"},
                                                    {"lcCtmno", "M1"},
                                                    {"lcTpr", "壹仟伍圓整"},
                                                    {"lcRem", "會費"},
                                                    {"lcCheckno", " "}}});
    ASSERT_EQ(receipt->pageCount(), 1);
    EXPECT_THAT(receipt->pages[0].lines(), IsSupersetOf({"繳款人 王小明 代號 M1", "金額 新台幣 壹仟伍圓整 NT$ 1,005"}));
}

} // namespace
} // namespace nv::test
