#pragma once

// The files that a document can be converted into.

#include "platform/report/exports/sheet.h"
#include "platform/report/page_painter.h"

namespace nv::report {

enum class Format { Workbook, Rtf, Pdf, Html, Text, Rpd, RpdXml };

/// Writes the file wholly or not at all. False when `progress` cancelled. Throws Error.
bool exportDocument(const Document& document, Format format, const QString& path, const PageProgress& progress = {});
/// Writes every page as a picture, named `mainName` + its number + ".JPG": all of them or none.
bool exportPictures(const Document& document, const QString& mainName, const PageProgress& progress = {});

/// Numbers and dates are kept as such.
Sheet toSheet(const Document& document);
QByteArray toRtf(const Document& document);
QByteArray toHtml(const Document& document);
/// UTF-8, aligned for a font whose Chinese characters are twice as wide as the others; form feeds part the pages.
QByteArray toText(const Document& document);

} // namespace nv::report
