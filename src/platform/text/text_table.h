#pragma once

// Rows in text files that other programs write and read. A file that is read may be in Big5, UTF-8 or UTF-16. It is
// not trusted: what does not fit its field throws FileError, which names the line, and nothing is cut or guessed.

#include "platform/os/file_error.h"
#include "platform/store/cursor.h"

namespace nv {

enum class CsvUse {
    Data,
    Archive,     ///< Always UTF-8, so that a series of files has one encoding.
    Spreadsheet, ///< Text that a spreadsheet would take for a formula gets an apostrophe in front.
};

/// A line of field names and one for each row. Text is quoted and dates read 2005-02-22. The bytes are Big5, unless
/// it lacks one of the characters: then they are UTF-8, with the mark by which spreadsheets tell.
QByteArray toCsv(const RowList& rows, CsvUse use = CsvUse::Data);
/// Replaces the file wholly or not at all.
void writeCsv(const QString& path, const RowList& rows, CsvUse use = CsvUse::Data);

enum class TextLayout {
    Csv,        ///< The first line holds headings and is passed over, as are empty lines and cells beyond the fields.
    FixedWidth, ///< Each field takes its width in Big5 bytes; a date takes 8 and a truth value 1. A line may end early.
};

/// Reads a file's rows one at a time, holding only a piece of the file, so that a file of any size is read in little
/// memory. Its encoding is found from the whole file, which is read through once for it.
class TextRows {
public:
    TextRows(const QString& path, TextLayout layout, std::vector<Field> fields);
    ~TextRows();

    const std::shared_ptr<const Columns>& columns() const;
    /// Nothing at the end. Throws FileError, which names the line.
    std::optional<Row> next();

private:
    struct Reading;
    std::unique_ptr<Reading> reading_;
};

/// All the rows of a file at once.
Cursor readCsv(const QString& path, std::vector<Field> fields);
Cursor readFixedWidth(const QString& path, std::vector<Field> fields);

/// What `text` means in `field`. A date is 20050222, 2005/2/22 or 2/22/2005, or has the ROC year: 94.2.22.
/// Throws ValueError for text that is too long, or is not the number, date or truth value that it should be.
Value parseCell(const Field& field, const QString& text);

} // namespace nv
