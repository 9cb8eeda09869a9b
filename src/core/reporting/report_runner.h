#pragma once

// Sends rows through a layout to the printer, a preview or an export program.
// The layout language is told in docs/customising.md.

#include "platform/report/document.h"
#include "platform/store/chunked_rows.h"

#include <map>
#include <memory>

namespace nv {

class ProgramRun;
class Station;

/// Site programs see these numbers.
enum class PrintMode { Printer = 1, Preview = 2, Convert = 3, Export = 6 };

/// What a button of the print bar asks for.
struct PrintRun {
    PrintMode mode;
    int firstPage = 0; ///< A 0 here or in lastPage prints every page.
    int lastPage = 0;
    QString exportProgram; ///< "ex_" and the name of the form.
};

struct Report {
    QString layout; ///< "rpcashfmt" stands for rpt/rpcashfmt.layout, or else for the shipped layout of that name.
    Cursor rows;
    std::map<QString, Value> variables; ///< Layouts and export programs find these whatever their case.
    /// Rows too many to hold, which the store hands over as the report goes through them: when given, they are
    /// printed in place of `rows`, and an export program, which may walk and change its rows at will, gets them whole.
    std::shared_ptr<const RowList> streamed;

    const RowList& printed() const {
        if (streamed)
            return *streamed;
        return rows;
    }
};

/// The report runner. Gives the page count; 0 after an export or when the user cancelled a long run.
/// A layout that is missing or broken throws Error, which names its file and line, and nothing is printed.
int xReport2(Station& station, const PrintRun& run, const Report& report);

/// The same within a site program, whose variables and open cursors the layout or export program sees.
int xReport2(ProgramRun& program, const PrintRun& run, const QString& layout, const RowList& rows);

/// The text of the layout `name`: the site's own, or else the shipped one. Throws Error when there is neither.
QString layoutText(Station& station, const QString& name);
/// The fields of `columns` that the layout `layout`, the templates that it uses or the site's export program
/// `exportProgram` name, in the order of `columns`: what a report must read of each row to print or export it. A
/// word that merely looks like a field counts too, which costs a column and loses nothing.
QStringList fieldsNamedBy(Station& station, const QString& layout, const QString& exportProgram,
                          const Columns& columns);
/// The same of `names`, the fields of a row that is more than one table's.
QStringList fieldsNamedBy(Station& station, const QString& layout, const QString& exportProgram,
                          const QStringList& names);
/// `fields` and then those of `needed` that it lacks, which a rule reads of each row itself; "*" stays every field.
QStringList withFields(QStringList fields, const QStringList& needed);
/// Where the site's own copy of the layout `name` is, or would be.
QString siteLayoutPath(Station& station, const QString& name);

/// Lays the report out into pages, showing progress when that takes long; nothing when the user cancels.
/// `text`, when given, takes the place of the layout's file. A fault in the layout throws report::LayoutError.
std::optional<report::Document> layOut(Station& station, const Report& report,
                                       const std::optional<QString>& text = std::nullopt);
std::optional<report::Document> layOut(ProgramRun& program, const QString& layout, const RowList& rows,
                                       const std::optional<QString>& text = std::nullopt);
/// Throws Error when the file cannot be written, and leaves an older file of that name as it was.
void writePdf(Station& station, const report::Document& document, const QString& path);

} // namespace nv
