/*
 * Lays out small and long reports, exports them in seven file formats and as page pictures, and
 * reads the results back with outside programs or with the module's own reader. The short tests
 * share one fixture, whose two-page document carries text that would do harm as a formula or as
 * markup. Others check that a cancelled, refused or failed export leaves nothing behind, and that
 * damaged saved reports are turned down. The long ones compare the heap used for a short and a
 * long report, so that memory growing with the page count shows up.
 */
#include "described.h"
#include "laying_out.h"
#include "platform/os/replace_file.h"
#include "platform/report/exports/exports.h"
#include "platform/report/exports/saved_document.h"
#include "support/many_rows.h"
#include "support/programs.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>
#include <thread>

namespace nv::report {
namespace {

using testing::ElementsAre;

// Each test gets its own document and an empty folder that goes with the fixture, so a test may
// change `document` or count the files without touching another.
class Exports : public testing::Test {
protected:
    // Two members with 30 charges each make 60 rows. The first two lose their usual remark to the
    // awkward texts, which is why the tests look for "常年會費用" 58 times. The amounts stay as they
    // were: each member has 100 × (1 + … + 30) + 30 × 0.10 = 46,503.00, together 93,006.00.
    Exports() {
        QImage photo(40, 20, QImage::Format_RGB32);
        photo.fill(Qt::red);
        photo.save(folder.filePath("photo.png"));
        Cursor rows = charges(2, 30);
        rows.at(0).set("rem", "=1+1");
        rows.at(1).set("rem", "<b>{\\rtf}&\n堃");
        document =
            laidOut(chargesByMember + "band end\nrow | photo picture", rows, {{"photo", folder.filePath("photo.png")}});
        // With the photo gone from the disk, an export can show it only from what the document
        // holds itself, and `files()` starts out empty.
        QFile::remove(folder.filePath("photo.png"));
    }

    // A failed export is noted but the path is returned all the same, so the caller goes on and
    // fails at its reading too.
    QString written(Format format, const QString& name) {
        EXPECT_TRUE(exportDocument(document, format, folder.filePath(name)));
        return folder.filePath(name);
    }

    // Hidden files count as well, so a leftover under a name with a leading dot is found.
    // Subfolders are not looked into.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder;
    Document document;
};

TEST_F(Exports, ThePdfCanBeSearched) {
    // pdftotext ends each page with a form feed, so the split gives one empty part after the last
    // page: two pages make three parts.
    const QStringList pages = test::outputOf("pdftotext", {"-layout", written(Format::Pdf, "a.pdf"), "-"}).split('\f');
    ASSERT_EQ(pages.size(), document.pageCount() + 1);
    EXPECT_EQ(pages.join("").count("常年會費用"), 58);
    EXPECT_EQ(pages[0].count("期間未繳明細表"), 1) << "bold text is there once";
    EXPECT_TRUE(pages[1].contains("93,006.00"));
}

TEST_F(Exports, TheWorkbookHoldsNumbersAndDatesAndNoFormula) {
    // Only rows with a date in their first cell are charges, which passes over titles, captions
    // and sums. The remark "=1+1" has to come back with type `s`, a string, where a formula would
    // be `f`.
    EXPECT_EQ(test::python(R"(import sys, openpyxl
s = openpyxl.load_workbook(sys.argv[1]).active
rows = [r for r in s.rows if r[0].is_date and r[0].value]
print(s.max_column, len(rows), round(sum(r[2].value for r in rows), 2), rows[-1][2].number_format)
print(rows[0][0].value.date(), rows[0][1].value, rows[0][1].data_type))",
                           {written(Format::Workbook, "a.xlsx")}),
              "3 60 93006.0 #,##0.00\n2025-01-01 =1+1 s\n");
}

TEST_F(Exports, StoredTextNeverBecomesMarkup) {
    const QByteArray html = toHtml(document);
    EXPECT_TRUE(html.contains("&lt;b&gt;{\\rtf}&amp;<br>堃"));
    EXPECT_TRUE(html.contains("data:image/png"));
    // A font name goes into the style sheet and not into the text, so it needs its own guard. The
    // changed name stays in the document for the RTF below, where its brace would upset the count
    // if written as it is.
    document.styles[0].font = "x'}</style><script>";
    EXPECT_FALSE(toHtml(document).contains("<script>"));

    const QByteArray rtf = toRtf(document);
    // Braces and the backslash have a meaning in RTF, so they are expected as character numbers:
    // `{` is 123, `\` is 92 and 堃 is 22531. The `\'3f` after each is the question mark for readers
    // without Unicode.
    EXPECT_TRUE(rtf.contains(R"(<b>\u123\'3f\u92\'3frtf\u125\'3f&\line \u22531\'3f)"));
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    EXPECT_EQ(rtf.count("\\pagebb"), document.pageCount() - 1);
}

TEST_F(Exports, TheTextFileIsAligned) {
    const QString text = toText(document);
    EXPECT_EQ(text.count('\f'), document.pageCount() - 1);
    const QStringList lines = text.split("\r\n").filter("常年會費用");
    ASSERT_EQ(lines.size(), 58);
    // Equal lengths mean equal widths here, though a Chinese character is wider than a Latin one,
    // because each of these lines has the same Chinese words.
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), lines[0].size()) << "amounts end in one column";
}

TEST_F(Exports, PicturesAreWrittenAllOrNone) {
    // The callback agrees at 0 pages done and refuses from 1 on, so the export stops when a
    // picture may already have been made. That one has to be gone too.
    EXPECT_FALSE(exportPictures(document, folder.filePath("a"), [](int done, int) { return done < 1; }));
    EXPECT_THAT(files(), testing::IsEmpty());
    EXPECT_TRUE(exportPictures(document, folder.filePath("a")));
    EXPECT_THAT(files(), ElementsAre("a1.JPG", "a2.JPG"));
    const QImage page(folder.filePath("a2.JPG"));
    // Picture 0 is the photo, set by the row at the end of the report and so on the second page.
    const QPointF photo = std::ranges::find(document.pages.at(1)->cells, 0, &Cell::picture)->box.center();
    // The cell's box is in the units of the paper, so its centre is scaled by pixels per unit of
    // width. JPEG does not keep colours exactly, hence the margins around pure red.
    const QColor colour = page.pixelColor((photo * page.width() / document.paper.width()).toPoint());
    EXPECT_TRUE(colour.red() > 240 && colour.green() < 20);
}

TEST_F(Exports, ACancelledExportLeavesNoFile) {
    for (const Format format :
         {Format::Workbook, Format::Pdf, Format::Rtf, Format::Html, Format::Text, Format::Rpd, Format::RpdXml})
        EXPECT_FALSE(exportDocument(document, format, folder.filePath("a"), [](int done, int) { return done < 1; }))
            << static_cast<int>(format);
    EXPECT_THAT(files(), testing::IsEmpty());
}

TEST_F(Exports, AnUnwritableTargetIsReported) {
    // A plain file stands where the path needs a folder, so neither the folder nor the target can
    // be made, whatever rights the user has.
    os::replaceFile(folder.filePath("file"), "x");
    for (const Format format : {Format::Workbook, Format::Pdf})
        EXPECT_THROW(exportDocument(document, format, folder.filePath("file/a")), FileError);
    EXPECT_THROW(exportPictures(document, folder.filePath("file/a")), FileError);
}

TEST_F(Exports, AReportOfMoreRowsThanASheetHoldsIsRefusedBeforeAnyIsWritten) {
    Document tall{.styles = document.styles};
    constexpr int rowsAPage = 50'000;
    // Whole pages are added until the rows pass the sheet's end: 20 pages are 1,000,000 rows and
    // still fit, the 21st makes 1,050,000. Each cell has its own top, 0.2 below the last, so each
    // needs a row of its own.
    for (int first = 0; first <= Sheet::lastRow; first += rowsAPage) {
        Page page;
        for (int row = 0; row < rowsAPage; ++row)
            page.cells.push_back({.box = {10, row * 0.2, 40, 0.2}, .text = "x"});
        tall.pages.append(std::move(page));
    }
    int pagesRead = 0;
    try {
        // Counts the calls and agrees to each, so a refusal can't be mistaken for a cancelled
        // export.
        exportDocument(tall, Format::Workbook, folder.filePath("a.xlsx"), [&](int, int) { return ++pagesRead > 0; });
        ADD_FAILURE() << "written";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("報表有 1050000 列,工作表最多 1048576 列"));
    }
    EXPECT_EQ(pagesRead, 0) << "nothing is written before it is refused";
    EXPECT_THAT(files(), testing::IsEmpty());
}

// On Windows the C libraries open files by narrow names, which the system reads in its ANSI code page: a workbook
// named in Chinese went to a file of another name, and the status said it was written. "汤" is not even Big5.
TEST_F(Exports, EachKindIsWrittenUnderAChineseNameAndReadBack) {
    // The folder does not exist yet either, so each export has to make it, under a name with the
    // same awkward character.
    const QString place = folder.filePath("匯出-汤/客戶清單-汤");
    const std::pair<Format, QString> kinds[] = {
        {Format::Workbook, ".xlsx"}, {Format::Pdf, ".pdf"}, {Format::Rtf, ".rtf"},    {Format::Html, ".htm"},
        {Format::Text, ".txt"},      {Format::Rpd, ".rpd"}, {Format::RpdXml, ".xml"},
    };
    for (const auto& [format, extension] : kinds)
        ASSERT_TRUE(exportDocument(document, format, place + extension)) << extension.toStdString();
    ASSERT_TRUE(exportPictures(document, place));
    EXPECT_THAT(QDir(folder.filePath("匯出-汤")).entryList(QDir::Files | QDir::Hidden),
                testing::UnorderedElementsAre("客戶清單-汤.xlsx", "客戶清單-汤.pdf", "客戶清單-汤.rtf",
                                              "客戶清單-汤.htm", "客戶清單-汤.txt", "客戶清單-汤.rpd",
                                              "客戶清單-汤.xml", "客戶清單-汤1.JPG", "客戶清單-汤2.JPG"))
        << "nothing written beside them under another name";

    EXPECT_EQ(test::python(R"(import sys, openpyxl
rows = [r for r in openpyxl.load_workbook(sys.argv[1]).active.rows if r[0].is_date and r[0].value]
print(len(rows), round(sum(r[2].value for r in rows), 2)))",
                           {place + ".xlsx"}),
              "60 93006.0\n");
    EXPECT_EQ(test::outputOf("pdftotext", {place + ".pdf", "-"}).count("常年會費用"), 58);
    EXPECT_EQ(os::readFile(place + ".rtf"), toRtf(document));
    EXPECT_EQ(os::readFile(place + ".htm"), toHtml(document));
    EXPECT_EQ(os::readFile(place + ".txt"), toText(document));
    for (const char* saved : {".rpd", ".xml"})
        EXPECT_EQ(toHtml(readSavedDocument(place + saved)), toHtml(document)) << saved;
    EXPECT_EQ(QImage(place + "2.JPG").isNull(), false);
}

TEST_F(Exports, ASavedDocumentComesBackByItsExtension) {
    // The folder called XML must not be taken for the extension, and capitals in the extension
    // must not matter.
    for (const QString& path : {written(Format::Rpd, "XML/a.RPD"), written(Format::RpdXml, "a.Xml")}) {
        const Document read = readSavedDocument(path);
        EXPECT_EQ(toHtml(read), toHtml(document));
        EXPECT_EQ(toSheet(read).entries.size(), toSheet(document).entries.size());
        // The typed values are compared by themselves, since pages that look alike in HTML could
        // still have lost a number or a date behind their text.
        EXPECT_TRUE(std::ranges::equal(read.pages[1].cells, document.pages[1].cells, {}, &Cell::value, &Cell::value));
    }
}

/// A saved report whose one page unpacks to more than any page holds: small blocks, each of 32 KB of one letter.
QByteArray swollenPage() {
    // A block is the packed length in four bytes, highest first, and then what qCompress gives,
    // which itself starts with the unpacked length in four bytes.
    const auto block = [](const QByteArray& xml) {
        const QByteArray packed = qCompress(xml);
        const quint32 length = qToBigEndian<quint32>(packed.size());
        return QByteArray(reinterpret_cast<const char*>(&length), sizeof length) + packed;
    };
    QByteArray rpd = "NVRPD1\n" + block(R"(<report width="595" height="842" copies="0" tray="0" dates="0">)"
                                        R"(<style size="10" bold="0" italic="0" underline="0" colour="0" fill="0" )"
                                        R"(pen="0" left="0" top="0" right="0" bottom="0" across="0" down="0"/>)"
                                        R"(<page><cell x="0" y="0" width="9" height="9" style="0" picture="-1" )"
                                        R"(text=")");
    // 65 × 32 blocks of 32 KB come to 65 MB, all within the one `text` attribute opened above and
    // closed by the last block. The XML is well formed and no single block is large, so only the
    // running total can give the page away.
    const QByteArray letters = block(QByteArray(32 * 1024, 'a'));
    for (int at = 0; at < 65 * 32; ++at)
        rpd += letters;
    return rpd + block(R"("/></page></report>)");
}

TEST_F(Exports, ADamagedSavedDocumentIsRefused) {
    const QByteArray xml = toRpdXml(document);
    const QByteArray rpd = toRpd(document);
    // Each case spoils one thing: the file's end, an index to a style or picture, a number, the
    // signature or the order of elements. Byte 11 comes after the 7 of the signature and the 4 of
    // the first block's length, so it is the top byte of the unpacked length, which then claims
    // some 2 GB. A replacement that finds nothing leaves a sound file, which is read and fails the
    // test.
    const std::pair<const char*, QByteArray> cases[] = {
        {"a.xml", xml.left(xml.size() / 2)},
        {"a.xml", QByteArray(xml).replace("style=\"1\"", "style=\"999\"")},
        {"a.xml", QByteArray(xml).replace("picture=\"0\"", "picture=\"1\"")},
        {"a.xml", QByteArray(xml).replace("size=\"16\"", "size=\"nan\"")},
        {"a.xml", QByteArray(xml).replace("<report", "<!DOCTYPE report [<!ENTITY a \"b\">]><report")},
        {"a.rpd", xml},
        {"a.rpd", ""},
        {"a.rpd", rpd.chopped(1)},
        {"a.rpd", QByteArray(rpd).replace(11, 1, "\x7f")},
        {"a.rpd", rpd.left(rpd.size() / 2)},
        {"a.rpd", rpd + rpd.sliced(7, 20)},
        {"a.xml", QByteArray(xml).replace("</report>", "<picture>AAAA</picture></report>")},
        {"a.rpd", swollenPage()},
    };
    for (const auto& [name, content] : cases) {
        os::replaceFile(folder.filePath(name), content);
        try {
            readSavedDocument(folder.filePath(name));
            ADD_FAILURE() << "read: " << content.left(200).toStdString();
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("不是報表檔,或檔案已損壞")) << content.left(200).toStdString();
        }
        EXPECT_EQ(os::readFile(folder.filePath(name)), content) << "the file is left as it was";
    }
}

#ifdef __GLIBC__
/// The most heap in use, above what was in use at the start, while it is kept.
class HeapPeak {
public:
    HeapPeak() : start_(inUse()), peak_(start_) {}
    ~HeapPeak() { watch_.request_stop(); }

    // Call it once, as the thread can be joined only once. The last look at the heap catches what
    // is still held but came after the thread's last sample. The peak starts at `start_` and never
    // falls, so the difference can't wrap below zero.
    double rise() {
        watch_.request_stop();
        watch_.join();
        return static_cast<double>(std::max(peak_.load(), inUse()) - start_);
    }

private:
    static size_t inUse() { return static_cast<size_t>(test::heapInUse()); }

    const size_t start_;
    std::atomic<size_t> peak_;
    // Must stay the last member: the thread uses `start_` and `peak_` as soon as it starts, and
    // being destroyed first it is joined while they still exist.
    std::jthread watch_{[this](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            // A failed exchange puts the present peak into `was`, so the loop tries again only
            // while `now` is still higher.
            for (size_t now = inUse(), was = peak_; now > was && !peak_.compare_exchange_weak(was, now);) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }};
};
#endif

// A long report comes from its file a page at a time, and each kind of file is written as it comes: what a further
// page costs is a little bookkeeping, never the page's share of the file.
TEST(LongExports, HoldAboutAPageWhateverTheirLength) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the heap in use is counted through the GNU C library";
#else
    // Both lengths are laid out with nothing kept in memory, so they differ in their number of
    // pages and not in where the pages are.
    const auto longReport = [](int members) {
        return laidOut(chargesByMember, charges(members, 100), {}, asALongReport);
    };
    const Document few = longReport(20);
    const Document many = longReport(100);
    ASSERT_TRUE(many.pages.isSpilled());
    const int extraPages = many.pageCount() - few.pageCount();
    QTemporaryDir folder;
    const std::pair<Format, const char*> kinds[] = {
        {Format::Workbook, "a.xlsx"}, {Format::Pdf, "a.pdf"}, {Format::Rtf, "a.rtf"},    {Format::Html, "a.htm"},
        {Format::Text, "a.txt"},      {Format::Rpd, "a.rpd"}, {Format::RpdXml, "a.xml"},
    };
    for (const auto& [format, name] : kinds) {
        const auto riseOf = [&](const Document& document) {
            HeapPeak heap;
            EXPECT_TRUE(exportDocument(document, format, folder.filePath(name)));
            return heap.rise();
        };
        // The short report goes first, so what the process sets up once and keeps is not charged
        // to the long one. The difference leaves out the fixed cost of an export, and what remains
        // may be under 1000 bytes for each further page.
        const double fewRise = riseOf(few);
        EXPECT_LT((riseOf(many) - fewRise) / extraPages, 1000.0) << name;
    }
#endif
}

// A long saved report is read as it is unpacked, each page to the document's file as it comes: opening it costs
// about a page whatever its length, and each page comes back as it went in.
TEST(LongExports, ASavedReportOpensAgainPageByPageHoldingAboutAPage) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the heap in use is counted through the GNU C library";
#else
    const auto longReport = [](int pages) {
        // Built by hand, without a layout, so that the cells differ in style, value, picture and
        // unbroken text. The page number is in each text, so pages that change places are noticed.
        // The pictures are mere bytes, which must come back unchanged.
        Document document{.title = "客戶清單",
                          .paper = {595.5, 842},
                          .styles = {Style{}, Style{.font = "標楷體",
                                                    .size = 12.5,
                                                    .bold = true,
                                                    .fill = 0xffeeeeee,
                                                    .borders = {0, 0.5, 0, 1},
                                                    .align = Align::Right}},
                          .pictures = {"\x89PNG one", "\xff\xd8 two"},
                          .pages = Pages(0)};
        for (int number = 0; number < pages; ++number) {
            Page page;
            for (int line = 0; line < 10; ++line)
                page.cells.push_back(
                    {.box = {20.25 + line % 3 * 150, 40 + line * 18.5, 150.125, 18.5},
                     .style = line % 2,
                     .text = QString("C%1 許功蓋\n第 %2 頁 ").arg(line).arg(number + 1).repeated(12),
                     .unbroken = line == 3 ? QString("C%1 許功蓋 第 %2 頁").arg(line).arg(number + 1) : QString(),
                     .value = line == 1   ? Value(Decimal(number) + "0.50"_dec)
                              : line == 2 ? Value(Date(2025, 3, 5).addDays(number))
                                          : Value(),
                     .picture = line == 7 ? number % 2 : -1});
            document.pages.append(std::move(page));
        }
        return document;
    };
    const Document few = longReport(1'000);
    const Document many = longReport(3'000);
    QTemporaryDir folder;
    for (const auto& [format, name] : {std::pair{Format::Rpd, "a.rpd"}, {Format::RpdXml, "a.xml"}}) {
        // Returns nothing, as ASSERT needs, and so hands the rise out by reference. The export is
        // over before the heap is watched.
        const auto readAgain = [&](const Document& document, double& rise) {
            ASSERT_TRUE(exportDocument(document, format, folder.filePath(name)));
            HeapPeak heap;
            const Document read = readSavedDocument(folder.filePath(name));
            // Taken while `read` is alive and before the comparisons, so it counts what the open
            // document holds but not the strings made to compare it.
            rise = heap.rise();
            EXPECT_TRUE(read.pages.isSpilled()) << "so that both hold the same in memory";
            EXPECT_EQ(read.title, document.title);
            EXPECT_EQ(read.paper, document.paper);
            EXPECT_EQ(read.styles, document.styles);
            EXPECT_EQ(read.pictures, document.pictures);
            ASSERT_EQ(read.pageCount(), document.pageCount());
            for (auto page = read.pages.begin(); page != read.pages.end(); ++page)
                ASSERT_EQ(described(*page), described(*document.pages.at(page.index()))) << name << page.index();
        };
        double fewRise = 0, manyRise = 0;
        readAgain(few, fewRise);
        readAgain(many, manyRise);
        // With 2,000 pages between the two, the longer may take less than 2 MB more.
        EXPECT_LT((manyRise - fewRise) / (many.pageCount() - few.pageCount()), 1000.0) << name;
    }
#endif
}

} // namespace
} // namespace nv::report
