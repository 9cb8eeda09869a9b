#include "platform/report/exports/exports.h"

#include "platform/os/replace_file.h"
#include "platform/report/exports/saved_document.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace nv::report {
namespace {

constexpr double pictureDotsPerInch = 200;
constexpr double mostPixelsAcross = 5000;
constexpr int pictureQuality = 80;

std::optional<QByteArray> contentOf(const Document& document, Format format, const PageProgress& progress) {
    switch (format) {
    case Format::Rtf:
        return toRtf(document);
    case Format::Html:
        return toHtml(document);
    case Format::Text:
        return toText(document);
    case Format::Rpd:
        return toRpd(document);
    case Format::RpdXml:
        return toRpdXml(document);
    default:
        return toPdf(document, progress);
    }
}

QByteArray jpegOf(PagePainter& pages, const Page& page, QSizeF paper) {
    const double scale = std::min(pictureDotsPerInch / 72, mostPixelsAcross / std::max(paper.width(), paper.height()));
    QImage image((paper * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    pages.paint(painter, page);
    painter.end();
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
    if (format == Format::Workbook) {
        toSheet(document).save(path);
        return true;
    }
    const auto content = contentOf(document, format, progress);
    if (content)
        os::replaceFile(path, *content);
    return content.has_value();
}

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
