#pragma once

#include "platform/report/lettering.h"

#include <QTransform>

class QIODevice;
class QPagedPaintDevice;
class QPageLayout;
class QPainter;

namespace nv::report {

/// Draws the pages of a document, which must outlive it.
class PagePainter {
public:
    explicit PagePainter(const Document& document);

    /// One unit of the painter is one point, and its origin the corner of the paper.
    void paint(QPainter& painter, const Page& page);

private:
    void paintTexts(QPainter& painter, const Page& page);
    void paintBorders(QPainter& painter, const Page& page) const;

    const Document& document_;
    std::vector<QFont> fonts_;
    std::vector<bool> thickened_; ///< For each style: whether its bold letters must be drawn twice.
    Ruler ruler_;
};

/// The document's paper, without margins.
QPageLayout pageLayoutOf(const Document& document);

/// Told before each page how many are done; false cancels.
using PageProgress = std::function<bool(int done, int total)>;

/// Draws every page on a printer or PDF file, moved and scaled by `placing`. False when `progress` cancelled.
/// Throws Error when the device fails.
bool paintPages(const Document& document, QPagedPaintDevice& device, const PageProgress& progress,
                const QTransform& placing = {});

/// The document as a PDF file; nothing when `progress` cancelled.
/// Writes a PDF file to `file` a page at a time. False when `progress` cancelled.
bool writePdf(const Document& document, QIODevice& file, const PageProgress& progress = {});

} // namespace nv::report
