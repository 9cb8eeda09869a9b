/*
 * Short layout texts are laid out over generated charges, and the resulting document is compared
 * with the lines, boxes, styles and pictures it must have. The helpers reduce a document to
 * something comparable: its lines, the exact content of its cells, or one cell found by its text.
 * Later tests add asALongReport, some next to a plain run, to hold both ways of working to the
 * same pages. Several pass a function that changes the Surroundings, to count script calls or act
 * in mid-layout. Expected sums rest on amounts of 100.1, 200.1 and so on within each member.
 */
#include "laying_out.h"
#include "platform/os/replace_file.h"
#include "platform/report/lettering.h"
#include "support/many_rows.h"
#include "support/programs.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace nv::report {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

QStringList linesOf(const Document& document) {
    QStringList lines;
    for (const Page& page : document.pages)
        lines += page.lines();
    return lines;
}

/// Everything that a cell prints, exactly.
QString described(const Cell& cell) {
    // Seventeen significant digits bring a double back exactly, so two cells are described alike
    // only if their boxes are equal to the last bit. Both texts go in through one call to arg, so
    // that a "%8" inside the first is not taken for the place of the second.
    const QRectF& box = cell.box;
    return QString("%1,%2 %3x%4 s%5 p%6 [%7] [%8] %9:%10")
        .arg(box.x(), 0, 'g', 17)
        .arg(box.y(), 0, 'g', 17)
        .arg(box.width(), 0, 'g', 17)
        .arg(box.height(), 0, 'g', 17)
        .arg(cell.style)
        .arg(cell.picture)
        .arg(cell.text, cell.unbroken)
        .arg(int(cell.value.kind()))
        .arg(cell.value.text());
}

QStringList described(const Document& document) {
    QStringList cells;
    for (const Page& page : document.pages) {
        // The marker makes the lists differ when a cell has moved to another page, even if the
        // cells and their order are the same.
        cells << "page";
        for (const Cell& cell : page.cells)
            cells << described(cell);
    }
    return cells;
}

// The first match in page order is returned, as a reference into the document, so a temporary
// document may be passed only where the result is used within the same expression. A missing text
// throws, which fails the test at once instead of comparing some other cell.
const Cell& cellShowing(const Document& document, const QString& text) {
    for (const Page& page : document.pages)
        for (const Cell& cell : page.cells)
            if (cell.flowingText() == text)
                return cell;
    throw Error("no cell shows " + text);
}

TEST(Layout, GroupedListHasExactTotalsAndNumberedPages) {
    const Document document = laidOut(chargesByMember, charges(3, 30));
    ASSERT_EQ(document.pageCount(), 3);
    const QStringList lines = linesOf(document);
    // The amounts of one member are 100.1 to 3,000.1, which makes 100 * 465 + 30 * 0.1 =
    // 46,503.00. Three such members give the 139,509.00 of the grand total below, so a cent lost
    // to binary fractions would show.
    EXPECT_EQ(lines.count("小計 共 30 筆 46,503.00"), 3);
    EXPECT_EQ(lines.filter("常年會費用").size(), 90);
    EXPECT_THAT(document.pages[2].lines(), Contains("總計 共 90 筆 139,509.00"));
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(document.pages[page - 1].lines().back(), QString("列印日期:0114.03.05 第 %1 頁,共 3 頁").arg(page));
    EXPECT_THAT(document.pages[1].lines().mid(2, 4),
                ElementsAre("期間未繳明細表", "期間:0114.01.04 起", "預計收款日 摘要 金額", "M2 許功蓋2"))
        << "a group that goes on repeats its caption";
}

// The header prints sums of rows that come after it, so totals must be known before the first band
// is set. sum and grouprunning begin again with each group, pagesum with each page, while grandsum
// and running go over the whole report.
TEST(Layout, SumsCoverTheirOwnRows) {
    const Document document = laidOut(R"(rows 3
let net {amount - 0.1}
group ctmno
band group-header
  row | "head {sum(net)} of {grandsum(net)} p{$page}/{$pages}"
band detail
  row | $row | $grouprow | {running(net)} | {grouprunning(net)} | ctmno once
band page-footer
  row | "page {pagesum(amount)}"
  row if {$page < $pages} | "more")",
                                      charges(2, 2));
    // With three rows to a page, page 1 holds both rows of M1 and the first of M2: 100.1 + 200.1 +
    // 100.1 = 400.3, which leaves 200.1 for page 2. "ctmno once" is blank in the rows that repeat
    // the member above, also in row 4 at the top of a new page, and "more" goes missing on the
    // last page because its condition fails there.
    EXPECT_THAT(linesOf(document),
                ElementsAre("head 300 of 600 p1/2", "1 1 100 100 M1", "2 2 300 300", "head 300 of 600 p1/2",
                            "3 1 400 100 M2", "page 400.3", "more", "4 2 600 300", "page 200.1"));
}

// The row of 200.1 is still printed and still moves $grouprow on to 2, but it is left out of
// $count, which is therefore 1 in a group and 2 in all.
TEST(Layout, CountCountsTheRowsOfDataAlone) {
    const Document document = laidOut(R"(count unless {amount > 150}
group ctmno
band detail
  row | amount
band group-footer
  row | "{ctmno} {$count} of {$grouprow}"
band summary
  row | "all {$count}")",
                                      charges(2, 2));
    EXPECT_THAT(linesOf(document), ElementsAre("100.1", "200.1", "M1 1 of 2", "100.1", "200.1", "M2 1 of 2", "all 2"));
}

TEST(Layout, EachStartsAfreshAndSlipsAreFilledUp) {
    const Document document = laidOut(R"(use slip
each ctmno
column "摘要" rem
column "金額" amount money sum
band top
  row | "{ctmno}/{nTotpage}")",
                                      charges(2, 11));
    // Eleven rows for each of two members make two slips apiece, ten rows on the first and one on
    // the second. The footer numbers the pages within the member, 2 of 2, while nTotpage gives the
    // 4 pages of the whole print.
    ASSERT_EQ(document.pageCount(), 4);
    EXPECT_THAT(document.pages[3].lines().mid(2),
                ElementsAre("M2/4", "摘要 金額", "常年會費用 1,100", "合計 6,601", "主管 會計 出納 經手人",
                            "列印日期:0114.03.05 第 2 頁,共 2 頁"));
    // The last slip has a single row of data, yet it is as long as the full one before it plus its
    // total line, because empty rows fill it up to ten.
    EXPECT_EQ(document.pages[3].rows().size(), document.pages[2].rows().size() + 1) << "ten rows and the total";
}

TEST(Layout, GroupsCanStartPagesAndColumnsBeLeftOut) {
    const Document document = laidOut(R"(group ctmno newpage
column "代號" ctmno
column "摘要" rem if wanted
column "金額" amount 20mm foot {sum(amount) / $count}
band detail
  values
band group-footer
  totals "平均")",
                                      charges(2, 2), {{"wanted", " "}});
    // A variable holding one blank counts as empty for "if wanted", so the middle column
    // disappears and its text with it. The foot is an expression of its own, not a sum: (100.1 +
    // 200.1) / 2 = 150.1.
    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_THAT(document.pages[1].lines(), ElementsAre("M2 100.1", "M2 200.1", "平均 150.1"));
    // The label of the totals spreads over all the width before the amount: 190mm and the 20mm of
    // that column make the 210mm of an A4 sheet.
    EXPECT_NEAR(cellShowing(document, "平均").box.width(), 190 * pointsPerMm, 0.01);
}

TEST(Layout, ValuesAreMaskedAndAlignedByTheirKind) {
    // Numbers go right and texts and dates left unless a word such as "centre" says otherwise.
    // With "money nozero" the remaining 0.1 is rounded to 0 and then left blank, hence "[]". The
    // long quoted case shows that a brace, a bar or a # within quotes, and the bars of ||, do not
    // end an expression, begin a mask or start a comment. The last case keeps "sum(x)" as text,
    // since it stands in quotes within the expression.
    const std::tuple<const char*, const char*, Align> cases[] = {
        {"amount", "100.1", Align::Right},
        {"{amount * 100} money", "10,010", Align::Right},
        {"{-amount|price} centre", "-100.10", Align::Centre},
        {R"("[{amount - 100|money nozero}]")", "[]", Align::Left},
        {"big decimals 2", "99,999,999,999,999.99", Align::Right},
        {"EXDATE", "0114.01.01", Align::Left},
        {"exdate longdate", "中華民國 114 年 1 月 1 日", Align::Left},
        {R"("\{a} \"{"|" + '}'}\" #{0 || ctmno}" # comment)", R"({a} "|}" #M1)", Align::Left},
        {R"x({"sum(x)"})x", "sum(x)", Align::Left},
    };
    for (const auto& [cell, text, align] : cases) {
        const Document document =
            laidOut(QString("band detail\nrow | ") + cell, charges(1, 1), {{"big", "99999999999999.99"_dec}});
        EXPECT_EQ(document.pages[0].cells[0].text, text);
        EXPECT_EQ(document.styles[0].align, align) << cell;
    }
}

TEST(Layout, NothingSpillsOutOfItsCell) {
    const QString memo = "會員應於期限內繳納（含滯納金）。逾期者，依章程辦理。Late payments are charged.";
    // Going through the widths millimetre by millimetre moves the line breaks across the memo, so
    // that the awkward places, before punctuation or inside a word, come up at the end of a line
    // at some width.
    for (int width = 14; width < 40; ++width) {
        const Document document = laidOut(
            QString("band detail\nrow | big money %1mm | memo %1mm | memo clip %1mm | memo shrink %1mm").arg(width),
            charges(1, 1), {{"big", 123456789012LL}, {"memo", memo}});
        const auto& cells = document.pages[0].cells;
        // A number may not lose a digit however narrow its cell is, since a clipped amount would
        // read as another amount. The loop below requires it to fit as well.
        EXPECT_EQ(cells[0].text, "123,456,789,012");
        EXPECT_EQ(QString(cells[1].text).remove('\n').remove(' '), QString(memo).remove(' '));
        // No line may begin with a closing mark or end with an opening bracket, and "Late" may not
        // be broken after its first, second or third letter.
        EXPECT_FALSE(cells[1].text.contains(QRegularExpression("\n[。，）]|（\n|L\n|La\n|Lat\n"))) << width;
        EXPECT_TRUE(cells[2].text.endsWith("…"));
        Ruler ruler;
        for (const Cell& cell : cells) {
            const Style& style = document.styles[cell.style];
            EXPECT_LE((cell.text.count('\n') + 1) * lineHeightOf(style), cell.box.height());
            // The text already holds its line breaks, so each part must fit by itself into the
            // room that the cell's width leaves for its alignment. The 0.02 allows for rounding in
            // the measuring.
            for (const QString& line : cell.text.split('\n'))
                EXPECT_LE(ruler.widthOf(line, style), roomIn(cell.box.width(), style.align) + 0.02);
        }
    }
}

TEST(Layout, ALongMemoGoesOnOverPagesAndLosesNoLine) {
    Cursor rows = charges(1, 1);
    QStringList memo;
    for (int line = 0; line < 130; ++line)
        memo << QString("第%1條").arg(line);
    // The lines are joined with CR LF but compared without it, so a carriage return left in the
    // text would make the comparison fail.
    rows.at(0).set("rem", memo.join("\r\n"));
    const Document document = laidOut("use letter\nband top\nrow | rem", rows);
    EXPECT_EQ(document.pageCount(), 3);
    // A printed line may itself contain line breaks, so everything is joined and split again.
    // Comparing the whole list catches a memo line that is lost, doubled or out of order where the
    // page changes; the filter drops the letterhead.
    EXPECT_EQ(linesOf(document).join('\n').split('\n').filter("條"), memo);
    for (const Page& page : document.pages)
        for (const Cell& cell : page.cells)
            EXPECT_LE(cell.box.bottom(), (297 - 12) * pointsPerMm + 0.01);
}

TEST(Layout, LabelsGoAcrossOrDownAndNeverGrow) {
    const QString sheet = "margins 10mm\nlabels 2 2 50mm 20mm gap 5mm 0mm %1\nband detail\nrow | ctmno\nrow | rem";
    Cursor rows = charges(5, 1);
    rows.at(0).set("rem", QString("地址").repeated(25));
    const Document across = laidOut(sheet.arg(""), rows);
    EXPECT_EQ(across.pageCount(), 2);
    // Four labels fit a sheet, so five members need two pages. The second label lies at 10 + 50 +
    // 5 = 65mm across, or, going downwards with no gap, at 10 + 20 = 30mm from the top.
    EXPECT_EQ(cellShowing(across, "M2").box.topLeft(), QPointF(65, 10) * pointsPerMm);
    // The first label ends at 10 + 20 = 30mm. Its text of 50 characters must stay above that,
    // since a label that grew would push the later ones off their places on the sheet.
    EXPECT_LE(cellShowing(across, rows.at(0).text("rem")).box.bottom(), 30 * pointsPerMm);
    EXPECT_EQ(cellShowing(laidOut(sheet.arg("downwards"), rows), "M2").box.topLeft(), QPointF(10, 30) * pointsPerMm);
}

TEST(Layout, PicturesAreKeptOnceAndMissingOnesLeftOut) {
    QTemporaryDir folder;
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    photo.save(folder.filePath("a.jpg"));
    const Document document =
        laidOut("band detail\nrow | photo picture | \"lost.jpg\" picture\nat 5mm 1mm 9mm 9mm border", charges(1, 2),
                {{"photo", folder.filePath("a.jpg")}});
    // Both rows name the same file, and the document keeps one picture for them. A file that
    // cannot be found still gets its cell, with picture -1, so the places of the other cells do
    // not shift: each row gives three cells, and cells 3 and 4 belong to the second row.
    EXPECT_EQ(document.pictures.size(), 1u);
    const auto& cells = document.pages[0].cells;
    EXPECT_EQ(cells[3].picture, 0);
    EXPECT_EQ(cells[4].picture, -1);
    EXPECT_EQ(cells[2].box, QRectF(QPointF(5, 26) * pointsPerMm, QSizeF(9, 9) * pointsPerMm));
}

TEST(Layout, FaultsNameTheirLine) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"use list\n\ncolum \"a\" b", 3, "colum"},
        {"use lost", 1, "lost.layout"},
        {"use ../list", 1, "名稱不正確"},
        {"row | ctmno", 1, "band"},
        {"band detail\nrow | ctmno\n | rem blod", 3, "blod"},
        {"band detail\nrow | \"open", 2, "引號"},
        {"band detail\nrow | \"{amount\"", 2, "}"},
        {"band detail\nrow | {amount|mony}", 2, "mony"},
        {"band detail\nrow | ctmnam", 2, "ctmnam"},
        {"band detail\nrow | {amount +}", 2, "amount +"},
        {"let a {lost * 2}\nband detail\nrow | {a + 1}", 1, "lost"},
        {"let a b\nlet b {sum(a)}\nband detail\nrow | a", 0, "互相引用"},
        {"band detail\ninsert detail", 2, "insert"},
        {"use list\nband ned\nrow | rem", 3, "ned"},
        {"column \"a\" rem\nband detail\nrow columns | rem span 2", 3, "column"},
        {"size 1e9", 1, "範圍"},
        {"count amount", 1, "count"},
        {"paper A5\nmargins 80mm", 2, "邊界"},
        {"labels 3 1 100mm 30mm", 1, "標籤"},
        {"band page-header\nspace 300mm\nband detail\nrow | rem", 1, "頁首"},
    };
    for (const auto& [text, line, fault] : cases) {
        try {
            laidOut(text, charges(1, 1));
            ADD_FAILURE() << text;
        } catch (const LayoutError& error) {
            EXPECT_EQ(error.place().file, "test.layout");
            EXPECT_TRUE(line == 0 || error.place().line == line) << text << ": " << error.what();
            EXPECT_THAT(error.what(), HasSubstr(fault));
        }
    }
}

TEST(Layout, ADamagedTextIsRefusedOrLaidOutButNeverCrashes) {
    // The text of "house" is put directly in front of that of "slip", so its "use house" has to
    // go. In the pattern a dot does not match a line break, so whole lines are emptied but the
    // line breaks stay.
    const QString text = findLayout("house", "/nowhere").text.remove(QRegularExpression("let .*|.*\\$contacts.*")) +
                         findLayout("slip", "/nowhere").text.remove("use house") + "column \"{rem}\" amount 9mm sum";
    int refused = 0;
    for (qsizetype at = 0; at < text.size(); at += 5) {
        try {
            // One character is replaced at a time, on a fresh copy. The step of 5 and the 7
            // replacements have no common factor, so any seven damaged places in a row get all
            // seven characters: position 0 a quote, 5 a line break, 10 a bar.
            laidOut(QString(text).replace(at, 1, QStringView(u"\"{}|\\\n0").at(at % 7)), charges(1, 1));
        } catch (const LayoutError&) {
            // Only a LayoutError counts as a refusal; any other exception leaves the test and
            // fails it. The check at the end makes sure that the damage was really noticed
            // somewhere.
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(Layout, ALongReportKeepsItsSetRowsInAFileAndGivesTheSamePages) {
    QTemporaryDir folder;
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    photo.save(folder.filePath("a.jpg"));
    Cursor memo = charges(2, 3);
    QStringList lines;
    for (int line = 0; line < 130; ++line)
        lines << QString("第%1條").arg(line);
    memo.at(1).set("rem", lines.join('\n'));
    const std::map<QString, Value> variables{{"photo", folder.filePath("a.jpg")}, {"wanted", " "}};
    // The cases cover what is hard to do in separate passes: sums printed before their rows, page
    // totals, numbering that starts again, averages, pictures, a memo of 130 lines that runs over
    // several pages, and labels.
    const std::pair<QString, Cursor> cases[] = {
        {chargesByMember, charges(4, 45)},
        {"use slip\neach ctmno\ncolumn \"摘要\" rem\ncolumn \"金額\" amount money sum\nband top\n  row | \"{nTotpage}\"",
         charges(3, 11)},
        {"use list\ngroup ctmno newpage\ncolumn \"摘要\" rem if wanted\ncolumn \"金額\" amount foot {sum(amount) / $count}",
         charges(3, 40)},
        {"rows 3\ngroup ctmno\nband group-header\n  row | \"{sum(amount)} p{$page}/{$pages}\" | photo picture\n"
         "band detail\n  row | $row | rem | ctmno once\nband page-footer\n  row | \"page {pagesum(amount)}\"",
         memo},
        {"use grouped-list\ngroup ctmno caption \"{ctmno}\"\ncolumn \"摘要\" rem\ncolumn \"金額\" amount sum", memo},
        {"labels 2 3 60mm 30mm\nband detail\nrow | ctmno\nrow | \"{$page}/{$pages}\"", charges(5, 3)},
    };
    for (const auto& [layout, rows] : cases) {
        const Document kept = laidOut(layout, rows, variables);
        const Document long_ = laidOut(layout, rows, variables, asALongReport);
        // Without this check a report that stayed in memory would be compared with its like and
        // prove nothing. The page count matters in the same way, as a single page would not show
        // where pages break.
        EXPECT_TRUE(long_.pages.isSpilled());
        EXPECT_GT(kept.pageCount(), 1) << layout.toStdString();
        EXPECT_EQ(described(long_), described(kept)) << layout.toStdString();
        EXPECT_EQ(long_.styles, kept.styles) << layout.toStdString();
        EXPECT_EQ(long_.pictures, kept.pictures) << layout.toStdString();
        EXPECT_EQ(long_.usedArea(), kept.usedArea()) << layout.toStdString();
    }
}

TEST(Layout, ALongReportCountsItsPagesBeforeItSetsThem) {
    const Document document = laidOut("use grouped-list\ngroup ctmno caption \"{ctmno} {$page}/{$pages}\"\n"
                                      "column \"摘要\" rem\ncolumn \"金額\" amount sum",
                                      charges(6, 50), {}, asALongReport);
    const int pages = document.pageCount();
    ASSERT_GT(pages, 5);
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = document.pages[page - 1].lines();
        EXPECT_EQ(lines.back(), QString("列印日期:0114.03.05 第 %1 頁,共 %2 頁").arg(page).arg(pages));
        if (page > 1) {
            // value(0) gives an empty string when no line matches, so a page without its repeated
            // caption fails the check below instead of reading past the end of the list.
            const QString caption = lines.filter(QRegularExpression("^M\\d ")).value(0);
            EXPECT_TRUE(caption.endsWith(QString(" %1/%2").arg(page).arg(pages))) << caption.toStdString();
        }
    }
    // Each member has 100 * 1,275 + 50 * 0.1 = 127,505, and six of them make 765,030. It is
    // printed without commas, since the column asks for no mask.
    EXPECT_THAT(document.pages[pages - 1].lines(), Contains("總計 共 300 筆 765030"));
}

/// Where a page prints text over text: a cell whose lines outgrow its box, or two cells with text that meet.
QString textOverText(const Document& document) {
    for (int number = 1; number <= document.pageCount(); ++number) {
        const std::vector<Cell>& cells = document.pages[number - 1].cells;
        // Each pair of cells is looked at once, as the inner loop starts after the outer one.
        // Cells without text are passed over, so a border or picture may lie under a text. The
        // first box is drawn in by 0.01, so that neighbours sharing an edge do not count as
        // meeting.
        for (size_t one = 0; one < cells.size(); ++one) {
            if (cells[one].text.isEmpty())
                continue;
            const Style& style = document.styles[cells[one].style];
            if ((cells[one].text.count('\n') + 1) * lineHeightOf(style) > cells[one].box.height() + 0.01)
                return QString("page %1: %2 outgrows its box").arg(number).arg(cells[one].text);
            for (size_t other = one + 1; other < cells.size(); ++other)
                if (!cells[other].text.isEmpty() &&
                    cells[one].box.adjusted(0.01, 0.01, -0.01, -0.01).intersects(cells[other].box))
                    return QString("page %1: %2 over %3").arg(number).arg(cells[one].text, cells[other].text);
        }
    }
    return {};
}

TEST(Layout, AProgramThatAnswersOtherwiseEachTimeIsAskedOnceARowAndPrintsWhatItAnswered) {
    // A long report keeps the rows that its first pass set: a program that answers otherwise the second time
    // would put other rows where these were measured.
    const QString layout = "band detail\nrow if {seen() % 2 == 1} | ctmno | $row";
    const Cursor rows = charges(1, 6000);
    int asked = 0;
    const Document document = laidOut(layout, rows, {}, [&](Surroundings& surroundings) {
        asALongReport(surroundings);
        surroundings.scripts.define("seen", [&](const Arguments&) { return ScriptValue(Value(++asked)); });
    });
    // One call a row and no more: the counter gives 1 to 6000, the odd answers print, and so rows
    // 1, 3 and so on up to 5999 make 3000 lines.
    EXPECT_EQ(asked, 6000);
    const QStringList lines = linesOf(document);
    ASSERT_EQ(lines.size(), 3000);
    EXPECT_EQ(lines.front(), "M1 1");
    EXPECT_EQ(lines.back(), "M1 5999");
    EXPECT_EQ(textOverText(document), "");
}

/// The rows print as the first pass read them and measured them, whatever another station saves meanwhile.
TEST(Layout, AnotherStationsChangeBetweenThePassesOfALongReportNeitherFailsItNorPrintsTextOverText) {
    const QString wrapping = "許功蓋許功蓋許功蓋許功蓋許功蓋許功蓋許功蓋許功蓋許功蓋許功蓋";
    struct Case {
        const char* what;
        const char* layout;
        bool deletes;
    };
    // A deleted row keeps its place in the list, with every field empty.
    const auto change = [&](Row& row, bool deletes) {
        for (int field = 0; field < row.columns().count(); ++field)
            if (deletes || row.columns().at(field).name == "ctmname")
                row.set(row.columns().at(field).name, deletes ? row.columns().at(field).emptyValue() : wrapping);
    };
    const Case cases[] = {
        {"renamed to a name that wraps", "band detail\n  row | ctmno 20mm | ctmname 30mm | amount 30mm", false},
        {"deleted, a name that wrapped", "band detail\n  row | ctmno 20mm | ctmname 30mm | amount 30mm", true},
        {"deleted, its band's row left out",
         "band detail\n  row | ctmno 20mm | amount 30mm\n  row if {ctmname != ''} | ctmname 30mm", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Cursor rows = charges(1, 3000);
        // The names are set before the layout to the opposite of what the change will make of
        // them: long where the row will be deleted, short where it will be renamed. The measured
        // height is thus wrong for the changed row in each case.
        for (const int row : {1500, 2500})
            rows.at(row).set("ctmname", each.deletes ? wrapping : QString("許功蓋"));
        bool changed = false;
        const auto meanwhile = [&](Surroundings& surroundings) {
            asALongReport(surroundings);
            // The first pass is over once the count passes the rows: another station saves then.
            surroundings.progress = [&](int done, int) {
                // std::exchange lets the change happen once, at the first report of progress
                // beyond the row count. The check on "changed" afterwards fails the test if that
                // moment never came.
                if (done > rows.count() && !std::exchange(changed, true))
                    for (const int row : {1500, 2500})
                        change(rows.at(row), each.deletes);
                return true;
            };
        };
        const Document document = laidOut(each.layout, rows, {}, meanwhile);
        ASSERT_TRUE(changed);
        EXPECT_EQ(textOverText(document), "");
        const QStringList lines = linesOf(document);
        // A deleted row has lost its member number, so 3000 lines with M1 mean that the earlier
        // reading was printed. For the same reason the two long names still show after a deletion,
        // and the new long name does not show after a renaming.
        EXPECT_EQ(lines.filter("M1").size(), 3000);
        EXPECT_EQ(lines.filter("許功蓋許功蓋").size(), each.deletes ? 2 : 0);
    }
}

// The height of the header depends on the number of pages, and the number of pages on the height
// of the header. A header measured with a short count would be too low for the final one and run
// into the first row.
TEST(Layout, APageCountThatWidensTheHeaderOrFooterNeverPrintsThemOverTheRows) {
    // Narrow enough that "頁 1/155" wraps where "頁 1/2" does not.
    const QString layout = "band page-header\n  row | \"頁 {$page}/{$pages}\" 14mm\n"
                           "band detail\n  row | ctmno 20mm | amount 30mm\n"
                           "band page-footer\n  row | \"{$page}/{$pages}\" 7mm";
    const Cursor rows = charges(1, 6000);
    for (const bool isLong : {false, true}) {
        SCOPED_TRACE(isLong ? "long" : "short");
        const Document document = laidOut(layout, rows, {}, [&](Surroundings& surroundings) {
            if (isLong)
                asALongReport(surroundings);
        });
        // Three digits are needed for the header to wrap; with fewer pages the test would pass
        // without trying anything.
        ASSERT_GT(document.pageCount(), 99);
        EXPECT_EQ(textOverText(document), "");
        EXPECT_EQ(linesOf(document).filter("M1").size(), 6000);
    }
}

/// The rows of a cursor, telling how many times a report went through them: a pass begins where a row is asked
/// for before the one asked for last and the row before it.
class PassesCounted : public RowList {
public:
    explicit PassesCounted(Cursor rows) : rows_(std::move(rows)) {}
    const Columns& columns() const override { return rows_.columns(); }
    int count() const override { return rows_.count(); }
    const Row& at(int index) const override {
        // Stepping back by one row is allowed, as in comparing a row with the one before it: after
        // row 6, asking for 5 goes on with the same pass, asking for 4 begins a new one. The first
        // request begins pass 1, whichever row it asks for.
        passes += index < last - 1 || passes == 0;
        last = index;
        return rows_.at(index);
    }

    mutable int passes = 0;

private:
    Cursor rows_;
    mutable int last = 0;
};

/// A long list goes through its rows once, setting each as it measures it, and sets the header of each page once to
/// count the pages and once to print it, as long as the header does not ask about the page. Its headings are aligned
/// as their columns are, without reading the row at the top of each page again.
TEST(Layout, ALongListReadsItsRowsOnceAndMeasuresAHeaderOncePerPage) {
    const QString layout =
        "use list\ncolumn \"代號\" ctmno 22mm\ncolumn \"名稱\" ctmname\ncolumn \"金額\" amount 30mm\n"
        "band top\n  row | \"{seen()}\"";
    PassesCounted rows(charges(1, 3000));
    int headers = 0;
    const Document document = laidOut(layout, rows, {}, [&](Surroundings& surroundings) {
        asALongReport(surroundings);
        surroundings.scripts.define("seen", [&](const Arguments&) { return ScriptValue(Value(++headers)); });
    });
    ASSERT_GT(document.pageCount(), 50);
    EXPECT_EQ(rows.passes, 1);
    // The script counts its own calls, so two for each page are one for counting the pages and one
    // for printing them.
    EXPECT_EQ(headers, 2 * document.pageCount());
    // The heading has no number in it, yet it goes right because the amounts below it do.
    EXPECT_EQ(document.styles[cellShowing(document, "金額").style].align, Align::Right);
    EXPECT_EQ(document.styles[cellShowing(document, "代號").style].align, Align::Left);
}

/// A definition that asks nothing of its place, as the letterhead's line of contacts, is worked out once for the
/// whole report; one that reads a field, the page or another such definition is worked out for each place.
TEST(Layout, ADefinitionThatAsksNothingOfItsPlaceIsWorkedOutOnce) {
    const QString layout = "use list\nlet office {seen() + 1000}\nlet own {ctmno + \"/\" + office}\n"
                           "let where {\"p\" + $page + \"/\" + office}\n"
                           "column \"代號\" own 40mm\ncolumn \"名稱\" ctmname\n"
                           "band top\n  row | \"{office}\" | where";
    int runs = 0;
    const Document document = laidOut(layout, charges(1, 3000), {}, [&](Surroundings& surroundings) {
        asALongReport(surroundings);
        surroundings.scripts.define("seen", [&](const Arguments&) { return ScriptValue(Value(++runs)); });
    });
    ASSERT_GT(document.pageCount(), 50);
    // The definition is read by the header, by "own" in each row and by "where" on each page, and
    // still runs once. A second run would print 1002 somewhere in place of 1001.
    EXPECT_EQ(runs, 1);
    const int last = document.pageCount();
    EXPECT_THAT(document.pages[last - 1].lines(), Contains(QString("1001 p%1/1001").arg(last)));
    EXPECT_THAT(document.pages[0].lines().join('\n').toStdString(), HasSubstr("M1/1001"));
}

TEST(Layout, ALongReportHoldsNeitherItsSetRowsNorItsPages) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the heap in use is counted through the GNU C library";
#else
    // What each further row costs while it is laid out; each byte here is a megabyte at a million customers.
    const auto inUse = test::heapInUse;
    const auto peakOf = [&](int members) {
        const Cursor rows = charges(members, 100);
        // The rows exist before the first reading, so their own memory is not counted. The peak is
        // taken whenever progress is reported, and once more while the finished document is still
        // alive.
        const double before = inUse();
        double peak = before;
        const Document document = laidOut(chargesByMember, rows, {}, [&](Surroundings& surroundings) {
            asALongReport(surroundings);
            surroundings.progress = [&](int, int) {
                peak = std::max(peak, inUse());
                return true;
            };
        });
        EXPECT_GT(document.pageCount(), members * 2);
        return std::max(peak, inUse()) - before;
    };
    const double few = peakOf(100);
    // Taking one peak from the other removes what a report costs whatever its size. What remains
    // is divided by the further rows, (300 - 100) * 100 = 20,000, and must stay below 120 bytes a
    // row.
    EXPECT_LT((peakOf(300) - few) / (200 * 100), 120.0);
#endif
}

TEST(Layout, TheExamplesOfTheGuideRunWithAndWithoutRows) {
    const QString guide = os::readFile(test::builtProgram("../../docs/customising.md"));
    Cursor rows = charges(2, 2);
    rows.addColumn("payamo N(14,2)");
    const std::map<QString, Value> variables{{"dbexdate", Date(2025, 1, 1)}, {"deexdate", Date()}, {"cckindno", ""}};
    // The copy keeps the columns, including the one just added, and loses the rows, so the
    // examples still find their fields and must give one page even with nothing to list.
    Cursor none = rows;
    none.clear();
    QStringList printed;
    for (const auto& example : QRegularExpression("```layout\n([^`]*)```").globalMatch(guide)) {
        printed += linesOf(laidOut(example.captured(1), rows, variables));
        EXPECT_EQ(laidOut(example.captured(1), none, variables).pageCount(), 1);
    }
    // Lines of several examples are asked for, so the test also fails if the pattern finds no
    // example in the guide.
    EXPECT_THAT(printed,
                testing::IsSupersetOf({"總計 共 4 筆 600", "0114.01.02 常年會費用 200 200 300", "共 2 筆,應繳 300 元。",
                                       "會員 M2 許功蓋2 日期 0114.01.02", "許功蓋2 收"}));
}

} // namespace
} // namespace nv::report
