#pragma once

#include <QAbstractButton>

class QPainter;

namespace nv::touch {

/// The surface that every touch button is drawn on. All of it takes the touch, and none of it the keyboard's focus,
/// which stays in the order grid.
class Card : public QAbstractButton {
public:
    explicit Card(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {112, 60}; }
    QSize minimumSizeHint() const override { return {64, 44}; }

protected:
    static constexpr int padding = 7;
    static constexpr int cornerRadius = 7;

    /// Sunken when `chosen`, and while it is held down.
    void paintCard(QPainter& painter, const QColor& fill, bool chosen, qreal radius = cornerRadius) const;
    /// Wraps `text` in the painter's font, or in a smaller one where that would not fit.
    static void paintFitted(QPainter& painter, const QRect& area, const QString& text, int alignment = Qt::AlignCenter);
};

} // namespace nv::touch
