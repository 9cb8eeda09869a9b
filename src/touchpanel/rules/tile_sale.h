#pragma once

#include "touchpanel/rules/tile_profile.h"

namespace nv::touch {

/// The touch of a goods tile, whose code is a goods number, a barcode or a composite barcode. A blank code does
/// nothing.
void sellGoods(Till& till, const TileProfile& profile, const QString& code);

} // namespace nv::touch
