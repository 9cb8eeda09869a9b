/*
 * Names the places in the parameter strings that steer the ordering panel, as compile-time
 * constants without any logic. Each gives the string's digit and a position in it, and where
 * needed a length and a further character. The three kinds of goods tile have places of their own
 * for pricing, tax and editing, so that one can be set without the others.
 */
#pragma once

// The places of the parameter strings that only the ordering panel reads. They are read afresh at every touch.

#include "core/setting_table.h"

namespace nv::setting::panel {

// Prices and looks
inline constexpr Setting ownCurrency{'0', 95, 1, '!'};
// Takes places 92 to 94; `ownCurrency` stands right behind them at 95.
inline constexpr Setting currencyText{'0', 92, 3};
inline constexpr Setting optionsWearOwnLook{'6', 55};

// Item button
inline constexpr Setting standardCost{'1', 328, 1, '0'};
inline constexpr Setting itemsMayForbidDiscount{'3', 381};
inline constexpr Setting customerDiscount{'8', 317};
// From here to `bundlePromotion` the switches stand side by side, at 362 to 366 of string '8'.
inline constexpr Setting timedSale{'8', 362};
inline constexpr Setting timedPromotion{'8', 363};
inline constexpr Setting quantityPromotion{'8', 364};
inline constexpr Setting fullAmountPromotion{'8', 365};
inline constexpr Setting bundlePromotion{'8', 366};
inline constexpr Setting taxRateOfOrder{'4', 235, 1, '!'};

// Customer display
inline constexpr Setting poleDisplay{'3', 91};
// Shares its place with `poleDisplay` and differs in the last value, so one character of the
// string governs both displays.
inline constexpr Setting secondScreen{'3', 91, 1, '2'};
inline constexpr Setting secondScreenLines{'8', 390};
inline constexpr Setting poleChinese{'8', 396, 1, '0'};
inline constexpr Setting poleWidth{'8', 397, 2};
inline constexpr Setting poleLayout{'7', 367};
inline constexpr Setting plainPoleDisplay{'1', 300};
inline constexpr Setting plainPoleChinese{'1', 387, 1, '0'};

// Goods tile
inline constexpr Setting noDealerPrices{'1', 274, 1, '0'};
inline constexpr Setting tilePricingRule{'3', 133};
inline constexpr Setting compositeBarcodes{'5', 206};
// Three pairs of start and length begin here, two characters for each number, and fill 207 to 218
// without a gap; a wider one would run into the next.
inline constexpr Setting barcodeGoodsStart{'5', 207, 2};
inline constexpr Setting barcodeGoodsLength{'5', 209, 2};
inline constexpr Setting barcodePriceStart{'5', 211, 2};
inline constexpr Setting barcodePriceLength{'5', 213, 2};
inline constexpr Setting barcodeRemarkStart{'5', 215, 2};
inline constexpr Setting barcodeRemarkLength{'5', 217, 2};
inline constexpr Setting tileAccumulates{'9', 393};
inline constexpr Setting safetyStockWarning{'9', 397};
inline constexpr Setting batchPrices{'9', 392};
inline constexpr Setting componentLines{'7', 84};
inline constexpr Setting tileTimedPromotion{'9', 299};
inline constexpr Setting tileQuantityPromotion{'9', 300};
inline constexpr Setting tileTaxByGoods{'5', 394, 1, '!'};
inline constexpr Setting tileOpensEditing{'7', 255};
inline constexpr Setting tileSecondScreen{'6', 208};
inline constexpr Setting tileSecondScreenLines{'6', 308};
// Layout, language and width fill 380 to 383, right behind the same three of the server tile at
// 376 to 379.
inline constexpr Setting tilePoleLayout{'6', 380};
inline constexpr Setting tilePoleChinese{'6', 381, 1, '0'};
inline constexpr Setting tilePoleWidth{'6', 382, 2};

// Server goods tile
inline constexpr Setting serverTilePricingRule{'4', 79};
inline constexpr Setting serverTileTaxByGoods{'3', 386, 1, '!'};
inline constexpr Setting serverTileOpensEditing{'4', 81};
inline constexpr Setting serverTilePoleDisplay{'4', 80};
inline constexpr Setting serverTilePoleLayout{'6', 376};
inline constexpr Setting serverTilePoleChinese{'6', 377, 1, '0'};
inline constexpr Setting serverTilePoleWidth{'6', 378, 2};

// Plain goods tile
inline constexpr Setting plainTilePricingRule{'6', 32};
inline constexpr Setting plainTileOpensEditing{'6', 33};
inline constexpr Setting plainTileAccumulates{'6', 34};
inline constexpr Setting plainTileStandardCost{'6', 40};
inline constexpr Setting plainTileTaxByGoods{'6', 41};

// Table map
inline constexpr Setting waiterVerifies{'8', 369, 1, '0'};
inline constexpr Setting firstVerificationForm{'7', 323, 1, '0'};
inline constexpr Setting stationIsComputerName{'0', 96, 1, '!'};
// Five characters, 258 to 262.
inline constexpr Setting surchargePercent{'7', 258, 5};
inline constexpr Setting tablesShowAmount{'7', 340};
inline constexpr Setting compactPieces{'7', 350, 1, '0'};
// The two percentages hold two characters each, 358 to 361, and so end right before `timedSale` at
// 362.
inline constexpr Setting firstWarningPercent{'8', 358, 2};
inline constexpr Setting secondWarningPercent{'8', 360, 2};

} // namespace nv::setting::panel
