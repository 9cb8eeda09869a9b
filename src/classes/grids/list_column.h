#pragma once

#include "classes/controls/shown_text.h"
#include "platform/store/cursor.h"

namespace nv {

/// One column of a list: `{"會員代號", "ctmno"}`.
struct ListColumn {
    QString caption;
    QString field;
    int chars = 0;                            ///< Its width in Big5 bytes; 0 takes it from the field.
    NumberMask mask;                          ///< For a number; none shows as many decimals as it has.
    std::function<Value(const Row&)> compute; ///< In place of the field's value.
    bool tick = false;                        ///< Shown as a check box.
    bool button = false;                      ///< Shown as a button that bears its text.
    /// Shades the cells of the rows that it holds, as cells that take no input among those that do.
    std::function<bool(const Row&)> locked;
    bool hidden = false;
};

} // namespace nv
