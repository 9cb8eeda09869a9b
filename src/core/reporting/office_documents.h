#pragma once

// Files that go on to the desktop's spreadsheet or word processor.

#include "platform/store/cursor.h"

namespace nv {

class Station;

/// Opens a file in the desktop's application for its kind: this is `excelopen` and `wordopen`. Throws Error when the
/// file is missing or nothing can open it.
void openDocument(Station& station, const QString& path);

enum class FieldNames { InFirstLine, LeftOut };

/// Writes every field of `rows` to a CSV file in the temporary folder, where it stays, and opens that.
void openInSpreadsheet(Station& station, const RowList& rows, FieldNames names = FieldNames::InFirstLine);

} // namespace nv
