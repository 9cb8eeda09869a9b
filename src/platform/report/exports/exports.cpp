/*
 * Converts a document into a file of the chosen format, into one picture for each page, or into
 * bytes in memory. Output for the disk is written aside through os::Replacement and takes its
 * final name only at commit, which is the last step: cancelling or throwing on the way skips it.
 * The progress callback is both the report to the caller and the means to cancel, by returning
 * false.
 */
#include "platform/report/exports/exports.h"

#include "platform/os/replace_file.h"
#include "platform/report/exports/saved_document.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace nv::report {
namespace {

constexpr double pictureDotsPerInch = 200;
constexpr double mostPixelsAcross = 5000;
constexpr int pictureQuality = 80;

// Workbook does not come this way: exportDocument handles it first, because its writer takes a
// path and not a device.
bool writeTo(QIODevice& file, const Document& document, Format format, const PageProgress& progress) {
    switch (format) {
    case Format::Rtf:
        return writeRtf(document, file, progress);
    case Format::Html:
        return writeHtml(document, file, progress);
    case Format::Text:
        return writeText(document, file, progress);
    case Format::Rpd:
        return writeRpd(document, file, progress);
    case Format::RpdXml:
        return writeRpdXml(document, file, progress);
    default:
        return writePdf(document, file, progress);
    }
}

using Writer = bool (*)(const Document&, QIODevice&, const PageProgress&);

QByteArray inMemory(const Document& document, Writer write) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // Without a progress callback nothing can cancel, so the result is not looked at.
    write(document, file, {});
    return file.data();
}

QByteArray jpegOf(PagePainter& pages, const Page& page, QSizeF paper) {
    // Pixels for each point, limited by the longer side. Paper 842 points long gets the full 200 /
    // 72, about 2.78; paper 3000 points long gets 5000 / 3000, about 1.67.
    const double scale = std::min(pictureDotsPerInch / 72, mostPixelsAcross / std::max(paper.width(), paper.height()));
    QImage image((paper * scale).toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper must be painted first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    pages.paint(painter, page);
    painter.end();
    // The resolution is recorded so that the picture prints at the paper's size: 200 dots per inch
    // become 7874 per metre.
    const int dotsPerMetre = qRound(scale * pointsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QBuffer file;
    if (!image.save(&file, "JPEG", pictureQuality))
        throw Error("無法產生 JPG 圖檔");
    return file.data();
}

} // namespace

bool exportDocument(const Document& document, Format format, const QString& path, const PageProgress& progress) {
    os::Replacement replacement;
    if (format == Format::Workbook) {
        if (!writeWorkbook(document, replacement.aside(path), path, progress))
            return false;
        replacement.commit();
        return true;
    }
    QFile file(replacement.aside(path));
    // Names the path that the caller asked for, not the one aside.
    const auto failed = [&] { return os::writeFailure(path, file.errorString()); };
    // NewOnly refuses a file that already exists instead of overwriting it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw failed();
    // A full disk shows itself in the first write that fails, and the pages after it are not read for nothing.
    const PageProgress checked = [&](int done, int total) {
        if (file.error() != QFileDevice::NoError)
            throw failed();
        return !progress || progress(done, total);
    };
    bool written = false;
    try {
        written = writeTo(file, document, format, checked);
    } catch (const Error&) {
        // A writer that meets a file it cannot write speaks of its own device, such as a printer: the file is what
        // failed.
        if (file.error() != QFileDevice::NoError)
            throw failed();
        throw;
    }
    if (!written)
        return false;
    // QFile buffers its writes, so the last bytes may fail only here; this must come before the
    // commit.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw failed();
    // Closed first, since some systems do not let an open file be moved or renamed.
    file.close();
    replacement.commit();
    return true;
}

QByteArray toRtf(const Document& document) {
    return inMemory(document, writeRtf);
}

QByteArray toHtml(const Document& document) {
    return inMemory(document, writeHtml);
}

QByteArray toText(const Document& document) {
    return inMemory(document, writeText);
}

QByteArray toRpd(const Document& document) {
    return inMemory(document, writeRpd);
}

QByteArray toRpdXml(const Document& document) {
    return inMemory(document, writeRpdXml);
}

// One replacement gathers all the pictures and is committed after the last, so stopping at any
// page publishes none. With the main name "bill", the first page becomes bill1.JPG.
bool exportPictures(const Document& document, const QString& mainName, const PageProgress& progress) {
    os::Replacement replacement;
    PagePainter pages(document);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (progress && !progress(page, document.pageCount()))
            return false;
        os::replaceFile(replacement.aside(mainName + QString::number(page + 1) + ".JPG"),
                        jpegOf(pages, *document.pages.at(page), document.paper));
    }
    replacement.commit();
    return true;
}

} // namespace nv::report
