#pragma once

#include "platform/report/document.h"

class QImage;

namespace nv::report {

/// The picture in the file `path` as the page model keeps it, no larger than paper can show. Empty when the file is
/// missing or no picture: a lost photo must not hold up a catalogue.
QByteArray pictureForPrint(const QString& path);
bool isPng(const QByteArray& picture);
/// A picture of the page model; null when it is neither PNG nor JPEG.
QImage decodedPicture(const QByteArray& picture);
/// Where a picture of `size` lies in its cell: as large as fits, in its own proportions.
QRectF pictureBox(QSizeF size, const Cell& cell, const Style& style);

} // namespace nv::report
