#pragma once

#include "touchpanel/rules/closing_step.h"

namespace nv::touch {

/// Which steps of a sale one kind of goods tile has, and where it finds their settings.
struct TileProfile {
    const ClosingProfile& closing;
    Setting pricingRule;
    Setting standardCost;               ///< On: a line costs `scost`, otherwise `cost`.
    std::optional<Setting> accumulates; ///< On: a touch raises the goods' line.
    int dealerLevels = 5;               ///< A higher level pays the list price.
    /// The rules that only the full tile has: composite barcodes, discount goods, the stock warning, batch prices,
    /// special goods and promotions.
    bool fullRules = false;
    /// Without the stop-sale list, the switch for dealer prices, customers' price lists, photos and components.
    bool plain = false;
    /// Reads the server, writes `gamount`, and writes components whatever the settings say.
    bool onServer = false;
};

extern const TileProfile thobj;  ///< The full tile, over the local tables.
extern const TileProfile thobjs; ///< The server tile.
extern const TileProfile thobjp; ///< The plain tile, over the local tables.

} // namespace nv::touch
