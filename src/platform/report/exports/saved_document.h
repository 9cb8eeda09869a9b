#pragma once

// The page model in a file, so that a report can be kept and shown elsewhere. The XML form is the page model element
// for element; an RPD file is "NVRPD1\n" and then that XML in compressed blocks, each after its length.

#include "platform/report/page_painter.h"

namespace nv::report {

/// Write to `file` a page at a time. False when `progress` cancelled.
bool writeRpd(const Document& document, QIODevice& file, const PageProgress& progress = {});
bool writeRpdXml(const Document& document, QIODevice& file, const PageProgress& progress = {});
/// The same in memory, for a short document.
QByteArray toRpd(const Document& document);
QByteArray toRpdXml(const Document& document);

/// Reads the XML form when the extension is "xml", else an RPD file, a page at a time into the document's pages, so
/// that a long report goes to their file as it is read. The file is not trusted: one that is damaged, out of range or
/// of a page or a head too large to hold throws FileError; a disk too full for the pages throws Error.
Document readSavedDocument(const QString& path);

} // namespace nv::report
