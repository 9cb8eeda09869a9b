/*
 * Gives site programs their commands for printing, previewing, converting and opening documents.
 * Handlers take their rows from the work area selected when the command runs, not from an
 * argument. `xReport2` passes straight to the report runner, while the older `xReport` chooses its
 * output here and can ask for a page range first. The page numbers travel between the program and
 * these handlers as script variables.
 */
#include "core/output_guard.h"
#include "core/reporting/list_export.h"
#include "core/reporting/office_documents.h"
#include "core/reporting/printer.h"
#include "core/reporting/report_runner.h"
#include "core/scripting/program_run.h"
#include "platform/os/paths.h"
#include "platform/report/exports/exports.h"

namespace nv {
namespace {

// The numbers come from a program's argument or from the settings by a plain cast, so others can
// occur; a 2 matches no case in `writeFile` and writes nothing.
enum class FileOutput { BySettings = 0, SpreadsheetList = 1, Text = 3 };

// Stands in for the page total in the dialog while `nTotpage` is not above 0.
constexpr int pagesWhenUnknown = 100;

/// Asks for a page range, and leaves it in `lnbegpageno` and `lnendpageno` too. Nothing when it is cancelled.
std::optional<report::PageRange> getpageno(ProgramRun& run) {
    Station& station = run.station();
    const int total = run.host().variable("nTotpage").value_or(Value()).integer();
    auto range = printerOf(station).askPages(station, total > 0 ? total : pagesWhenUnknown);
    if (!range)
        return std::nullopt;
    // A range typed as 9 to 4 becomes 4 to 9, and the message shows the new order.
    if (range->last < range->first) {
        std::swap(range->first, range->last);
        station.msgbox(station
                           .text("S頁數起迄輸入錯誤,電腦自動調整為從%1 至 %2",
                                 "Spage number input error,computer automatically replace from%1 to %2")
                           .arg(range->first, 5)
                           .arg(range->last, 5));
    }
    // Set after the swap, so that the program reads the order that is printed. A cancelled dialog
    // leaves both variables as they were.
    run.host().setVariable("lnbegpageno", range->first);
    run.host().setVariable("lnendpageno", range->last);
    return range;
}

std::optional<report::Document> layOutSelected(ProgramRun& run, const QString& layout) {
    return layOut(run, layout, run.areas().requireSelected().cursor());
}

// The path is told before the layout starts. A cancelled layout writes no file and shows no second
// message.
void writeTextFile(ProgramRun& run, const QString& layout) {
    Station& station = run.station();
    const QString path = outputPath(station, station.temporaryPath() + ".txt");
    const QString shown = os::shownPath(path);
    station.msgbox(station.text("C檔案名稱:", "CFilename:") + shown);
    if (const auto document = layOutSelected(run, layout)) {
        report::exportDocument(*document, report::Format::Text, path);
        station.msgbox(
            station.text("S檔案名稱:" + shown + "  轉檔完成", "SFilename:" + shown + "  Conversion to complete"));
    }
}

// An argument of 0 defers to the setting: a setting of 1 gives the list, and a setting that is
// itself 0 ends as text.
void writeFile(ProgramRun& run, ListExport& list, const QString& layout, FileOutput output) {
    if (output == FileOutput::BySettings)
        output = static_cast<FileOutput>(run.station().settings().number(setting::reportFileOutput));
    if (output == FileOutput::SpreadsheetList)
        list.eprint();
    else if (output == FileOutput::Text || output == FileOutput::BySettings)
        writeTextFile(run, layout);
}

/// The older runner, whose third mode writes a file.
void xReport(ProgramRun& run, ListExport& list, PrintMode mode, const QString& layout, FileOutput output) {
    Station& station = run.station();
    if (mode == PrintMode::Convert)
        writeFile(run, list, layout, output);
    // `Convert` has done its work above and leaves here, as does a number that is no mode of this
    // runner.
    if (mode != PrintMode::Printer && mode != PrintMode::Preview)
        return;
    const bool asks = mode == PrintMode::Printer && station.settings().isOn(setting::askPageRange);
    // The range is empty only when the user cancelled the question, and then the rows are not laid
    // out at all. Without the question a default range stands.
    const auto range = asks ? getpageno(run) : report::PageRange();
    const auto document = range ? layOutSelected(run, layout) : std::nullopt;
    if (document && mode == PrintMode::Printer)
        printerOf(station).print(station, layout, *document, *range);
    else if (document)
        printerOf(station).preview(station, layout, *document);
}

} // namespace

// The handlers refer to `run` itself, so it must outlive the commands defined on it.
void defineReportProcedures(ProgramRun& run) {
    Station& station = run.station();
    for (const char* name : {"nTotpage", "lnbegpageno", "lnendpageno"}) {
        // Reader and writer share one value, which lives on with them after this function returns.
        // Each name gets its own, starting at 0.
        const auto held = std::make_shared<Value>(0);
        run.host().defineVariable(
            name, [held] { return *held; }, [held](const Value& value) { *held = value; });
    }
    const std::shared_ptr<ListExport> list = ListExport::defineIn(run);

    run.defineCommand("xReport2", [&](Given given) {
        run.requireNoLock("xReport2");
        // Arguments are mode, layout, first page, last page and export program: `1, "x", 2, 5`
        // prints pages 2 to 5 of layout x.
        xReport2(run, {static_cast<PrintMode>(given.integer(0)), given.integer(2), given.integer(3), given.text(4)},
                 given.text(1), run.areas().requireSelected().cursor());
    });
    // `list` is captured by value, which keeps the exporter alive as long as the command.
    run.defineCommand("xReport", [&run, list](Given given) {
        run.requireNoLock("xReport");
        xReport(run, *list, static_cast<PrintMode>(given.integer(0)), given.text(1),
                static_cast<FileOutput>(given.integer(2)));
    });
    run.defineCommand("getpageno", [&](Given) {
        run.requireNoLock("getpageno");
        getpageno(run);
    });
    // The layout is argument 1 and the file argument 2. A cancelled layout writes nothing; a
    // cancelled conversion throws from `writePdf`.
    run.defineCommand("rpt2pdf", [&](Given given) {
        if (const auto document = layOutSelected(run, given.text(1)))
            writePdf(station, *document, outputPath(station, given.text(2)));
    });
    for (const char* name : {"excelopen", "wordopen"})
        run.defineCommand(name, [&](Given given) { openDocument(station, station.path(given.text(0))); });
}

} // namespace nv
