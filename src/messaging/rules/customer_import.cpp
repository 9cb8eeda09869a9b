/*
 * Brings customer records from a text file or a workbook into `ctm`. Both kinds of file are
 * reduced to one source that yields a row at a time: a workbook is first parsed whole into a
 * cursor, while text lines are read on demand. A filter over that source drops and counts rows
 * without a code and fits the others to the real column widths. The merge pulls rows through this
 * chain inside its transaction, so a reading error halfway leaves before the commit.
 */
#include "messaging/rules/customer_import.h"

#include "platform/os/file_error.h"
#include "platform/os/paths.h"
#include "platform/store/store.h"
#include "platform/text/text_table.h"
#include "platform/values/big5.h"

#include <QFileInfo>
#include <freexl.h>

namespace nv {
namespace {

/// Text of any length, so that what is too long for its column can be cut rather than refused. The customer code
/// keeps its width: cut, two codes could become one customer.
std::vector<Field> unboundedText(std::vector<Field> columns) {
    // Width 0 lifts the limit; `importCustomers` brings the text back to its column's width
    // afterwards.
    for (Field& field : columns)
        if (field.isText() && field.name != "ctmno")
            field.width = 0;
    return columns;
}

/// What a sheet's cell says, as text that parseCell reads.
QString cellText(const FreeXL_CellValue& cell, const Field& field) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // A number takes its field's decimals, so 12.5 with two decimals gives "12.50". For other
        // fields 15 significant digits keep a code such as 1234567 from turning into exponent
        // form.
        return field.isNumber() ? QString::number(cell.value.double_value, 'f', field.decimals)
                                : QString::number(cell.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        // Only the date part is kept, with slashes: "2024-03-05 10:20:00" becomes "2024/03/05".
        return QString::fromUtf8(cell.value.text_value).left(10).replace('-', '/');
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return {};
    }
}

/// Closes the workbook however its reading ends.
struct Workbook {
    const void* handle = nullptr;
    ~Workbook() {
        if (handle)
            freexl_close(handle);
    }
};

Cursor readWorkbook(const QString& path, const std::vector<Field>& columns) {
    Workbook book;
    if (freexl_open(os::pathForCLibrary(path).constData(), &book.handle) != FREEXL_OK)
        throw FileError("無法讀取試算表檔案", path);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(book.handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(book.handle, &rowCount, &columnCount) != FREEXL_OK)
        throw FileError("無法讀取試算表檔案", path);
    const std::vector<Field> read = unboundedText(columns);
    Cursor rows(read);
    // The first row holds headings, as the first line of a CSV file does.
    for (unsigned int sheetRow = 1; sheetRow < rowCount; ++sheetRow) {
        QStringList cells;
        for (unsigned short column = 0; column < read.size(); ++column) {
            FreeXL_CellValue cell{};
            if (column < columnCount && freexl_get_cell_value(book.handle, sheetRow, column, &cell) != FREEXL_OK)
                throw FileError("無法讀取試算表檔案", path);
            // A sheet narrower than the mapping gives empty text for the columns it lacks.
            cells << (column < columnCount ? cellText(cell, read[column]) : QString());
        }
        // Wholly empty rows are passed over here, so they are not in the count of blank codes that
        // the import returns.
        if (std::ranges::all_of(cells, [](const QString& cell) { return cell.trimmed().isEmpty(); }))
            continue;
        Row& row = rows.append();
        try {
            for (int column = 0; column < cells.size(); ++column)
                row.setAt(column, parseCell(read[column], cells[column]));
        } catch (const ValueError& error) {
            // `sheetRow` counts from 0, so the first row under the headings, 1, is reported as row
            // 2.
            throw FileError("檔案內容有誤", path, QString("第 %1 列,").arg(sheetRow + 1) + error.message());
        }
    }
    return rows;
}

} // namespace

std::optional<Field> mappableField(const Catalogue& catalogue, const QString& name) {
    const Columns& fields = *catalogue.table("ctm").columns;
    const int index = fields.indexOf(name.trimmed().toLower());
    if (index < 0)
        return std::nullopt;
    // A copy, so that turning a memo into text leaves the catalogue's own field as it is.
    Field field = fields.at(index);
    if (field.type == FieldType::Memo) {
        field.type = FieldType::Character;
        field.width = importedMemoWidth;
    }
    return field;
}

bool hasExtensionOf(const QString& path, ImportKind kind) {
    static const char* extensions[] = {".TXT", ".CSV", ".XLS"};
    // The kinds count from 1 and the array from 0: Csv, 2, finds ".CSV" at index 1. The order of
    // both must agree.
    return path.toUpper().contains(extensions[static_cast<int>(kind) - 1]);
}

int importCustomers(Store& store, const QString& path, ImportKind kind, const std::vector<Field>& columns,
                    OnExisting onExisting) {
    const auto fields = std::make_shared<const Columns>(columns);
    RowSource read;
    std::optional<TextRows> lines;
    Cursor sheet;
    if (kind == ImportKind::Workbook) {
        // The library holds a workbook whole, which its size bounds.
        if (QFileInfo(path).size() > largestWorkbook)
            throw FileError("匯入檔案太大", path,
                            QString("不可超過 %1 MB,請分成幾個檔案匯入").arg(largestWorkbook / (1024 * 1024)));
        sheet = readWorkbook(path, columns);
        read = [&, position = 0]() mutable {
            return position < sheet.count() ? std::optional(sheet.at(position++)) : std::nullopt;
        };
    } else {
        const bool csv = kind == ImportKind::Csv;
        // Fixed-width lines keep the given widths, which tell where each field lies; only CSV
        // fields may run longer.
        lines.emplace(path, csv ? TextLayout::Csv : TextLayout::FixedWidth, csv ? unboundedText(columns) : columns);
        read = [&] { return lines->next(); };
    }
    int blank = 0;
    // Rows are stored as they are read, so that a file of any size is imported in little memory.
    const RowSource next = [&]() -> std::optional<Row> {
        while (std::optional<Row> row = read()) {
            if (row->text("ctmno").trimmed().isEmpty()) {
                ++blank;
                continue;
            }
            // The row read may have unbounded columns; assigning it to one with the mapped columns
            // cuts its text to size.
            Row fitted(fields);
            fitted.assign(*row);
            return fitted;
        }
        return std::nullopt;
    };
    // `blank` grows while the merge pulls rows, so it is complete only once this call has
    // returned.
    merge(store, {"ctm", {"ctmno"}}, next, {.onExisting = onExisting, .seesItsOwnRows = true});
    return blank;
}

} // namespace nv
