#pragma once

#include "touchpanel/rules/totals.h"

namespace nv::touch {

enum class PoleSwitch {
    On,
    FromOne, ///< On from "1" upwards.
};

/// Where a class finds the settings of its pole display. Without a width and a layout it has the plain ones.
struct PoleProfile {
    Setting shown;
    Setting chinese;
    std::optional<Setting> width;
    std::optional<Setting> layout;
    PoleSwitch switchedBy = PoleSwitch::On;
    const char* totalLabel = "小計：";
};

/// How the touch of one class ends.
struct ClosingProfile {
    std::variant<MenuTotalling, TileTotalling> totalling;
    bool addsItems = false; ///< A menu's item button: it gives lines their keys, names the item and moves the grid on.
    bool countsLines = false; ///< Tiles always do.
    std::optional<PoleProfile> pole;
    std::optional<Setting> screenSummary; ///< On: the second screen gets the summary,
    std::optional<Setting> screenLines;   ///< and with this one too, the lines.
    std::optional<Setting> editing;       ///< On: the host's editing opens on the current line.
};

namespace closing {
extern const ClosingProfile itemButton;
extern const ClosingProfile shortMenuItem;
extern const ClosingProfile taste;
extern const ClosingProfile localTile;
extern const ClosingProfile serverTile;
extern const ClosingProfile plainTile;
} // namespace closing

/// What a touch did.
struct Touched {
    QString name;           ///< Of the item, or of the tile's goods.
    int currentLine = 0;    ///< The key of the line to make current; 0 for the last line.
    std::vector<int> lines; ///< The keys of the lines for the second screen, the one touched first.
    bool raised = false;    ///< That line was there before.
    bool refused = false;   ///< A promotion refused the item, so the boxes that tell of it stay.
    bool keypad = false;    ///< Open the quantity keypad on the current line.
};

/// Totals the order, moves the grid and tells the customer. `source` has the goods of a tile.
void closeTouch(Till& till, Source& source, const ClosingProfile& profile, const Touched& touched);

} // namespace nv::touch
