#pragma once

// The one table of positions, widths and defaults. Built-in code reads a setting by its name here:
// `settings.isOn(setting::paymentsPostVouchers)`.

#include "core/setting.h"

namespace nv::setting {

// General switches
inline constexpr Setting renumberAfterRowDelete{'1', 26, 1, '0', "0"};
inline constexpr Setting browseButtonHidden{'1', 29, 1, '!'};
inline constexpr Setting dateFormat{'1', 31, 1, '1', "0"};
inline constexpr Setting passwordChecking{'1', 40, 1, '1', "0"};
inline constexpr Setting gridCodesMatchByBeginning{'1', 61};
inline constexpr Setting deleteKeepsLines{'1', 76};
inline constexpr Setting codesInCapitals{'1', 80};
inline constexpr Setting ownPageSetup{'1', 85};
inline constexpr Setting changeLog{'1', 104, 1, '1', "0"};
inline constexpr Setting exportButtonHidden{'1', 108, 1, '!'};
inline constexpr Setting adjustButtonsHidden{'1', 111};
inline constexpr Setting noQuestionAfterSave{'1', 113};
inline constexpr Setting english{'0', 97, 1, '!'};

// Decimals
inline constexpr Setting amountDecimals{'1', 252, 1, '1', "0"};
inline constexpr Setting quantityDecimals{'1', 261, 1, '1', "0"};
inline constexpr Setting priceDecimals{'1', 262, 1, '1', "2"};
inline constexpr Setting totalDecimals{'1', 263, 1, '1', "0"};

} // namespace nv::setting
