#pragma once

#include "platform/report/document.h"

#include <map>
#include <optional>

namespace nv::report {

/// A workbook of one sheet, filled in memory. Text is always written as text, so none can become a formula.
struct Sheet {
    /// Rows and columns count from 1.
    using Address = std::pair<int, int>;
    static constexpr int lastRow = 1'048'576;
    static constexpr int lastColumn = 16'384;

    struct Look {
        Style style{.size = 11, .verticalAlign = VerticalAlign::Bottom};
        bool isAligned = false; ///< Otherwise the spreadsheet aligns the value by its kind.
        bool wraps = false;
        QString numberFormat;

        friend bool operator==(const Look&, const Look&) = default;
    };

    struct Entry {
        Value value;
        Look look;
        int span = 1; ///< The columns that it is merged over.
        QByteArray picture;
        double pictureScale = 1;
    };

    std::map<Address, Entry> entries;
    std::map<int, double> columnWidths; ///< In characters.
    std::map<int, double> rowHeights;   ///< In points.
    std::vector<int> pageBreaks;        ///< Rows that begin a page.
    std::optional<QSizeF> paper;        ///< With it, the sheet is printed one page wide.
    bool showsGrid = false;
    DateFormat dateFormat = DateFormat::Roc;

    /// Makes the entry when there is none. Throws Error for a place outside the sheet.
    Entry& at(int row, int column);
    /// "AA3", in any case; nothing for other text.
    static std::optional<Address> addressOf(const QString& name);

    /// Writes an .xlsx file, wholly or not at all. Throws Error.
    void save(const QString& path) const;
};

/// Writes an .xlsx file at `path` a cell at a time, with the paper, grid and date format of `sheet`, whose entries it
/// does not read. With `rowsInOrder`, each row goes to a temporary file once a later one is begun, so the memory held
/// is that of a row, and the rows must come in order. Throws Error, telling of the file as `shownPath`.
class WorkbookFile {
public:
    WorkbookFile(const QString& path, const QString& shownPath, const Sheet& sheet, bool rowsInOrder);
    ~WorkbookFile();

    void setColumnWidth(int column, double width);
    void setRowHeight(int row, double height);
    void put(int row, int column, const Sheet::Entry& entry);
    void breakPageAt(int row);
    /// Puts the file together.
    void finish();

private:
    class Writer;
    std::unique_ptr<Writer> writer_;
};

} // namespace nv::report
