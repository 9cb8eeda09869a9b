/*
 * Turns a table's row into a painted button: setUp fills a TableFace from the row, and paintEvent
 * draws from that face without reading the row again. The show methods change parts of the face
 * and schedule a repaint, so state, time and print light can be refreshed without moving the
 * button. Painting runs from card to texts, time bar and lights, and ends with the outline, each
 * step covering the one before.
 */
#include "touchpanel/tables/table_button.h"

#include "classes/look/theme.h"

#include <QPainter>

namespace nv::touch {

namespace {

const QColor calm(46, 139, 87);
const QColor late(235, 140, 0);
const QColor overdue(211, 47, 47);

QPen penOf(Outline outline) {
    switch (outline) {
    case Outline::Layout:
        return {QColor(255, 0, 0), 2};
    case Outline::Action:
        return {QColor(0, 0, 255), 3};
    case Outline::MergeMember:
        return {QColor(0, 255, 0), 3};
    case Outline::None:
        break;
    }
    return {Qt::NoPen};
}

} // namespace

TableButton::TableButton(Station& station, const HostLook& look, TableKind kind, int key, QWidget* map)
    : Card(map), ppkno(key), station_(station), look_(look), kind_(kind) {
    setObjectName("Tablebtn" + QString::number(key));
}

void TableButton::setUp(const Row& table) {
    pnowtableno = table.text("tableno").trimmed();
    ptablebind = bindingOf(table);
    // A split table keeps its own place for the restore, and stands at that of its piece meanwhile.
    const bool isPiece = ptablebind == Binding::Split;
    // The side completes a column name: "left" reads `actleft` for a split piece and `tbleft` for
    // any other table.
    const auto place = [&](const char* side) { return table.integer(QString(isPiece ? "act" : "tb") + side); };
    setGeometry(place("left"), place("top"), place("width"), place("height"));

    // The face is replaced as a whole, which resets the time and the print light; the outline is
    // carried over because it does not come from the row.
    face_ = {.tbname = isPiece ? pnowtableno : pnowtableno + table.text("tablename").trimmed(),
             .look = Look::plain(look_, 0),
             .curvature = table.integer("tbtype"),
             .compact = isPiece && station_.settings().isOn(setting::panel::compactPieces),
             .outline = face_.outline};
    if (const QString font = table.text("tbfont").trimmed(); !font.startsWith(','))
        face_.look.wearFont(font);
    setAccessibleName(face_.tbname);
    showState(table);
    showTime(timeUsed(station_, table));
    // This comes after showState, which can light the print mark from `prncond` alone; here
    // `intime` is required as well.
    showPrinted(table.flag("intime") && table.integer("prncond") == 1);
}

// The table's own `tbcolor` applies when no state above matches, and a value of 0 or less falls
// back to the host's empty colour.
int TableButton::colourOfState(const Row& table) const {
    const QString condition = stateOf(table);
    if (condition == state::dining || (kind_ == TableKind::Simple && condition == state::diningInEnglish))
        return look_.xUseColor;
    if (condition == state::reserved)
        return look_.xSavecolor;
    if (condition == state::paid)
        return look_.xPayColor;
    return table.integer("tbcolor") > 0 ? table.integer("tbcolor") : look_.xEmptyColor;
}

void TableButton::showState(const Row& table) {
    face_.tbnowcond = stateOf(table);
    face_.tbintime = table.text("intime").trimmed();
    face_.tbinpno = (kind_ == TableKind::Full ? guestsAndAmount : plainGuestsAndAmount)(station_.settings(), table);
    face_.look.back = colourOfState(table);
    showPrinted(face_.prnlight || table.integer("prncond") == 1);
}

void TableButton::showTime(const std::optional<TimeUsed>& time) {
    // The simple kind takes over the fraction alone, so its warnings stay unset and its bar keeps
    // the calm colour.
    if (time)
        face_.time = kind_ == TableKind::Full ? *time : TimeUsed{time->fraction};
    update();
}

void TableButton::showPrinted(bool printed) {
    face_.prnlight = printed;
    update();
}

void TableButton::setOutline(Outline outline) {
    face_.outline = outline;
    update();
}

void TableButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Curvature 99 gives half the shorter side: a face of 100 by 80 gets a radius of 40, and
    // curvature 0 gives square corners.
    const qreal radius = std::min(width(), height()) / 2.0 * std::clamp(face_.curvature, 0, 99) / 99;
    paintCard(painter, theme::colourOf(face_.look.back), false, radius);
    paintTexts(painter);
    // The bar lies over the face, from its left edge, whatever the face's shape.
    paintTime(painter);
    painter.setPen(penOf(face_.outline));
    // paintTime may leave a white brush behind, which would fill the whole face here.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
}

void TableButton::paintTexts(QPainter& painter) const {
    QStringList lines{face_.tbintime};
    if (!face_.compact)
        lines = {face_.tbinpno, (face_.tbintime + ' ' + face_.tbnowcond).trimmed()};
    // Empty texts are dropped so that they take no height when the block is centred.
    lines.removeAll(QString());
    const QFont captionFont = face_.look.font(font());
    const int captionHeight = QFontMetrics(captionFont).height();
    const int linesHeight = static_cast<int>(lines.size()) * fontMetrics().height();
    // With height 100, a caption of 20 and two lines of 15, the block starts at (100 - 50) / 2 - 3
    // = 22. The limit of 0 keeps the caption's top on the face when the texts are too high.
    const int top = face_.compact ? 3 : std::max((height() - captionHeight - linesHeight) / 2 - 3, 0);
    const int alignment = Qt::AlignTop | (face_.compact ? Qt::AlignLeft : Qt::AlignHCenter);

    painter.setPen(Qt::black);
    // The lines are painted first because they use the button's own font; the caption font is set
    // after them.
    paintFitted(painter, QRect(5, top + captionHeight, width() - 10, linesHeight), lines.join('\n'), alignment);
    painter.setFont(captionFont);
    paintFitted(painter, QRect(5, top, width() - 10, captionHeight), face_.tbname, alignment);
}

QRectF TableButton::inner() const {
    // A rounder face needs a larger inset: a shorter side of 70 at curvature 99 adds 9.9 to the
    // padding.
    const qreal inset = padding + std::min(width(), height()) * std::clamp(face_.curvature, 0, 99) / 700.0;
    return QRectF(rect()).adjusted(inset, inset * 0.8, -inset, -inset * 0.8);
}

QRectF TableButton::timeBar() const {
    return {0, inner().bottom() - 4, width() * face_.time.fraction.toDouble(), 4};
}

/// The lights keep inside a round face; the bar is as long as the time asks.
void TableButton::paintTime(QPainter& painter) const {
    const QRectF inner = this->inner();
    const TimeUsed& time = face_.time;
    painter.setPen(Qt::NoPen);
    if (!time.fraction.isZero()) {
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawRect(QRectF(0, timeBar().top(), width(), timeBar().height()));
        // The second warning is tested first because both can be set at once.
        painter.setBrush(time.secondWarning ? overdue : time.firstWarning ? late : calm);
        painter.drawRect(timeBar());
    }
    for (const auto& [lit, colour, offset] :
         {std::tuple{time.firstWarning, late, 4}, {time.secondWarning, overdue, 15}}) {
        painter.setBrush(colour);
        if (lit)
            painter.drawEllipse(inner.topRight() + QPointF(-4, offset), 4.5, 4.5);
    }
    if (face_.prnlight) {
        // A compact caption starts at the left, so the slip moves to the right, beside the lights.
        const QRectF slip(face_.compact ? inner.topRight() - QPointF(22, 0) : inner.topLeft(), QSizeF(10, 13));
        painter.setPen(Qt::darkGray);
        painter.setBrush(Qt::white);
        painter.drawRect(slip);
        for (const int line : {4, 7, 10})
            painter.drawLine(slip.topLeft() + QPointF(2.5, line), slip.topRight() + QPointF(-2.5, line));
    }
}

} // namespace nv::touch
