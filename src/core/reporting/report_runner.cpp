/*
 * Turns a report's rows into pages or hands them to an export program. Both forms of `xReport2`
 * meet in the one that takes a `ProgramRun`, whose variables and settings become the surroundings
 * in which the layout is composed. The document that results goes to the station's printer port,
 * and its page count goes back to the caller. Separately, `fieldsNamedBy` scans the texts of
 * layouts and programs to tell which columns a report needs before its rows are read.
 */
#include "core/reporting/report_runner.h"

#include "core/reporting/office_documents.h"
#include "core/reporting/printer.h"
#include "core/reporting/progress.h"
#include "core/scripting/program_run.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "platform/report/composer.h"
#include "platform/report/exports/exports.h"
#include "platform/report/layout_files.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>

namespace nv {
namespace {

const QString exportTemplate = "stdrptexport";

/// A caller's own `nTotpage` stands, unless it or the settings ask for the pages to be counted.
std::optional<Value> fixedPageCount(ProgramRun& program, const std::map<QString, Value>& variables) {
    // Looked up in lower case, so the caller must have lowered the keys already. An entry here
    // wins over the program's own variable.
    const auto own = variables.find("ntotpage");
    const auto given = own != variables.end() ? std::optional(own->second) : program.host().variable("nTotpage");
    const int method = program.station().settings().number(setting::pageCountMethod);
    // A value of 0, -1 or -2 asks for counting, while 12 or -3 stands as given. Setting 1 or 2
    // forces counting whatever the value.
    const bool counts = method == 1 || method == 2 || !given || given->kind() != Value::Kind::Number ||
                        (given->integer() <= 0 && given->integer() >= -2);
    return counts ? std::nullopt : given;
}

report::Surroundings surroundingsOf(ProgramRun& program) {
    Station& station = program.station();
    const Settings& settings = station.settings();
    report::Surroundings surroundings{.scripts = program.host(),
                                      .dateFormat = station.dateFormat(),
                                      .moneyDecimals = settings.number(setting::amountDecimals),
                                      .priceDecimals = settings.number(setting::priceDecimals),
                                      .quantityDecimals = settings.number(setting::quantityDecimals),
                                      .totalDecimals = settings.number(setting::totalDecimals),
                                      .today = station.today()};
    // Keys are lowered so that a layout finds a variable whatever its case. Of two names that
    // differ only in case, the one visited last stays.
    for (const auto& [name, value] : program.scope().variables)
        surroundings.variables[name.toLower()] = value;
    // Needs the lowered variables from the loop above. Where pages are to be counted the entry is
    // removed, so that a 0 or -1 is not taken for the total.
    if (const auto count = fixedPageCount(program, surroundings.variables))
        surroundings.variables["ntotpage"] = *count;
    else
        surroundings.variables.erase("ntotpage");
    // A picture not found as written is looked for under `jpg/`: `logo.png` becomes
    // `jpg/logo.png`. The function keeps a reference to the station, which must outlive the
    // surroundings.
    surroundings.picturePath = [&station](const QString& written) {
        return os::existingPath(written, station.folder()).value_or(station.path("jpg/" + written));
    };
    return surroundings;
}

/// The site's own template with all its files, or else the shipped one.
void copyExportTemplate(Station& station, const QString& name) {
    const QStringList pattern{exportTemplate + ".*"};
    QFileInfoList files = QDir(station.path("prg")).entryInfoList(pattern, QDir::Files);
    if (!findProgram(station, exportTemplate))
        files += QDir(":/programs").entryInfoList(pattern, QDir::Files);
    // The complete suffix is kept, so `stdrptexport.js` becomes `name.js` and a longer ending such
    // as `.a.js` survives whole. Shipped files come last in the list and replace a site file with
    // the same ending.
    for (const QFileInfo& file : files)
        os::replaceFile(station.path("prg/" + name + '.' + file.completeSuffix()), os::readFile(file.filePath()));
}

// Asks up to two questions: export the raw rows, or else create the program from the template.
// Creating it does not run it, and two refusals do nothing.
void offerOtherExports(Station& station, const QString& name, const RowList& rows) {
    const QString file = name + ".js";
    if (station.confirms(
            station.text("Y匯出格式檔未製作,檔名:" + file + "  !以原始資料匯出EXCEL",
                         "YExport format file is not produced,filename:" + file + "  !Export raw excel data"))) {
        openInSpreadsheet(station, rows);
    } else if (station.confirms(
                   station.text("Y自動產生匯出格式檔:", "YAutomatically generate the export format file:") + file)) {
        copyExportTemplate(station, name);
        const QString copies = "prg\\" + name + ".*";
        station.msgbox(station.text("S自生匯出格式檔:" + copies + " 已完成,修改格式請至調整功能修改",
                                    "SAutomatically generate the export format file:" + copies +
                                        " Completed, modify the format to adjust the function to modify"));
    }
}

void runExport(ProgramRun& program, const QString& name, const RowList& rows) {
    Station& station = program.station();
    // Checked first because the name becomes part of the paths that `copyExportTemplate` writes.
    if (!os::isPlainFileName(name))
        throw Error("匯出程式名稱不正確:" + name);
    // The program gets its rows through the scope's open cursors; `rows` itself serves only the
    // raw export.
    if (const auto path = findProgram(station, name))
        program.host().run(readProgram(*path), QDir(station.folder()).relativeFilePath(*path), program.scope());
    else
        offerOtherExports(station, name, rows);
}

std::optional<report::Document> layOutWithNotice(ProgramRun& program, const QString& layout, const RowList& rows) {
    Station& station = program.station();
    station.msgbox(station.text("C報表資料整理中,請稍後!....", "CReport data compilation, please wait!...."));
    // Runs on every way out, so the notice also goes when the user cancels or the layout throws.
    const auto takeNoticeAway = qScopeGuard([&] { station.msgbox("C"); });
    return layOut(program, layout, rows);
}

} // namespace

// A station may have no printer port; throwing here spares the callers a null check.
Printer& printerOf(const Station& station) {
    if (!station.ports().printer)
        throw Error("這裡無法列印或預覽");
    return *station.ports().printer;
}

int xReport2(Station& station, const PrintRun& run, const Report& report) {
    // Pages need no cursor in the program's scope, so streamed rows can go through without being
    // gathered whole.
    if (run.mode != PrintMode::Export) {
        ProgramRun program(station, {.variables = report.variables});
        return xReport2(program, run, report.layout, report.printed());
    }
    // Declared before `program`, which holds a pointer to it and so must be destroyed first.
    Cursor rows = report.streamed ? report.streamed->whole() : report.rows;
    rows.setAlias(rows.alias().isEmpty() ? "report" : rows.alias());
    rows.goTop();
    ProgramRun program(station, {.variables = report.variables, .cursors = {&rows}});
    // A caller's own `lcPtype` is kept; the layout's name fills in only when there is none.
    program.scope().variables.try_emplace("lcPtype", report.layout);
    xReport2(program, run, report.layout, rows);
    program.areas().closeTables();
    return 0;
}

int xReport2(ProgramRun& program, const PrintRun& run, const QString& layout, const RowList& rows) {
    if (run.mode == PrintMode::Export)
        runExport(program, run.exportProgram.trimmed(), rows);
    // An export ends here with 0, and so does a number outside the modes, such as a 4 cast from a
    // script's argument.
    if (run.mode != PrintMode::Printer && run.mode != PrintMode::Preview && run.mode != PrintMode::Convert)
        return 0;

    Station& station = program.station();
    const auto document = layOutWithNotice(program, layout, rows);
    if (!document)
        return 0;
    // The empty map leaves only the program's own `nTotpage` to look at. If it was 0 and the
    // document has 7 pages, it reads 7 from here on; a fixed count is not overwritten.
    if (!fixedPageCount(program, {}))
        program.host().setVariable("nTotpage", document->pageCount());
    if (run.mode == PrintMode::Printer)
        printerOf(station).print(station, layout, *document, {run.firstPage, run.lastPage});
    else if (run.mode == PrintMode::Preview)
        printerOf(station).preview(station, layout, *document);
    else
        printerOf(station).convert(station, layout, *document);
    // Counts the whole document: printing pages 2 to 3 of 7 still gives 7.
    return document->pageCount();
}

QString layoutText(Station& station, const QString& name) {
    return report::findLayout(name, station.path("rpt")).text;
}

namespace {

/// The text of the layout and of every template that it uses, and those use, each once. A template that is missing
/// adds nothing: the layout's run names it.
QString textWithTemplates(Station& station, const QString& layout) {
    // Matches a line such as `  use heading`, and captures `heading`.
    static const QRegularExpression use(R"(^[ \t]*use[ \t]+(\S+))", QRegularExpression::MultilineOption);
    QString text;
    QStringList pending{layout};
    QSet<QString> read;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        // Names are compared in lower case. This also ends the loop when two templates use each
        // other.
        if (read.contains(name.toLower()))
            continue;
        read.insert(name.toLower());
        QString own;
        try {
            own = layoutText(station, name);
        } catch (const Error&) {
            // Only the layout asked for must exist; its error goes on to the caller.
            if (name == layout)
                throw;
            continue;
        }
        for (const QRegularExpressionMatch& used : use.globalMatch(own))
            pending << used.captured(1);
        // The line break keeps the last word of one text from joining the first of the next.
        text += own + '\n';
    }
    return text;
}

} // namespace

QStringList fieldsNamedBy(Station& station, const QString& layout, const QString& exportProgram,
                          const Columns& columns) {
    QStringList names;
    for (const Field& field : columns)
        names << field.name;
    return fieldsNamedBy(station, layout, exportProgram, names);
}

QStringList fieldsNamedBy(Station& station, const QString& layout, const QString& exportProgram,
                          const QStringList& names) {
    QString text = textWithTemplates(station, layout);
    // A name that is not a plain file name, or that has no program, adds no words.
    if (const auto path = os::isPlainFileName(exportProgram) ? findProgram(station, exportProgram) : std::nullopt)
        text += '\n' + readProgram(*path);
    static const QRegularExpression word("[A-Za-z_][A-Za-z0-9_]*");
    QSet<QString> words;
    // Whole words count, in any case: `CU_NO` in the text names the field `cu_no`, but `cu_no2`
    // does not.
    for (const QRegularExpressionMatch& found : word.globalMatch(text))
        words.insert(found.captured().toLower());
    QStringList named;
    for (const QString& name : names)
        if (words.contains(name.toLower()))
            named << name;
    return named;
}

// Works on its own copy. The test looks at the growing list, so a field given twice in `needed`,
// or in another case, is added once.
QStringList withFields(QStringList fields, const QStringList& needed) {
    if (!fields.contains("*"))
        for (const QString& field : needed)
            if (!fields.contains(field, Qt::CaseInsensitive))
                fields << field;
    return fields;
}

QString siteLayoutPath(Station& station, const QString& name) {
    return report::sitePathOf(name, station.path("rpt"));
}

std::optional<report::Document> layOut(Station& station, const Report& report, const std::optional<QString>& text) {
    // This program sees the report's variables but no open cursor; the rows go directly to the
    // composer.
    ProgramRun program(station, {.variables = report.variables});
    return layOut(program, report.layout, report.printed(), text);
}

std::optional<report::Document> layOut(ProgramRun& program, const QString& layout, const RowList& rows,
                                       const std::optional<QString>& text) {
    Station& station = program.station();
    const auto find = [&](const QString& name) { return report::findLayout(name, station.path("rpt")); };
    // Given text carries the name of the site's file, though that file is not read. Templates it
    // uses are still found on disk through `find`.
    const report::LayoutSource source =
        text ? report::LayoutSource{QFileInfo(siteLayoutPath(station, layout)).fileName(), *text} : find(layout);
    const Progress progress(station, station.text("報表資料整理中", "Report data compilation"));
    report::Surroundings surroundings = surroundingsOf(program);
    // `Progress` cannot be copied, hence the reference; it lives until the composer has returned.
    surroundings.progress = std::cref(progress);
    return report::compose(report::parseLayout(source, find), rows, surroundings);
}

void writePdf(Station& station, const report::Document& document, const QString& path) {
    const Progress progress(station, station.text("報表轉檔中", "Converting"));
    // False means that the user cancelled through `progress`, which is told to the caller as a
    // refusal and not as a file error.
    if (!report::exportDocument(document, report::Format::Pdf, path, std::cref(progress)))
        throw Refusal(station.text("S轉檔已取消", "SThe conversion was cancelled"));
}

} // namespace nv
