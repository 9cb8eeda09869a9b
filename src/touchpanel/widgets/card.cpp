#include "touchpanel/widgets/card.h"

#include "classes/look/theme.h"

#include <QPainter>

namespace nv::touch {

Card::Card(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void Card::paintCard(QPainter& painter, const QColor& fill, bool chosen, qreal radius) const {
    const qreal border = chosen ? 3 : 1;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(chosen ? theme::accent : fill.darker(128), border));
    painter.setBrush(isDown() ? fill.darker(112) : fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
}

void Card::paintFitted(QPainter& painter, const QRect& area, const QString& text, int alignment) {
    constexpr int smallestSize = 8;
    const int flags = alignment | Qt::TextWordWrap;
    painter.save();
    for (QFont font = painter.font(); font.pointSize() > smallestSize; painter.setFont(font)) {
        const QRect needed = painter.boundingRect(area, flags, text);
        if (needed.width() <= area.width() && needed.height() <= area.height())
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    painter.drawText(area, flags, text);
    painter.restore();
}

} // namespace nv::touch
