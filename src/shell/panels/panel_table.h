#pragma once

#include "core/rights.h"

#include <QColor>

#include <vector>

namespace nv {

/// How much a tile stands out: the daily work has a filled picture, lists and tables have a pale one.
enum class Emphasis { Pale, Filled };

/// A tile that opens a window.
struct HotSpot {
    QString window;
    Address address; ///< Of the menu's function whose rights apply; bar 0 for none.
    QString caption;
    QString icon;
    Emphasis emphasis = Emphasis::Pale;
    Right right = Right::Open;
};

struct HotSpotGroup {
    QString title;
    QColor colour;
    std::vector<HotSpot> spots;
};

enum class PanelIcon { About, Service, ToDo, Calls, Mail, Sms, Backup, Exit, Settings, Help };

enum class PanelKind { Customers, Members, IncomeAndExpense, Hub };

struct PanelDefinition {
    PanelKind kind;
    QString name;
    QString title;
    std::vector<std::vector<HotSpotGroup>> rows; ///< From the top, in the order of the work.
    std::vector<PanelIcon> icons;

    std::vector<HotSpot> hotSpots() const;
};

/// The four desktop panels.
const std::vector<PanelDefinition>& desktopPanels();

} // namespace nv
