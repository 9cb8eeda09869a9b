/*
 * Paints boxes, buttons, tabs and table headers flat in the theme's colours, and leaves the rest
 * to Qt's Fusion style. Qt calls the overrides while it measures and paints widgets; each handles
 * the elements it knows and passes the others to QProxyStyle. The free functions above them do the
 * painting and keep nothing between calls. Two dynamic properties, set on a button from outside,
 * choose its look, and the one for stacked buttons is read both where the size is worked out and
 * where the label is painted, so those two places must agree.
 */
#include "classes/look/house_style.h"

#include "classes/look/theme.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPainter>
#include <QStyleOption>

namespace nv {
namespace {

// The half-pixel inset puts the one-pixel border on pixel centres: a rect 20 wide is outlined from
// 0.5 to 19.5, so the antialiased line fills the outer pixels instead of blurring over two. The
// painter is saved and restored because callers go on using it with their own pen and brush.
void drawRounded(QPainter* painter, const QRect& rect, const QBrush& fill, const QColor& border) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(fill);
    painter->setPen(border);
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->restore();
}

// Focus is shown by an accent border and a second, paler ring one pixel further in. The ring is
// drawn without a brush, or it would cover the fill just painted.
void drawBox(QPainter* painter, const QStyleOption* option, const QBrush& fill) {
    const bool focused = option->state & QStyle::State_HasFocus;
    drawRounded(painter, option->rect, fill, focused ? theme::accent : theme::line);
    if (focused)
        drawRounded(painter, option->rect.adjusted(1, 1, -1, -1), Qt::NoBrush, theme::accentTint.darker(115));
}

void drawChevron(QPainter* painter, const QRect& area, int direction) {
    const QPointF middle = QRectF(area).center();
    const QPointF points[] = {middle + QPointF(-3.5, -1.75 * direction), middle + QPointF(0, 1.75 * direction),
                              middle + QPointF(3.5, -1.75 * direction)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(theme::mutedInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(points, 3);
    painter->restore();
}

void drawButton(QPainter* painter, const QStyleOptionButton& option, bool prominent) {
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
    const bool hovered = enabled && option.state & QStyle::State_MouseOver;
    const bool focused = option.state & QStyle::State_HasFocus;
    // An idle flat button paints nothing, so what lies behind it shows through. It gets a body
    // once it is hovered, pressed, checked or focused.
    if (option.features & QStyleOptionButton::Flat && !down && !hovered && !focused)
        return;
    QColor fill = enabled ? option.palette.button().color() : theme::lockedBox;
    // A factor of 100 leaves the tint as it is, 104 marks a prominent button under the mouse, and
    // 112 a pressed or checked one. Pressed wins over hovered, and a checked button keeps its tint
    // even when it is disabled.
    if (hovered || down || (prominent && enabled))
        fill = theme::accentTint.darker(down ? 112 : hovered && prominent ? 104 : 100);
    drawRounded(painter, option.rect, fill, focused || (prominent && enabled) ? theme::accent : theme::line);
    if (focused)
        drawRounded(painter, option.rect.adjusted(1, 1, -1, -1), Qt::NoBrush, theme::accent);
}

void drawTab(QPainter* painter, const QStyleOption* option) {
    const QRect rect = option->rect;
    const bool selected = option->state & QStyle::State_Selected;
    if (selected || option->state & QStyle::State_MouseOver)
        painter->fillRect(rect, selected ? theme::paper : theme::accentTint);
    // Only the selected tab gets side lines, and it has no line at its foot, so it runs into the
    // page below. The accent bar comes last to cover the upper ends of the side lines.
    if (selected) {
        painter->setPen(theme::line);
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 3), theme::accent);
    }
}

} // namespace

HouseStyle::HouseStyle() : QProxyStyle("Fusion") {}

void HouseStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    switch (element) {
    case PE_PanelLineEdit:
        // The edit field inside a combo box or spin box paints no panel, since
        // drawComplexControl() has already drawn one box around the whole control; a second would
        // show as a frame within the frame. Without a widget there is no parent, and the box is
        // drawn.
        if (!qobject_cast<const QComboBox*>(parent) && !qobject_cast<const QAbstractSpinBox*>(parent))
            drawBox(painter, option, option->palette.base());
        return;
    case PE_Frame:
        drawBox(painter, option, Qt::NoBrush);
        return;
    case PE_FrameTabBarBase:
        return;
    case PE_FrameFocusRect:
        // Push buttons show their focus in drawButton(), so the usual focus rectangle would mark
        // it twice. Other widgets still get Fusion's.
        if (widget && widget->inherits("QPushButton"))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void HouseStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    // The cast gives null when the option is not a button's, so both button branches test it
    // before they use it.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonBevel && button) {
        drawButton(painter, *button, widget && widget->property(prominent).toBool());
    } else if (element == CE_PushButtonLabel && button && widget && widget->property(stacked).toBool()) {
        const bool enabled = option->state & State_Enabled;
        // The picture is set against the top of this area and the caption against its foot. They
        // stay apart only because sizeFromContents() makes the button high enough for both.
        const QRect room = option->rect.adjusted(0, 3, 0, -2);
        button->icon.paint(painter,
                           alignedRect(Qt::LeftToRight, Qt::AlignHCenter | Qt::AlignTop, button->iconSize, room),
                           Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        // The mnemonic flag turns the ampersand of a caption into an underlined letter; without it
        // the sign itself would be drawn.
        drawItemText(painter, room, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextShowMnemonic, option->palette, enabled,
                     button->text, QPalette::ButtonText);
    } else if (element == CE_TabBarTabShape) {
        drawTab(painter, option);
    } else if (element == CE_HeaderSection || element == CE_HeaderEmptyArea) {
        // The empty area after the last section is painted like a section, so the header runs on
        // to the edge of the table. Each section draws only its bottom and right lines, so
        // neighbours do not double the line between them.
        painter->fillRect(option->rect, option->palette.button());
        painter->setPen(theme::line);
        painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
        painter->drawLine(option->rect.topRight(), option->rect.bottomRight());
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void HouseStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
    // Only the painting is replaced. The arrow areas still come from the base style through
    // subControlRect(), so the chevrons stay where the clicks are taken.
    if (control == CC_ComboBox) {
        drawBox(painter, option, option->palette.base());
        drawChevron(painter, subControlRect(control, option, SC_ComboBoxArrow, widget), 1);
    } else if (control == CC_SpinBox) {
        drawBox(painter, option, option->palette.base());
        drawChevron(painter, subControlRect(control, option, SC_SpinBoxUp, widget), -1);
        drawChevron(painter, subControlRect(control, option, SC_SpinBoxDown, widget), 1);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

int HouseStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returned) const {
    switch (hint) {
    // With these hints off, a combo box drops a list instead of laying a menu over itself,
    // disabled text has no light shadow, dialog buttons carry no icons, and Alt alone does not
    // move the focus to the menu bar.
    case SH_ComboBox_Popup:
    case SH_EtchDisabledText:
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_MenuBar_AltKeyNavigation:
        return false;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
}

QSize HouseStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Qt passes a width that counts the picture beside the caption, so the picture's width is
    // taken off again: 96 with a 32-pixel picture gives 72. The height adds both parts: a picture
    // of 24 and a font of 16 give 54, of which drawControl() leaves out 5 at the edges, so 9
    // remain between picture and caption.
    if (type == CT_PushButton && button && widget && widget->property(stacked).toBool())
        return {size.width() - button->iconSize.width() + 8,
                button->iconSize.height() + option->fontMetrics.height() + 14};
    // Ordinary buttons never get lower than 30 pixels: contents 20 high give 30, contents 24 high
    // give 32.
    if (type == CT_PushButton)
        return {size.width() + 18, std::max(size.height() + 8, 30)};
    const QSize plain = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_TabBarTab)
        return {plain.width() + 12, 30};
    // Low items keep their size, so a thin separator stays thin. An item 22 high becomes 26.
    if (type == CT_MenuItem && plain.height() > 16)
        return plain + QSize(12, 4);
    return plain;
}

QIcon HouseStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // The menu bar asks for its overflow arrow as it is made. Qt's own is a bitmap, whose reading would load every
    // picture format at the start; ours is drawn like the program's other pictures.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return theme::icon("more");
    return QProxyStyle::standardIcon(icon, option, widget);
}

QPixmap HouseStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const {
    if (mode != QIcon::Disabled)
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    // Painting detaches this copy, so the caller's pixmap keeps its colours. SourceIn keeps the
    // transparency of the picture and replaces its colours, which leaves a plain grey silhouette.
    QPixmap faded = pixmap;
    QPainter painter(&faded);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(faded.rect(), QColor(0xb4, 0xb9, 0xb5));
    return faded;
}

} // namespace nv
