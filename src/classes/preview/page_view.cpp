/*
 * Draws a report as a column of pages in a scrollable area, and zooms, fits and searches it.
 * Zooming, fitting, resizing and a new document all go through `arrange`, which sets the scale and
 * the scroll ranges that the other methods rely on. A scroll, by hand or by code, ends in
 * `scrollContentsBy`, which forgets `askedPage_`; code that wants a page remembered therefore sets
 * it after scrolling.
 */
#include "classes/preview/page_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace nv {
namespace {

constexpr int gap = 16;
constexpr double zoomSteps[] = {0.25, 0.35, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};
/// Fitting a narrow paper to a wide screen would otherwise show only a few huge lines.
constexpr double largestFit = 1.25;
const QColor tableColour(0x8e, 0x98, 0x94);
const QColor markColour(255, 200, 0, 110);

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // A bar that came and went would change the width to which the page is fitted, again and again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void PageView::setDocument(report::Document document) {
    document_ = std::move(document);
    painter_.emplace(document_);
    found_.reset();
    askedPage_.reset();
    // `arrange` scrolls in proportion to the page height, which may differ in the new document, so
    // the old pixel position is put back. The bar limits it when the new report is shorter.
    const int scrolled = verticalScrollBar()->value();
    arrange(zoom_);
    verticalScrollBar()->setValue(scrolled);
}

// A point is 1/72 inch, so at 96 dpi and zoom 1 it takes 1.33 pixels.
double PageView::pixelsPerPoint() const {
    return zoom_ * logicalDpiX() / 72;
}

// The distance from the top of one page to the next: 842 points at 96 dpi and zoom 1 make 1123 +
// 16 = 1139 pixels. The gap keeps this divisor above zero for a paper of no height.
int PageView::pagePitch() const {
    return qRound(document_.paper.height() * pixelsPerPoint()) + gap;
}

QRect PageView::paperOf(int page) const {
    const QSize size = (document_.paper * pixelsPerPoint()).toSize();
    const int left = std::max(gap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    return {QPoint(left, gap + page * pagePitch() - verticalScrollBar()->value()), size};
}

int PageView::currentPage() const {
    if (askedPage_ || document_.pages.empty())
        return askedPage_.value_or(0);
    const QScrollBar& bar = *verticalScrollBar();
    // The page is judged at the middle of the view, or half a pitch down when the view is taller
    // than that. With a pitch of 1139 and a view of 800, a scroll of 800 gives 1200 / 1139 + 1 =
    // 2.
    const int inView = (bar.value() + std::min(viewport()->height(), pagePitch()) / 2) / pagePitch() + 1;
    // At the very end the last page counts, even if it lies below the middle. When nothing can
    // scroll, the value is 0 and the first page counts.
    return bar.value() > 0 && bar.value() == bar.maximum() ? document_.pageCount()
                                                           : std::min(inView, document_.pageCount());
}

void PageView::goToPage(int page) {
    if (document_.pages.empty())
        return;
    page = std::clamp(page, 1, document_.pageCount());
    verticalScrollBar()->setValue((page - 1) * pagePitch());
    askedPage_ = page;
    // Needed even after a scroll: the notice sent during it came before `askedPage_` was set, and
    // without movement there was none.
    tellChange();
}

void PageView::setZoom(double zoom) {
    fit_ = Fit::None;
    arrange(zoom);
}

void PageView::stepZoom(int direction) {
    // The margin of 0.01 keeps a zoom that is almost a step from counting as the next one. From 1
    // the steps are 1.25 and 0.75; from a fitted 0.6 they are 0.75 and 0.5.
    const auto larger = std::ranges::upper_bound(zoomSteps, zoom_ + 0.01);
    const auto notSmaller = std::ranges::lower_bound(zoomSteps, zoom_ - 0.01);
    if (direction > 0 && larger != std::end(zoomSteps))
        setZoom(*larger);
    if (direction < 0 && notSmaller != std::begin(zoomSteps))
        setZoom(notSmaller[-1]);
}

void PageView::setFit(Fit fit) {
    // Read before the scale changes, so that the same page can be gone to afterwards.
    const int page = currentPage();
    fit_ = fit;
    arrange(zoom_);
    goToPage(page);
}

void PageView::arrange(double zoom) {
    // Taken while `pagePitch` still uses the old zoom: 2.5 pages scrolled at a pitch of 1000
    // become 1250 pixels at a pitch of 500.
    const double pagesScrolled = document_.pages.empty() ? 0 : double(verticalScrollBar()->value()) / pagePitch();
    const QSize room = viewport()->size();
    if (fit_ != Fit::None && !document_.pages.empty()) {
        const QSizeF trueSize = document_.paper * logicalDpiX() / 72;
        // A paper 793 pixels wide at its true size, in a view of 900, gives (900 - 32) / 793 =
        // 1.09.
        zoom = std::min(largestFit, (room.width() - 2 * gap) / trueSize.width());
        // The height is the one without a horizontal scroll bar, so that the bar's coming and
        // going does not alter the fit.
        if (fit_ == Fit::Page)
            zoom = std::min(zoom, (maximumViewportSize().height() - 2 * gap) / trueSize.height());
    }
    zoom_ = std::clamp(zoom, 0.1, 4.0);

    // Setting the ranges and the value below may scroll, which would lose the asked page.
    const std::optional<int> askedPage = askedPage_;
    const double height = gap + double(document_.pageCount()) * pagePitch();
    horizontalScrollBar()->setRange(0, std::max(0, paperOf(0).width() + 2 * gap - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, static_cast<int>(std::clamp(height - room.height(), 0.0, INT_MAX / 2.0)));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setValue(qRound(pagesScrolled * pagePitch()));
    askedPage_ = askedPage;
    viewport()->update();
    tellChange();
}

bool PageView::findNext(const QString& text) {
    const int pages = document_.pageCount();
    // The search goes on after the marked cell only while its page is still the current one;
    // otherwise it starts at the top of the current page.
    const bool goesOn = found_ && found_->page == currentPage() - 1;
    const Found from = goesOn ? *found_ : Found{currentPage() - 1, -1};
    found_.reset();
    viewport()->update();
    // The first page is visited twice, the second time from its first cell, to cover what came
    // before the start. With 3 pages and a start on page 1, the order is 1, 2, 0, 1.
    for (int step = 0; step <= pages && pages > 0 && !text.isEmpty(); ++step) {
        const int page = (from.page + step) % pages;
        const auto read = document_.pages.at(page);
        const auto& cells = read->cells;
        for (int cell = step == 0 ? from.cell + 1 : 0; cell < std::ssize(cells); ++cell) {
            if (cells[cell].flowingText().contains(text, Qt::CaseInsensitive)) {
                reveal({page, cell});
                return true;
            }
        }
    }
    return false;
}

void PageView::reveal(Found found) {
    found_ = found;
    const QPointF middle = document_.pages.at(found.page)->cells[found.cell].box.center() * pixelsPerPoint();
    // How far the cell's middle lies from the middle of the view; scrolling by that much centres
    // it, as far as the bars reach.
    const QPoint offCentre = paperOf(found.page).topLeft() + middle.toPoint() - viewport()->rect().center();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + offCentre.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + offCentre.y());
    askedPage_ = found.page + 1;
    tellChange();
}

void PageView::tellChange() const {
    if (changed_)
        changed_();
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), tableColour);
    // Starts at the first page that can be in view and stops below the view's lower edge, so a
    // long report costs no more to paint than a short one.
    for (int page = verticalScrollBar()->value() / pagePitch(); page < document_.pageCount(); ++page) {
        const QRect paper = paperOf(page);
        if (paper.top() > viewport()->height())
            break;
        painter.fillRect(paper.translated(2, 2), tableColour.darker(130));
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        painter.scale(pixelsPerPoint(), pixelsPerPoint());
        const auto shown = document_.pages.at(page);
        painter_->paint(painter, *shown);
        if (found_ && found_->page == page)
            painter.fillRect(shown->cells[found_->cell].box, markColour);
        painter.restore();
    }
}

void PageView::resizeEvent(QResizeEvent*) {
    arrange(zoom_);
}

void PageView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
        goToPage(event->key() == Qt::Key_Home ? 1 : document_.pageCount());
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void PageView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier)
        stepZoom(event->angleDelta().y());
    else
        QAbstractScrollArea::wheelEvent(event);
}

void PageView::scrollContentsBy(int, int) {
    askedPage_.reset();
    viewport()->update();
    tellChange();
}

} // namespace nv
