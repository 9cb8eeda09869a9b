#pragma once

// The files that a document can be converted into. Each is written as its pages are read, one at a time, so that a
// long report costs about a page of memory whatever its length.

#include "platform/report/exports/sheet.h"
#include "platform/report/page_painter.h"

class QIODevice;

namespace nv::report {

enum class Format { Workbook, Rtf, Pdf, Html, Text, Rpd, RpdXml };

/// Writes the file wholly or not at all. False when `progress` cancelled. Throws Error.
bool exportDocument(const Document& document, Format format, const QString& path, const PageProgress& progress = {});
/// Writes every page as a picture, named `mainName` + its number + ".JPG": all of them or none.
bool exportPictures(const Document& document, const QString& mainName, const PageProgress& progress = {});

/// Writes an .xlsx file at `path`, telling of it as `shownPath`; numbers and dates are kept as such. False when
/// `progress` cancelled. Throws Error, also for more rows than a sheet holds.
bool writeWorkbook(const Document& document, const QString& path, const QString& shownPath,
                   const PageProgress& progress = {});
/// These write to `file` as they go. False when `progress` cancelled.
bool writeRtf(const Document& document, QIODevice& file, const PageProgress& progress = {});
bool writeHtml(const Document& document, QIODevice& file, const PageProgress& progress = {});
/// UTF-8, aligned for a font whose Chinese characters are twice as wide as the others; form feeds part the pages.
bool writeText(const Document& document, QIODevice& file, const PageProgress& progress = {});

/// The same in memory, for a short document.
Sheet toSheet(const Document& document);
QByteArray toRtf(const Document& document);
QByteArray toHtml(const Document& document);
QByteArray toText(const Document& document);

} // namespace nv::report
