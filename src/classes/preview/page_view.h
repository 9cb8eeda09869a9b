#pragma once

#include "platform/report/page_painter.h"

#include <QAbstractScrollArea>

namespace nv {

/// The pages of a report, one below the other. The arrow and page keys scroll, and Ctrl with the wheel zooms.
class PageView : public QAbstractScrollArea {
public:
    enum class Fit { None, Width, Page };

    explicit PageView(QWidget* parent = nullptr);

    /// The view stays where it is, so that a layout can be watched as it is edited.
    void setDocument(report::Document document);
    const report::Document& document() const { return document_; }

    /// The page in view, from 1; 0 when there is none.
    int currentPage() const;
    void goToPage(int page);

    /// 1 shows the paper at its true size.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    /// One step larger for 1, smaller for -1.
    void stepZoom(int direction);
    /// Until a zoom is set, it follows the size of the view.
    void setFit(Fit fit);

    /// Marks and shows the next cell that holds `text`, starting again after the last. False when none does.
    bool findNext(const QString& text);

    /// Called when the current page or the zoom has changed.
    void onChanged(std::function<void()> handler) { changed_ = std::move(handler); }

    QSize sizeHint() const override { return {640, 480}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    /// A page and one of its cells, both from 0.
    struct Found {
        int page;
        int cell;
    };

    double pixelsPerPoint() const;
    int pagePitch() const;
    /// In the viewport; `page` counts from 0.
    QRect paperOf(int page) const;
    void arrange(double zoom);
    void reveal(Found found);
    void tellChange() const;

    report::Document document_;
    std::optional<report::PagePainter> painter_;
    Fit fit_ = Fit::Width;
    double zoom_ = 1;
    std::optional<Found> found_;
    std::optional<int> askedPage_; ///< Several pages may be in view at the end; this one was gone to.
    std::function<void()> changed_;
};

} // namespace nv
