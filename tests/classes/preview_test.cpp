/*
 * Drives the preview windows of a six-page report the way a clerk would, pressing buttons and
 * typing into boxes, then checks the view, the printed pages, the files written and the messages.
 * The fixture lays out the rows so that page n belongs to member n, which lets a page number stand
 * for its content. A window has to be opened through the fixture's helper before its buttons are
 * pressed, and each question window must be answered or left before the next press. Results are
 * collected from the fake office, or from the written files.
 */
#include "classes/preview/desktop_printer.h"
#include "classes/preview/page_view.h"
#include "classes/preview/preview.h"
#include "core/site_programs.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "support/clerk.h"
#include "support/programs.h"

#include <QPrinter>
#include <QRegularExpression>
#include <filesystem>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A grouped report of six pages, one member to a page, in the real preview windows.
class Previews : public testing::Test {
protected:
    Previews() {
        printer.showOn(clerk.desk());
        office.fakes().printer.windows = &printer;
        // A change of ctmname begins a new page, so the sort order of the rows decides the page
        // count that every range below relies on.
        office.write("rpt/rptest.layout", "use grouped-list\ngroup ctmname newpage\n"
                                          "column \"摘要\" \"會費\"\ncolumn \"金額\" amount money sum");
        for (int line = 0; line < 12; ++line)
            report.rows.append().set("ctmname", QString("會員%1").arg(line / 2 + 1)).set("amount", 1000);
    }

    // The mode also decides which window comes up: Convert gives nvpreview, the one with the
    // conversion buttons, and any other mode gives preview.
    Window open(PrintMode mode) {
        clerk.perform([=, this] { xReport2(office.station(), {mode}, report); });
        office.printouts();
        office.waitWindows();
        return clerk.window(mode == PrintMode::Convert ? "nvpreview" : "preview");
    }

    // Returns the page numbers printed in the text, in order. The total is fixed at 6, so a part
    // printed from the report must still count its pages within the whole; one digit is enough for
    // that.
    static QStringList pageNumbersIn(const QString& text) {
        QStringList numbers;
        for (const auto& match : QRegularExpression("第 *(\\d) *頁,共 *6 *頁").globalMatch(text))
            numbers << match.captured(1);
        return numbers;
    }

    QString path(const QString& name) { return office.station().path(name); }

    // The clerk is built from the office, so the office has to be declared before it.
    Office office;
    DesktopPrinter printer;
    Report report{"rptest", Cursor::of({"ctmname C(20)", "amount N(14,2)"})};
    Clerk clerk{office};
};

TEST_F(Previews, PagesAreTurnedZoomedAndSearched) {
    Window window = open(PrintMode::Preview);
    // The cast is unchecked and relies on the window's form being a Preview.
    PageView& view = static_cast<Preview&>(window.form()).view();
    EXPECT_GT(view.width(), 1200) << "it fills the frame";
    EXPECT_TRUE(window.press("nextbtn").press("nextbtn").text("position").startsWith("第 3 頁,共 6 頁"));
    window.press("fitpagebtn");
    EXPECT_EQ(view.currentPage(), 3);
    const double whole = view.zoom();
    EXPECT_LT(whole, 0.6);
    // A page number past the end goes to the last page, so 99 becomes 6.
    window.press("zoominbtn").type("page", "99").key(Qt::Key_Return);
    EXPECT_GT(view.zoom(), whole);
    EXPECT_EQ(window.text("page"), "6");

    // The view stands on page 6 here, so finding 會員2 on page 2 needs the search to wrap round.
    window.type("wanted", "會員2").key(Qt::Key_Return);
    EXPECT_EQ(view.currentPage(), 2) << "the search goes on from the first page";
    // Only the grand total reads 12,000, as the subtotals are 2,000, so the hit has to be on the
    // last page.
    window.type("wanted", "12,000").press("findbtn");
    EXPECT_EQ(view.currentPage(), 6);
    EXPECT_EQ(window.type("wanted", "無此人").press("findbtn").text("status"), "找不到「無此人」");
    EXPECT_FALSE(window.key(Qt::Key_Escape).isOpen());
}

TEST_F(Previews, ThePrintRangeIsMendedAndCancelPrintsNothing) {
    Window window = open(PrintMode::Convert);
    // A reversed range is turned round, so 5-3 prints 3, 4 and 5. A zero end is no bound to swap:
    // 3-0 prints page 3 alone, not 1 to 3. A zero start counts as page 1, and a bare dash prints
    // the first page. Only the first pair names its type; the braced ones convert to it.
    for (const auto& [typed, pages] : {std::pair{"5-3", "345"}, {"3-0", "3"}, {"0-2", "12"}, {"-", "1"}}) {
        window.press("printbtn");
        clerk.window("getppage").choose("scope", "頁數").type("pages", typed).press("okbtn");
        EXPECT_EQ(pageNumbersIn(office.printout().text()).join(""), pages);
    }
    window.press("printbtn");
    clerk.window("getppage").press("okbtn");
    // With the scope left as it was offered the whole report is printed, and the last page carries
    // both its member's subtotal and the grand total.
    EXPECT_THAT(office.printout().page(6), testing::IsSupersetOf({"小計 共 2 筆 2,000", "總計 共 12 筆 12,000"}));
    window.press("printbtn");
    clerk.window("getppage").key(Qt::Key_Escape);
    // The earlier printouts have each been taken by then, so anything found here would come from
    // the cancelled question.
    EXPECT_THAT(office.printouts(), IsEmpty());
}

TEST_F(Previews, ThePlainPreviewPrintsOnlyWithTheRightToPrint) {
    office.settings().turn(setting::passwordChecking, true);
    // The second mark is the right to print: 1011111111 has a 0 there and hides the button, while
    // the other marks stay the same.
    for (const char* marks : {"1111111111", "1011111111"}) {
        office.station().login().rights[{2, 3}] = {marks};
        // The report call is given no address, so a host window opened at 2, 3 stands behind it,
        // the address under which the rights were stored.
        Window host = clerk.open("getppage", {.address = Address{2, 3}});
        Window window = open(PrintMode::Preview);
        EXPECT_EQ(window.isShown("printbtn"), marks[1] == '1');
        window.press("quitbtn");
        host.press("cancelbtn");
    }
}

TEST_F(Previews, EachButtonWritesItsKindOfFile) {
    Window window = open(PrintMode::Convert);
    // Each case gives the button, the file name offered by default and the first characters that
    // identify the format, such as PK for the zip container of an XLSX.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Command5", "output.XLSX", "PK"},  {"Command2", "output.RTF", "{\\rtf"},
        {"Command3", "output.PDF", "%PDF"}, {"Command4", "output.HTML", "<!DOCTYPE"},
        {"txtbtn", "output.TXT", "摘要"},   {"Rpdbtn", "output.RPD", "NVRPD"}};
    for (const auto& [button, file, start] : cases) {
        window.press(button);
        // Leaving the options must write nothing. This is checked before the accepted run, since
        // afterwards the file exists.
        clerk.window("frmoptions").key(Qt::Key_Escape);
        EXPECT_FALSE(QFile::exists(path(file)));
        window.press(button);
        clerk.window("frmoptions").press("okbtn");
        EXPECT_TRUE(office.read(file).startsWith(start)) << file;
    }
    EXPECT_THAT(office.waitWindows(), IsEmpty());
    window.press("Command6");
    // Pictures are written one to a page with the page number after the main name. The range 1-2
    // does not limit them: all six are made, up to output6.JPG.
    clerk.window("frmoptions").choose("scope", "頁次:").type("pages", "1-2").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("轉檔完成,共轉    6張,主檔名為:output1.JPG...."));
    EXPECT_TRUE(QFile::exists(path("output6.JPG")));
    window.press("nvmailbtn");
    EXPECT_EQ(office.mails().size(), 1u);
}

TEST_F(Previews, NoConversionWritesOverTheOfficesOwnFiles) {
    office.add("ctm", {{"ctmno", "C000000001"}});
    office.settings().setSecret(Secret::SmsPassword, "secret");
    office.settings().save();
    const QStringList own{"data/ZV.sqlite", "sysinit.ovl", "SYSINIT.KEY"};
    // On a server the data folder holds no databases, and a file written there would be new.
    const auto contentOf = [this](const QString& file) {
        // A missing file gives nullopt rather than empty bytes, so a file that is newly created,
        // even an empty one, differs from its earlier state.
        return QFile::exists(path(file)) ? std::optional(os::readFile(path(file))) : std::nullopt;
    };
    std::map<QString, std::optional<QByteArray>> before;
    for (const QString& file : own)
        before[file] = contentOf(file);
    // Second names of the same files, which only their identity tells apart from files of the clerk's.
    std::filesystem::create_hard_link(path("sysinit.ovl").toStdString(), path("old.fpt").toStdString());
    // The link can only be made to an existing file, so the settings must be saved first, and the
    // lower-case name must lead to the same file as SYSINIT.KEY.
    std::filesystem::create_hard_link(path("sysinit.key").toStdString(), path("key.txt").toStdString());
    Window window = open(PrintMode::Convert);
    // The names vary in case, slashes and ending. With Command6, data/ZV is only a main name from
    // which numbered pictures would be made, and it is refused as well.
    const std::pair<const char*, QString> cases[] = {{"txtbtn", "data/ZV.sqlite"}, {"txtbtn", "DATA\\CR.SQLITE"},
                                                     {"Command3", "sysinit.ovl"},  {"Command5", "SYSINIT.KEY"},
                                                     {"Command6", "data/ZV"},      {"Rpdbtn", "rpt/rptest.layout"},
                                                     {"Command3", "old.fpt"},      {"Command2", "key.txt"}};
    for (const auto& [button, file] : cases) {
        SCOPED_TRACE(file.toStdString());
        window.press(button);
        clerk.window("frmoptions").type("file", file).press("okbtn");
        const QStringList messages = office.messages();
        // An assertion that stops the test, because the next lines read the first message and
        // would fail on an empty list.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(os::shownPath(path(file))));
        EXPECT_TRUE(messages[0].endsWith(" 是系統自己的檔案,不可作為輸出檔,未作任何變更"));
    }
    for (const QString& file : own)
        EXPECT_EQ(contentOf(file), before[file]) << file.toStdString();
    EXPECT_FALSE(QFile::exists(path("data/ZV1.JPG")));
    // The row and the secret are read again after a restart, to show that the files still serve
    // the office and not just that their bytes match.
    office.restart();
    EXPECT_EQ(office.column("ctm", "ctmno"), QStringList{"C000000001"});
    EXPECT_EQ(office.settings().secret(Secret::SmsPassword), "secret");
}

TEST_F(Previews, TheHintOfEachConversionSaysWhatTheFileIsFor) {
    Window window = open(PrintMode::Convert);
    for (const char* button : {"Command5", "Command2", "Command3", "Command4", "Command6", "txtbtn", "Rpdbtn"}) {
        window.press(button);
        const QString hint = clerk.window("frmoptions").text("hint");
        clerk.window("frmoptions").key(Qt::Key_Escape);
        EXPECT_FALSE(hint.trimmed().isEmpty()) << button;
        // Nothing here is a cut-down version, and there is no kit to buy.
        for (const char* untrue : {"簡易版", "套件", "選購"})
            EXPECT_FALSE(hint.contains(untrue)) << button << ": " << hint.toStdString();
    }
}

TEST_F(Previews, AnExportFollowsItsRangeAndTellsWhenItFails) {
    Window window = open(PrintMode::Convert);
    // Each call answers the whole options window, so a file name or range from an earlier call
    // does not carry over.
    const auto convert = [&](const QString& file, const QString& pages) {
        window.press("Command3");
        clerk.window("frmoptions").type("file", file).choose("scope", "頁次:").type("pages", pages).press("okbtn");
    };
    convert("out\\會員.pdf", "4-2");
    // The waiting window shows the range as it was typed, although the file gets pages 2 to 4 in
    // rising order.
    EXPECT_THAT(office.waitWindows(), ElementsAre("4-2"));
    EXPECT_THAT(pageNumbersIn(outputOf("pdftotext", {path("out/會員.pdf"), "-"})), ElementsAre("2", "3", "4"));

    convert("out/會員.pdf", "8-9");
    EXPECT_THAT(office.messages(), ElementsAre("報表只有 6 頁"));
    // The folder in this path is the PDF written above. A file cannot hold another file, so the
    // export is bound to fail; it must give one message and leave no status text behind.
    convert("out/會員.pdf/a.pdf", "");
    EXPECT_EQ(office.messages().filter("無法").size(), 1);
    EXPECT_EQ(window.text("status"), "");
}

TEST_F(Previews, AnOpenedFileChangesOnlyWhatIsShown) {
    Window window = open(PrintMode::Convert);
    const PageView& view = static_cast<Preview&>(window.form()).view();
    window.press("Rpdbtn");
    // The ending .xml makes Rpdbtn write the other of its two kinds, here with two pages only.
    clerk.window("frmoptions").type("file", "a.xml").choose("scope", "頁次:").type("pages", "2-3").press("okbtn");

    // A file with the right first line but a broken body gives one message, and the six pages stay
    // in view.
    office.willChoose(office.write("b.rpd", "NVRPD1\nbroken"));
    window.press("Command1");
    const FileChoice& asked = office.fakes().dialogs.offered.back();
    EXPECT_EQ(asked.title, "Select a report to open");
    EXPECT_EQ(asked.filter, "RPD File (*.rpd);;XML File (*.xml)") << "the two kinds that a conversion writes";
    EXPECT_EQ(asked.fileNameCaption, "Report:");
    EXPECT_EQ(asked.acceptCaption, "Open");
    EXPECT_EQ(office.messages().size(), 1);
    EXPECT_EQ(view.document().pageCount(), 6);
    office.willChoose(path("a.xml"));
    window.press("Command1").press("printbtn");
    EXPECT_EQ(view.document().pageCount(), 2);
    clerk.window("getppage").press("okbtn");
    // The opened file shows two pages, yet printing still gives all six of the report the window
    // was opened for.
    EXPECT_EQ(office.printout().pageCount(), 6);
}

TEST_F(Previews, TheOlderRunnerAsksForItsPagesInAWindow) {
    office.settings().turn(setting::askPageRange, true);
    clerk.perform(
        [this] { runCommand(office.station(), "nTotpage = 6; xReport(1, 'rptest')", {.cursors = {&report.rows}}); });
    // The last page offered is the nTotpage set in the command; changing only the first page to 5
    // prints 5 and 6.
    EXPECT_EQ(clerk.window("getpageno").text("lnendpageno"), "6");
    clerk.window("getpageno").type("lnbegpageno", "5").press("okbtn");
    EXPECT_THAT(pageNumbersIn(office.printout().text()), ElementsAre("5", "6"));
}

TEST_F(Previews, ThePrinterGetsTheRangeOnTheLayoutsPaper) {
    printer.device().setOutputFileName(path("printed.pdf"));
    const QString text = layoutText(office.station(), "rptest");
    // Sizes are in points, 72 to the inch: 250 mm / 25.4 * 72 is 708.7, shown as 709, and 140 mm
    // gives 397.
    const std::pair<const char*, const char*> papers[] = {
        {"A5 landscape", "595 x 420"}, {"A4", "595 x 842"}, {"250mm 140mm", "709 x 397"}};
    for (const auto& [paper, size] : papers) {
        // The range 5 to 9 is cut at the last page and prints 5 and 6. Each round writes to the
        // same file, so it is read before the next one.
        printer.print(office.station(), "rptest", *layOut(office.station(), report, text + "\npaper " + paper), {5, 9});
        EXPECT_THAT(pageNumbersIn(outputOf("pdftotext", {path("printed.pdf"), "-"})), ElementsAre("5", "6"));
        EXPECT_TRUE(outputOf("pdfinfo", {path("printed.pdf")}).contains(size)) << paper;
    }
    // A range that starts after page 6 has nothing left to cut down to, and is refused with an
    // exception.
    EXPECT_THROW(printer.print(office.station(), "rptest", *layOut(office.station(), report), {7, 9}), Refusal);
}

} // namespace
} // namespace nv::test
