/*
 * Pairs a control of the form with a private button that paints itself. Mouse, keys and site
 * programs all end in the button's click, whose signal runs the tile's action on the form. Arrow
 * keys do not follow a layout: they compare the centres of the form's tiles, in the form's
 * coordinates, and move the focus to the best one.
 */
#include "shell/panels/tile.h"

#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"
#include "platform/os/replace_file.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace nv {
namespace {

using Badge = TileLook::Badge;

QColor faded(QColor colour, float opacity) {
    colour.setAlphaF(opacity);
    return colour;
}

class TileButton : public QAbstractButton {
public:
    explicit TileButton(const TileLook& look) : look_(look) {
        const QColor stroke = look.badge == Badge::Filled ? QColor(Qt::white) : look.colour;
        // The picture's file is recoloured as text before it is parsed. name() gives #rrggbb in
        // lower case, so a line whose colour is written in another way keeps that colour.
        picture_.load(os::readFile(":/icons/" + look.icon + ".svg")
                          .replace(theme::accent.name().toLatin1(), stroke.name().toLatin1()));
        // Makes Qt repaint as the pointer enters and leaves, which the highlight depends on.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1 : 0.35);
        const double em = font().pixelSize();
        const bool bare = look_.badge == Badge::None;
        const double side = std::round(em * (bare ? 1.8 : 3.9));
        const double captionHeight = em * (bare ? 1.5 : 2.2);
        // Whole pixels keep the edges sharp. With letters of 14 in a tile 120 high, the badge is
        // 55 wide, the caption 30.8 high, and the top falls at 17.1 + 2.3, rounded to 19.
        const QRectF badge(std::round((width() - side) / 2), std::round((height() - side - captionHeight) / 2 + em / 6),
                           side, side);
        paintHighlight(painter, em);
        if (!bare)
            paintBadge(painter, badge);
        const double inset = bare ? 0 : std::round(side * 0.22);
        picture_.render(&painter, badge.adjusted(inset, inset, -inset, -inset));
        painter.setPen(isLit() ? look_.colour.darker(125) : theme::ink);
        painter.drawText(QRectF(0, badge.bottom(), width(), captionHeight), Qt::AlignCenter, text());
    }

private:
    bool isLit() const { return isEnabled() && (underMouse() || hasFocus()); }

    void paintHighlight(QPainter& painter, double em) const {
        if (!isLit())
            return;
        // The ring is 2 wide and its rectangle lies 1 inside, so the widget's edge does not cut
        // it.
        painter.setPen(hasFocus() ? QPen(look_.colour, 2) : QPen(Qt::NoPen));
        painter.setBrush(faded(look_.colour, isDown() ? 0.2f : 0.09f));
        painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), em * 0.6, em * 0.6);
    }

    void paintBadge(QPainter& painter, const QRectF& badge) const {
        const double radius = badge.width() * 0.27;
        painter.setPen(Qt::NoPen);
        if (look_.badge == Badge::Pale) {
            painter.setBrush(faded(look_.colour, 0.12f));
        } else {
            painter.setBrush(faded(look_.colour, 0.07f));
            // Three faint shapes, each a little lower, overlap into a shadow that fades downwards.
            for (const double drop : {0.03, 0.055, 0.08})
                painter.drawRoundedRect(badge.translated(0, badge.height() * drop), radius, radius);
            QLinearGradient sheen(badge.topLeft(), badge.bottomRight());
            sheen.setColorAt(0, look_.colour.lighter(122));
            sheen.setColorAt(1, look_.colour);
            painter.setBrush(sheen);
        }
        painter.drawRoundedRect(badge, radius, radius);
    }

    TileLook look_;
    QSvgRenderer picture_;
};

// Gives a unit step, such as (1, 0) for Right, and a null point for a key that is no arrow.
QPoint directionOf(int key) {
    return {(key == Qt::Key_Right) - (key == Qt::Key_Left), (key == Qt::Key_Down) - (key == Qt::Key_Up)};
}

QPoint centreOf(const Tile& tile) {
    return tile.widget()->mapTo(&tile.form(), tile.widget()->rect().center());
}

} // namespace

Tile::Tile(stdforms& form, const QString& name, const QString& caption, const TileLook& look, Action action)
    : ControlOf(form, "tile", name, caption), button_(new TileButton(look)) {
    setWidget(button_);
    showCaption();
    QObject::connect(button_, &QAbstractButton::clicked, button_, [&form, action] { form.act(action); });
}

void Tile::showCaption() {
    button_->setText(caption());
}

bool Tile::KeyPress(const QKeyEvent& key) {
    if (const QPoint direction = directionOf(key.key()); !direction.isNull()) {
        if (Tile* next = neighbour(direction))
            form().focusOn(*next);
        // An arrow counts as handled even when no tile lies that way.
        return true;
    }
    const bool presses = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
    // A held key presses once, yet its repeats are still reported as handled.
    if (presses && !key.isAutoRepeat())
        button_->click();
    return presses;
}

bool Tile::hasMethod(const QString& name) {
    return name == "click" || Control::hasMethod(name);
}

Value Tile::callMethod(const QString& name, const Values& arguments) {
    if (name != "click")
        return Control::callMethod(name, arguments);
    // Read before the click, as the action may itself hide or disable the tile.
    const bool pressed = isVisible() && isEnabled();
    if (pressed)
        button_->click();
    return pressed;
}

Tile* Tile::neighbour(QPoint direction) const {
    Tile* nearest = nullptr;
    int shortest = std::numeric_limits<int>::max();
    for (Tile* tile : form().controlsOf<Tile>()) {
        const QPoint way = centreOf(*tile) - centreOf(*this);
        const int ahead = QPoint::dotProduct(way, direction);
        // Transposing turns (1, 0) into (0, 1), so this is the offset across the direction.
        const int aside = std::abs(QPoint::dotProduct(way, direction.transposed()));
        // Left and right keep to the row; up and down go to the next row before they keep to the column.
        const bool onTheWay = ahead > button_->height() / 4 && (direction.y() != 0 || aside < button_->height() / 2);
        // For Down, a tile 130 below and 200 aside scores 2800 and beats one 260 straight below
        // with 5200. This tile itself never qualifies, being 0 ahead; of equals, the first found
        // stays.
        if (const int distance = 20 * ahead + aside; tile->When() && onTheWay && distance < shortest) {
            nearest = tile;
            shortest = distance;
        }
    }
    return nearest;
}

} // namespace nv
