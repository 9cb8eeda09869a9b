#pragma once

#include "touchpanel/rules/tile_profile.h"

namespace nv::touch {

/// What a tile's code stands for.
struct ReadCode {
    std::optional<Row> goods;
    std::optional<Decimal> price; ///< Of a composite barcode whose goods part was found.
    QString remark;               ///< Of a composite barcode, found or not.
};

/// Reads a composite barcode, where the tile knows them, and otherwise a goods number or a barcode.
ReadCode readCode(const Till& till, Source& source, const TileProfile& profile, const QString& code);

/// The price for the order's customer. A price of 0 becomes the list price.
Decimal tilePrice(const Till& till, Source& source, const TileProfile& profile, const ReadCode& read);

/// The price of the first tier that reaches `quantity`, else of the last tier, else the list price.
Decimal batchPrice(const Row& goods, Decimal quantity);

} // namespace nv::touch
