#include "classes/desk/window_frame.h"

#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace nv {
namespace {

constexpr int shadow = 8;
constexpr int titleHeight = 30;
constexpr int cornerSize = 16;

/// The form has shown its controls while it was hidden, and Qt measures them only once it is shown: until then its
/// layouts keep the sizes they had without them, and a window sized by those would squeeze its grids and memos, and
/// grow when a page out of sight is first turned to.
void forgetSizes(QWidget& form) {
    for (QWidget* widget : form.findChildren<QWidget*>())
        widget->updateGeometry();
    for (QLayout* layout : form.findChildren<QLayout*>())
        layout->invalidate();
}

/// Holds the form at its size and scrolls it when the frame is smaller, as on a small screen. It asks for the room
/// that the form asks for; the frame alone bounds it by the workspace.
class FormScroller : public QScrollArea {
public:
    explicit FormScroller(QWidget& form) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(&form);
        viewport()->setAutoFillBackground(false);
        // The clerk moves through a window by the keys: the control that takes the focus is scrolled into sight.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && widget() && widget()->isAncestorOf(now))
                ensureWidgetVisible(now, 8, 8);
        });
    }

    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return widget() ? widget()->minimumSizeHint() : QSize(); }
};

} // namespace

WindowFrame* WindowFrame::of(const QWidget& form) {
    for (QWidget* widget = form.parentWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = dynamic_cast<WindowFrame*>(widget))
            return frame;
    return nullptr;
}

WindowFrame::WindowFrame(stdforms& form, QWidget* workspace)
    : QWidget(workspace), form_(form), scroller_(new FormScroller(form)) {
    auto* layout = new QVBoxLayout(this);
    const int border = isBackdrop() ? 0 : shadow + 1;
    layout->setContentsMargins(border, isBackdrop() ? 0 : shadow + titleBar().height(), border, border);
    layout->addWidget(scroller_);
    setMouseTracking(true);
    form.setCursor(Qt::ArrowCursor);
    form.installEventFilter(this);
    // A change in what the form asks for is posted to the widget that holds it.
    scroller_->viewport()->installEventFilter(this);
    workspace->installEventFilter(this);
    connect(&form, &QObject::destroyed, this, [this] {
        parentWidget()->removeEventFilter(this);
        deleteLater();
    });
    titleWidth_ = form.hasTitleBar() ? fontMetrics().horizontalAdvance(form.caption()) + 120 : 0;
    forgetSizes(form);
    resize(wantedSize());
    place();
    if (form.opensMaximised()) {
        restored_ = geometry();
        place();
    }
}

bool WindowFrame::isBackdrop() const {
    return form_.kind() == WindowKind::Backdrop;
}

void WindowFrame::setActive(bool active) {
    active_ = active;
    update();
}

QRect WindowFrame::body() const {
    return isBackdrop() ? rect() : rect().adjusted(shadow, shadow, -shadow, -shadow);
}

QRect WindowFrame::titleBar() const {
    return {body().topLeft(), QSize(body().width(), form_.hasTitleBar() ? titleHeight : 0)};
}

QRect WindowFrame::closeBox() const {
    return form_.hasCloseBox() ? titleBar().adjusted(titleBar().width() - titleHeight, 0, 0, 0) : QRect();
}

void WindowFrame::place() {
    const QRect room = parentWidget()->rect();
    if (isBackdrop() || restored_.isValid()) {
        setGeometry(isBackdrop() ? room : room.adjusted(-shadow, -shadow, shadow, shadow));
        return;
    }
    resize(withinRoom(wantedSize()));
    move(inRoom(movedByUser_ ? pos() : form_.wantedPosition().value_or(centred())));
}

QPoint WindowFrame::centred() const {
    const QSize room = parentWidget()->size();
    return {(room.width() - width()) / 2, (room.height() - height()) * 2 / 5};
}

QPoint WindowFrame::inRoom(QPoint wanted) const {
    const QSize room = parentWidget()->size();
    return {std::max(-shadow, std::min(wanted.x(), room.width() - width() + shadow)),
            std::max(-shadow, std::min(wanted.y(), room.height() - height() + shadow))};
}

void WindowFrame::moveWithin(QPoint position) {
    // Enough of the title always stays in reach to drag the window back.
    const QSize room = parentWidget()->size();
    move(std::max(80 - width(), std::min(position.x(), room.width() - 80)),
         std::max(-shadow, std::min(position.y(), room.height() - titleBar().height() - shadow)));
}

bool WindowFrame::eventFilter(QObject* target, QEvent* event) {
    if (target == parentWidget() && event->type() == QEvent::Resize)
        place();
    else if (event->type() == QEvent::WindowTitleChange)
        update();
    else if (target != parentWidget() && event->type() == QEvent::LayoutRequest && isVisible())
        grow();
    return false;
}

QSize WindowFrame::withinRoom(QSize wanted) const {
    return wanted.boundedTo(parentWidget()->size() + QSize(2 * shadow, 2 * shadow));
}

QSize WindowFrame::wantedSize() const {
    // Asked of the form itself: the frame's own layout keeps what the form asked for when it was last laid out.
    const QSize content = form_.sizeHint().expandedTo(form_.minimumSizeHint()).grownBy(layout()->contentsMargins());
    return content.expandedTo({titleWidth_, 0}).expandedTo(sizedByUser_);
}

void WindowFrame::grow() {
    // The backdrop and a window made to fill the workspace keep its size.
    if (isBackdrop() || restored_.isValid())
        return;
    resize(withinRoom(wantedSize()));
    // A window that grew once it was shown, as one that fills its pages then does, keeps all of it in reach. One
    // that stands centred stays so, as its fields come and go, until the clerk moves it.
    const bool isCentred = !movedByUser_ && !form_.wantedPosition();
    move(inRoom(isCentred ? centred() : pos()));
}

void WindowFrame::paintEvent(QPaintEvent*) {
    if (isBackdrop())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, active_ ? 7 : 4));
    for (int spread = 1; spread < shadow; ++spread)
        painter.drawRoundedRect(body().adjusted(-spread, 1 - spread, spread, spread + 1), spread + 2, spread + 2);
    painter.fillRect(body(), active_ ? theme::accent : QColor(0x8a, 0x9e, 0x98));
    if (!form_.hasTitleBar())
        return;

    QRect title = titleBar().adjusted(10, 0, -10, 0);
    if (form_.showsIcon()) {
        theme::icon("norvane_light").paint(&painter, QRect(title.left(), title.top() + 6, 18, 18));
        title.setLeft(title.left() + 26);
    }
    painter.setPen(Qt::white);
    painter.drawText(title, Qt::AlignVCenter, theme::tidy(form_.caption()));
    if (form_.hasCloseBox()) {
        const QRectF cross = QRectF(closeBox()).adjusted(10, 10, -10, -10);
        painter.setPen(QPen(Qt::white, 1.4));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
    }
}

WindowFrame::Drag WindowFrame::dragAt(QPoint point) const {
    if (isBackdrop() || restored_.isValid())
        return Drag::None;
    if (titleBar().contains(point))
        return Drag::Move;
    const bool inCorner = point.x() > width() - shadow - cornerSize && point.y() > height() - shadow - cornerSize;
    return inCorner ? Drag::Size : Drag::None;
}

void WindowFrame::mousePressEvent(QMouseEvent* event) {
    if (closeBox().contains(event->pos())) {
        form_.finish();
        return;
    }
    drag_ = dragAt(event->pos());
    grip_ = drag_ == Drag::Size ? rect().bottomRight() - event->pos() : event->pos();
}

void WindowFrame::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::None) {
        setCursor(dragAt(event->pos()) == Drag::Size ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        return;
    }
    movedByUser_ = true;
    if (drag_ == Drag::Move)
        moveWithin(mapToParent(event->pos()) - grip_);
    else {
        sizedByUser_ = QRect(QPoint(), event->pos() + grip_).size().expandedTo(minimumSizeHint());
        resize(withinRoom(sizedByUser_));
    }
}

void WindowFrame::mouseReleaseEvent(QMouseEvent*) {
    drag_ = Drag::None;
}

void WindowFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isBackdrop() || !titleBar().contains(event->pos()))
        return;
    if (restored_.isValid()) {
        setGeometry(std::exchange(restored_, QRect()));
    } else {
        restored_ = geometry();
        place();
    }
}

} // namespace nv
