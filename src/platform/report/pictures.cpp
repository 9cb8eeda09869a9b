/*
 * Makes picture files small enough to print, decodes them again, and finds where a picture goes in
 * its cell.
 */
#include "platform/report/pictures.h"

#include "platform/report/lettering.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace nv::report {
namespace {

constexpr int mostPixelsAcross = 1200;

} // namespace

QByteArray pictureForPrint(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A picture of 4000 by 3000 is read as 1200 by 900; smaller ones keep their size.
    if (std::max(size.width(), size.height()) > mostPixelsAcross)
        reader.setScaledSize(size.scaled(mostPixelsAcross, mostPixelsAcross, Qt::KeepAspectRatio));
    const bool isPhoto = reader.format() == "jpeg";
    QBuffer file;
    // A photo stays a JPEG; anything else becomes a PNG, which loses nothing. If reading fails,
    // the null image writes nothing and the result is empty.
    reader.read().save(&file, isPhoto ? "JPEG" : "PNG", isPhoto ? 90 : -1);
    return file.data();
}

bool isPng(const QByteArray& picture) {
    return picture.startsWith("\x89PNG");
}

QImage decodedPicture(const QByteArray& picture) {
    return QImage::fromData(picture, isPng(picture) ? "PNG" : "JPEG");
}

QRectF pictureBox(QSizeF size, const Cell& cell, const Style& style) {
    const QRectF room = cell.box.adjusted(topPadding, topPadding, -topPadding, -topPadding);
    // In a room of 100 by 50, a square picture becomes 50 by 50: centred first, then moved
    // sideways if the style asks for it.
    QRectF box({}, size.scaled(room.size(), Qt::KeepAspectRatio));
    box.moveCenter(room.center());
    if (style.align == Align::Left)
        box.moveLeft(room.left());
    if (style.align == Align::Right)
        box.moveRight(room.right());
    return box;
}

} // namespace nv::report
