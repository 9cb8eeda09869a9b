#pragma once

#include "messaging/rules/customer_merge.h"

namespace nv {

class Catalogue;

/// The kinds of file from which customers are imported.
enum class ImportKind { FixedWidth = 1, Csv = 2, Workbook = 3 };

/// The width at which a memo is imported, as text.
inline constexpr int importedMemoWidth = 254;

/// A field of `ctm` as the mapping takes it, found whatever the case of `name`; a memo becomes text of 254.
/// Nothing when `ctm` has no such field.
std::optional<Field> mappableField(const Catalogue& catalogue, const QString& name);

/// The largest workbook that is imported, in bytes: it is read whole. Text files are read a piece at a time.
inline constexpr qint64 largestWorkbook = 16 * 1024 * 1024;

/// Whether the path names a file of the kind: it holds ".TXT", ".CSV" or ".XLS", whatever the case.
bool hasExtensionOf(const QString& path, ImportKind kind);

/// Imports the file's records into `ctm` by their first column `ctmno`, wholly or not at all, storing each as it is
/// read: a fixed-width line, a CSV line after the headings, or a sheet row after the headings of the first sheet.
/// Ignore leaves out a code that exists; Update writes the row's fields into it. A code seen earlier in the same file
/// counts as existing. Text longer than its column is cut at a character, but a code too long for `ctmno` is refused.
/// Rows with a blank code are left out: their number is returned. Throws FileError for a workbook larger than
/// `largestWorkbook`, and, naming the line, for a file that is missing or damaged or a number or date that is none.
int importCustomers(Store& store, const QString& path, ImportKind kind, const std::vector<Field>& columns,
                    OnExisting onExisting);

} // namespace nv
