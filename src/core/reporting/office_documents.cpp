/*
 * Passes files to the desktop's applications through the station's documents port, after checking
 * that they exist; rows are first written out as CSV.
 */
#include "core/reporting/office_documents.h"

#include "core/output_guard.h"
#include "core/station.h"
#include "platform/os/replace_file.h"
#include "platform/text/text_table.h"

#include <QFileInfo>

namespace nv {

void openDocument(Station& station, const QString& path) {
    if (!QFileInfo(path).isFile())
        throw FileError("找不到檔案", path);
    if (!station.ports().documents.open(path))
        throw FileError("沒有可以開啟這個檔案的程式:", path);
}

void openInSpreadsheet(Station& station, const RowList& rows, FieldNames names) {
    QByteArray csv = toCsv(rows, CsvUse::Spreadsheet);
    if (names == FieldNames::LeftOut) {
        // A leading UTF-8 byte order mark, three bytes long, is kept, and only the line of names
        // after it is cut.
        const qsizetype start = csv.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        csv.remove(start, csv.indexOf('\n') + 1 - start);
    }
    const QString path = outputPath(station, station.temporaryPath() + ".csv");
    os::replaceFile(path, csv);
    openDocument(station, path);
}

} // namespace nv
