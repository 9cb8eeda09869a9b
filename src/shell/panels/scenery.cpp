/*
 * Draws a masthead, wordmark, site picture and group sheet, mostly in multiples of the font's
 * pixel size or the widget's height. The wordmark and the site picture leave their height to the
 * layout and centre themselves in what they get. Their size hints use the same factors as their
 * painting, so the two have to change together. The group sheet reserves, through its layout's
 * margins, the strip in which it paints its title.
 */
#include "shell/panels/scenery.h"

#include "classes/look/theme.h"
#include "shell/product.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace nv {
namespace {

// Both are multiples of the letter size: at 14 pixels the mark is 44.8 wide and the words start at
// 57.4, a gap of 0.9 letters.
constexpr double markSide = 3.2;
constexpr double markAndGap = 4.1;

/// A range whose peaks and saddles are given from the right edge and from the top, in heights of the band.
QPainterPath ridge(const QRectF& band, std::initializer_list<QPointF> points) {
    // The path starts in the bottom right corner and closing runs back to it, so the last point
    // has to lie at height 1 for a level foot. In a band of 460 by 84, the point {.5, .3} falls at
    // (418, 25.2).
    QPainterPath path(band.bottomRight());
    for (const QPointF point : points)
        path.lineTo(band.right() - point.x() * band.height(), point.y() * band.height());
    path.closeSubpath();
    return path;
}

} // namespace

// The painting here reads pixelSize(), which is -1 for a font set in points, so these widgets need
// a font sized in pixels, from here or inherited.
void setLetterSize(QWidget* widget, double pixels) {
    QFont font = widget->font();
    font.setPixelSize(qRound(pixels));
    widget->setFont(font);
}

void Masthead::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width(), 0);
    sky.setColorAt(0, theme::accentDark);
    sky.setColorAt(1, theme::accent.lighter(118));
    painter.fillRect(rect(), sky);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xd4, 0x8a));
    // Placed from the right edge like the ridges, so a wider band leaves their distance unchanged.
    painter.drawEllipse(QPointF(width() - 1.25 * height(), 0.3 * height()), 0.12 * height(), 0.12 * height());
    painter.fillPath(
        ridge(rect(),
              {{0, .5}, {.5, .3}, {1.3, .72}, {2.3, .18}, {3, .55}, {3.6, .36}, {4.7, .74}, {5.4, .56}, {7.6, 1}}),
        QColor(255, 255, 255, 26));
    painter.fillPath(
        ridge(rect(), {{0, .8}, {1, .56}, {1.7, .76}, {2.9, .62}, {3.4, .78}, {4.2, .52}, {5.2, .84}, {6.4, 1}}),
        QColor(255, 255, 255, 30));
    painter.fillPath(ridge(rect(), {{0, .66}, {.9, .9}, {1.9, .7}, {3.1, .93}, {3.8, .84}, {4.8, 1}}),
                     QColor(8, 52, 42, 120));
}

Wordmark::Wordmark(const QString& subtitle) : subtitle_(subtitle) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Ignored);
}

QFont Wordmark::titleFont() const {
    QFont large = font();
    large.setPixelSize(qRound(font().pixelSize() * 1.55));
    large.setLetterSpacing(QFont::PercentageSpacing, 108);
    return large;
}

QSize Wordmark::sizeHint() const {
    const int words = std::max(QFontMetrics(titleFont()).horizontalAdvance(product::title),
                               fontMetrics().horizontalAdvance(subtitle_));
    return {qRound(font().pixelSize() * markAndGap) + words + 2, qRound(font().pixelSize() * markSide)};
}

void Wordmark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double em = font().pixelSize();
    const QRect mark = QRectF(0, (height() - markSide * em) / 2, markSide * em, markSide * em).toRect();
    theme::icon("norvane").paint(&painter, mark);
    const QRect words(qRound(markAndGap * em), mark.top(), width(), mark.height());
    painter.setPen(QColor(0xb9, 0xdd, 0xd0));
    painter.drawText(words, Qt::AlignBottom, subtitle_);
    painter.setPen(Qt::white);
    painter.setFont(titleFont());
    painter.drawText(words, subtitle_.isEmpty() ? Qt::AlignVCenter : Qt::AlignTop, product::title);
}

SitePicture::SitePicture(const QString& path) : picture_(path) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Ignored);
}

QSize SitePicture::sizeHint() const {
    // The usual pictures are 59 pixels high, and so show unscaled with letters of 14.
    const int height = font().pixelSize() * 59 / 14;
    // A null picture has height 0, so the test also prevents a division by zero.
    return {picture_.isNull() ? 0 : picture_.width() * height / picture_.height(), height};
}

void SitePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Bounded by the hint, so a tall layout does not enlarge the picture, while a tight one
    // shrinks it in proportion.
    const QSize fitted = picture_.size().scaled(size().boundedTo(sizeHint()), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, (height() - fitted.height()) / 2), fitted), picture_);
}

GroupSheet::GroupSheet(const QString& title, const QColor& colour) : title_(title), colour_(colour) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    (new QHBoxLayout(this))->setSpacing(0);
    // The layout has to exist by now, since this sets its margins.
    fitMargins();
}

void GroupSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        fitMargins();
}

void GroupSheet::fitMargins() {
    const int em = font().pixelSize();
    // With letters of 14: 7 at the sides, 35 above for the title, and 9 below, of which 2 are for
    // the shadow.
    layout()->setContentsMargins(em / 2, em * 5 / 2, em / 2, em / 2 + 2);
}

void GroupSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double em = font().pixelSize();
    // The half pixels put the thin outline on pixel centres, which keeps it sharp; the further 2
    // below leave room for the shadow.
    const QRectF sheet = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 74, 62, 14));
    painter.drawRoundedRect(sheet.translated(0, 2), em * 0.8, em * 0.8);
    painter.setPen(QColor(0xd8, 0xe1, 0xdc));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(sheet, em * 0.8, em * 0.8);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    painter.drawRoundedRect(QRectF(em * 1.15, em * 1.05, em * 0.28, em * 1.05), em * 0.14, em * 0.14);
    QFont heading = font();
    heading.setLetterSpacing(QFont::PercentageSpacing, 108);
    painter.setFont(heading);
    painter.setPen(colour_.darker(120));
    painter.drawText(QRectF(em * 1.95, em * 0.55, width(), em * 2), Qt::AlignVCenter, title_);
}

// The banner has no parent yet, so the caller has to give it one or delete it.
QWidget* makeBanner(const QString& subtitle) {
    auto* banner = new Masthead;
    banner->setFixedHeight(84);
    banner->setMinimumWidth(460);
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(new Wordmark(subtitle));
    layout->addStretch();
    return banner;
}

} // namespace nv
