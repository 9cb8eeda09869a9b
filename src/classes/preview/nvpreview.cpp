/*
 * Adds file conversion, mailing and the opening of saved reports to the preview window. Each
 * conversion button stands for a row of one table: `convert` asks for the name and range in the
 * options window, then hands over to `writeFile` or `writePictures`. Both work on the report from
 * `ownReport`, the one the window was given, while `openSaved` changes only what the view shows.
 */
#include "classes/preview/nvpreview.h"

#include "classes/preview/frmoptions.h"
#include "classes/preview/page_view.h"
#include "core/mail/nvmail.h"
#include "core/output_guard.h"
#include "core/reporting/progress.h"
#include "platform/os/paths.h"
#include "platform/report/exports/exports.h"
#include "platform/report/exports/saved_document.h"

namespace nv {

using report::Format;

// `code` has to be one that the options window knows, since it picks the format name and the
// extension shown there.
struct nvpreview::Conversion {
    const char* button;
    const char* icon;
    const char* tip;
    const char* code;
    std::optional<Format> format; ///< None for the page pictures.
    QString hint;
    QString englishHint;
};

namespace {

const QString mayDiffer =
    "轉檔會因資料或系統電腦環境不同如記憶體大小或報表排版方式,產生一些不正確性,可以減少頁數或資料量減少發生,或以資料匯出方式進行";
const QString mayDifferInEnglish =
    " Conversion information or system computer environment, such as the size of the memory or statements "
    "typesetting, some inaccuracies, you can reduce the number of pages or the amount of data to reduce the "
    "occurrence or export data";

const nvpreview::Conversion conversions[] = {
    {"Command5", "file_sheet", "轉EXCEL", "XLS", Format::Workbook, "Excel" + mayDiffer, "Excel" + mayDifferInEnglish},
    {"Command2", "file_word", "轉WORD", "DOC", Format::Rtf, "WORD" + mayDiffer, "WORD" + mayDifferInEnglish},
    {"Command3", "file_pdf", "轉PDF", "PDF", Format::Pdf, "PDF檔保留報表原貌,適合寄送、保存及列印",
     "A PDF file keeps the report as it is printed, to send, store or print"},
    {"Command4", "file_html", "轉HTML", "HTML", Format::Html, "HTML" + mayDiffer, "HTML" + mayDifferInEnglish},
    {"Command6", "file_picture", "轉JPG", "JPG", std::nullopt, "JPG轉檔將報表的每一頁各存成一張圖片,不受頁次範圍限制",
     "Every page of the report is saved as a JPG picture, whatever the page range"},
    {"txtbtn", "file_text", "轉文字檔TXT", "TXT", Format::Text,
     "轉文字檔之表頭為欄位排列順序說明,與內容資料非對位,資料內容為對齊",
     "Turn text file header description field order, and content information of non-aligned bit, data content"},
    {"Rpdbtn", "file_report", "轉RPD行動報表檔", "RPD", Format::Rpd,
     "RPD為行動報表檔,可使用翠嶺報表預覽工具打開或列印,大幅提高報表可攜及保密性",
     "RPD Action report file to open or print the report preview tool , a substantial increase in the statements of "
     "portability and confidentiality"},
};

} // namespace

nvpreview::nvpreview(const Opening& opening)
    : Preview(opening, opening.desk.station().text("報表預覽器 V1.0", "Report Preview V1.0"), "tbrpreviewer") {
    commands().widget()->setAccessibleName("Report Tool v1.0");
    addPrint();
    addCommand("Command1", "folder", "開啟報表檔", [this] { openSaved(); });
    // Each action keeps a reference to its row, which lasts as long as the program does. The
    // buttons stand in the order of the rows.
    for (const Conversion& conversion : conversions)
        addCommand(conversion.button, conversion.icon, conversion.tip, [this, &conversion] { convert(conversion); });
    commands().addDivider();
    addCommand("nvmailbtn", "mail", "E-MAIL電子郵件", [this] { nvmail(station(), {}); });
    addQuit();
}

void nvpreview::convert(const Conversion& conversion) {
    tell({});
    // The file name keeps its default, so the window suggests "output" with the extension of the
    // format.
    cusoptions options{.cTarget = conversion.code};
    // The window writes its answers into `options` through this pointer, and they are read as soon
    // as `run` returns.
    run("frmoptions", {.arguments = {station().text(conversion.hint, conversion.englishHint)}, .details = &options});
    if (options.coutputfile.isEmpty())
        return;
    if (conversion.format)
        writeFile(conversion, options);
    else
        writePictures(options);
}

// Writes the chosen pages into one file. A range that leaves no pages is refused before the path
// is worked out or any progress is shown.
void nvpreview::writeFile(const Conversion& conversion, const cusoptions& options) {
    const bool isPart = !options.cPagescope.trimmed().isEmpty();
    if (isPart && conversion.format != Format::Html)
        msgbox('D' + options.cPagescope);
    const report::Document pages = ownReport().part(isPart ? pagesOfScope(options.cPagescope) : report::PageRange());
    if (pages.pages.empty())
        throw Refusal(QString("W報表只有 %1 頁").arg(ownReport().pageCount()));

    const QString path = outputPath(station(), options.coutputfile);
    // The RPD button can write XML too: a name such as "a.xml", in any letter case, selects that
    // form.
    const bool isXml = conversion.format == Format::Rpd && path.endsWith(".xml", Qt::CaseInsensitive);
    const Progress progress(station(), station().text("報表轉檔中", "Converting"));
    // When this returns false, the status line stays empty, as `convert` left it.
    if (report::exportDocument(pages, isXml ? Format::RpdXml : *conversion.format, path, std::cref(progress)))
        tell(station().text("轉檔完成:", "Converted: ") + os::shownPath(path));
}

void nvpreview::writePictures(const cusoptions& options) {
    // A typed ".JPG" is taken off, so "output.JPG" becomes "output". The path is then worked out
    // for "output1.JPG", and cutting off the five characters of "1.JPG" leaves the start of the
    // pictures' names.
    const QString mainName = QString(options.coutputfile).remove(".JPG");
    // The main name may be a folder's name too, so it is looked up as the file that it begins.
    const QString firstPicture = "1.JPG";
    // Every picture lies beside the first and ends in ".JPG", as none of the office's own files does.
    const QString start = outputPath(station(), mainName + firstPicture).chopped(firstPicture.size());
    // The progress belongs to the `if` statement, so it is gone before the message box opens.
    if (const Progress progress(station(), station().text("報表轉檔中", "Converting"));
        !report::exportPictures(ownReport(), start, std::cref(progress)))
        return;
    // The name is joined on after `arg`, so a "%1" within it stays as typed.
    msgbox(QString("S轉檔完成,共轉%1張,主檔名為:").arg(ownReport().pageCount(), 5) + mainName + "1.JPG....");
}

void nvpreview::openSaved() {
    const auto path = station().ports().dialogs.chooseFileToOpen({.title = "Select a report to open",
                                                                  .filter = "RPD File (*.rpd);;XML File (*.xml)",
                                                                  .start = station().folder(),
                                                                  .acceptCaption = "Open",
                                                                  .fileNameCaption = "Report:"});
    if (!path)
        return;
    // The file is read before the view is touched: if reading throws, the report shown before
    // stays in view.
    view().setDocument(report::readSavedDocument(*path));
    // `setDocument` keeps the old scroll position, so a newly opened report has to be turned to
    // its start.
    view().goToPage(1);
    tell("Report: " + os::shownPath(*path));
}

} // namespace nv
