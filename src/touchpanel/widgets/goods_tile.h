#pragma once

#include "touchpanel/rules/tile_profile.h"
#include "touchpanel/widgets/card.h"

#include <QPixmap>

namespace nv::touch {

/// What the host puts on a tile.
struct TileGoods {
    QString pgoodno;   ///< A goods number, barcode or composite barcode; blank for an empty tile.
    QString pgoodname; ///< The name shown.
    QString ppath;     ///< The picture's file.
    Decimal pprice;    ///< The price shown; that of the sale is worked out at the touch.
};

/// Shows one goods and sells it by the rules of its profile: `thobj`, `thobjs` or `thobjp`.
class GoodsTile : public Card {
public:
    GoodsTile(Till& till, const TileProfile& profile, QWidget* parent = nullptr);

    /// Also takes over whether the host shows pictures and prices.
    void setGoods(const TileGoods& goods);

    /// Null when pictures are off or the file is missing.
    const QPixmap& picture() const { return picture_; }
    /// Empty when prices are off or the price is 0.
    const QString& shownPrice() const { return price_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Till& till_;
    QString code_;
    QPixmap picture_;
    QString price_;
};

} // namespace nv::touch
