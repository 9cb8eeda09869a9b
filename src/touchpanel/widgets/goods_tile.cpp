#include "touchpanel/widgets/goods_tile.h"

#include "classes/look/theme.h"
#include "touchpanel/rules/tile_sale.h"

#include <QPainter>

namespace nv::touch {

GoodsTile::GoodsTile(Till& till, const TileProfile& profile, QWidget* parent) : Card(parent), till_(till) {
    connect(this, &Card::clicked, this, [this, &profile] { sellGoods(till_, profile, code_); });
}

void GoodsTile::setGoods(const TileGoods& goods) {
    code_ = goods.pgoodno.trimmed();
    const bool filled = !code_.isEmpty();
    const bool pictured = filled && till_.variables.pshowpic && !goods.ppath.trimmed().isEmpty();
    const bool priced = filled && till_.variables.pshowpri && !goods.pprice.isZero();
    picture_ = pictured ? QPixmap(till_.station.path(goods.ppath.trimmed())) : QPixmap();
    // Its box takes the price mask of nines, which has no thousands commas.
    price_ = priced ? goods.pprice.toString(till_.decimals().cPridec) : QString();
    setText(filled ? QString(goods.pgoodname).replace('&', "&&") : QString());
    update();
}

void GoodsTile::paintEvent(QPaintEvent* /*event*/) {
    if (code_.isEmpty())
        return;
    QPainter painter(this);
    paintCard(painter, palette().color(QPalette::Base), false);
    QFont large = font();
    large.setPointSize(14);
    painter.setFont(large);
    const int lineHeight = painter.fontMetrics().height();
    QRect nameArea = rect().adjusted(padding, padding, -padding, -padding / 2);
    if (!price_.isEmpty()) {
        painter.setPen(theme::accent);
        painter.drawText(nameArea, Qt::AlignBottom | Qt::AlignRight, price_);
        nameArea.setBottom(nameArea.bottom() - lineHeight);
    }
    if (!picture_.isNull()) {
        const QRect pictureArea = nameArea.adjusted(0, 0, 0, -lineHeight - padding / 2);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(pictureArea, picture_);
        nameArea.setTop(nameArea.bottom() - lineHeight);
    }
    painter.setPen(palette().color(QPalette::Text));
    paintFitted(painter, nameArea, text(), Qt::AlignCenter | Qt::TextHideMnemonic);
}

} // namespace nv::touch
