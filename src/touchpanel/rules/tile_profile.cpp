/*
 * Sets up the three tile profiles, which the sale and pricing code consult for each step. The
 * server tile names no `accumulates`, so `lineToRaise` finds nothing there and goods sold again
 * get a new line.
 */
#include "touchpanel/rules/tile_profile.h"

namespace nv::touch {

namespace panel = setting::panel;

const TileProfile thobj{
    .closing = closing::localTile,
    .pricingRule = panel::tilePricingRule,
    .standardCost = panel::standardCost,
    .accumulates = panel::tileAccumulates,
    .dealerLevels = 9,
    .fullRules = true,
};

const TileProfile thobjs{
    .closing = closing::serverTile,
    .pricingRule = panel::serverTilePricingRule,
    .standardCost = panel::standardCost,
    .onServer = true,
};

const TileProfile thobjp{
    .closing = closing::plainTile,
    .pricingRule = panel::plainTilePricingRule,
    .standardCost = panel::plainTileStandardCost,
    .accumulates = panel::plainTileAccumulates,
    .plain = true,
};

} // namespace nv::touch
