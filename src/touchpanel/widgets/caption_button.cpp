#include "touchpanel/widgets/caption_button.h"

#include "classes/look/theme.h"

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
    paintCard(painter, theme::colourOf(face_.look.back), face_.pselect);
    QRect area = rect().adjusted(padding, padding / 2, -padding, -padding / 2);

    QFont captionFont = face_.look.font(font());
    QColor ink = theme::colourOf(face_.look.fore);
    if (!face_.gprice.isEmpty() || !face_.gnote.isEmpty()) {
        QFont small = captionFont;
        small.setPointSize(11);
        ink.setAlpha(185);
        painter.setFont(small);
        painter.setPen(ink);
        painter.drawText(area, Qt::AlignBottom | Qt::AlignLeft, face_.gnote);
        painter.drawText(area, Qt::AlignBottom | Qt::AlignRight, face_.gprice);
        // Where there is room the caption stays in the middle, in line with those of buttons without a price.
        const int line = painter.fontMetrics().height();
        area.adjust(0, area.height() > 4 * line ? line : 0, 0, -line);
    }
    if (face_.checkBox) {
        paintCheckBox(painter, QRectF(padding + 1, padding + 1, boxSize, boxSize));
        area.adjust(boxSize + 3, 0, -boxSize - 3, 0);
    }
    captionFont.setBold(face_.pselect);
    painter.setFont(captionFont);
    painter.setPen(theme::colourOf(face_.look.fore));
    paintFitted(painter, area, face_.gname);
}

void CaptionButton::paintCheckBox(QPainter& painter, const QRectF& box) const {
    painter.setPen(face_.pselect ? theme::accent : QColor(Qt::gray));
    painter.setBrush(face_.pselect ? theme::accent : QColor(Qt::white));
    painter.drawRoundedRect(box, 3, 3);
    if (!face_.pselect)
        return;
    const auto at = [&](qreal x, qreal y) { return box.topLeft() + QPointF(x * box.width(), y * box.height()); };
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({at(0.24, 0.52), at(0.43, 0.72), at(0.77, 0.3)}));
}

} // namespace nv::touch
