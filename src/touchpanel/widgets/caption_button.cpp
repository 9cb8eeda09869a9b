#include "touchpanel/widgets/caption_button.h"

#include <QPainter>

namespace nv::touch {

void CaptionButton::setFace(Face face) {
    face_ = std::move(face);
    setAccessibleName(face_.gname);
    update();
}

void CaptionButton::paintEvent(QPaintEvent* /*event*/) {
    constexpr int boxSize = 16;
    QPainter painter(this);
    paintCard(painter, colourOf(face_.look.back), face_.pselect);
    QRect area = rect().adjusted(padding, padding / 2, -padding, -padding / 2);
    if (face_.checkBox) {
        paintCheckBox(painter, QRectF(padding + 2, (height() - boxSize) / 2.0, boxSize, boxSize));
        area.setLeft(area.left() + boxSize + padding);
    }

    QFont captionFont = face_.look.font(font());
    QColor ink = colourOf(face_.look.fore);
    if (!face_.gprice.isEmpty() || !face_.gnote.isEmpty()) {
        QFont small = captionFont;
        small.setPointSize(11);
        ink.setAlpha(185);
        painter.setFont(small);
        painter.setPen(ink);
        painter.drawText(area, Qt::AlignBottom | Qt::AlignLeft, face_.gnote);
        painter.drawText(area, Qt::AlignBottom | Qt::AlignRight, face_.gprice);
        area.setBottom(area.bottom() - painter.fontMetrics().height());
    }
    captionFont.setBold(face_.pselect);
    painter.setFont(captionFont);
    painter.setPen(colourOf(face_.look.fore));
    paintFitted(painter, area, face_.gname);
}

void CaptionButton::paintCheckBox(QPainter& painter, const QRectF& box) const {
    painter.setPen(face_.pselect ? accent() : QColor(Qt::gray));
    painter.setBrush(face_.pselect ? accent() : QColor(Qt::white));
    painter.drawRoundedRect(box, 3, 3);
    if (!face_.pselect)
        return;
    const auto at = [&](qreal x, qreal y) { return box.topLeft() + QPointF(x * box.width(), y * box.height()); };
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({at(0.24, 0.52), at(0.43, 0.72), at(0.77, 0.3)}));
}

} // namespace nv::touch
