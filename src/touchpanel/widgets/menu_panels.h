#pragma once

#include "touchpanel/rules/till.h"
#include "touchpanel/widgets/paged_panel.h"

namespace nv::touch {

/// The three-level menu: `menuctn` with the menu buttons (`mmenubtn`), `kindctn` with the category buttons
/// (`kmenubtn`) and `goodctn` with the item buttons (`gmenubtn`), each with its paging pair (`pointbtn`).
class MenuPanels : public QWidget {
public:
    struct Shapes {
        PanelShape menus;
        PanelShape categories;
        PanelShape items;
    };

    /// Fills the menu panel. The till and the look outlive it.
    MenuPanels(Till& till, const HostLook& look, const Shapes& shapes);

    /// The menu and category on show, and the first item of their first page.
    const ItemKey& chosen() const { return chosen_; }

private:
    PanelContent menuContent();
    PanelContent categoryContent();
    PanelContent itemContent();
    Look lookOf(int defaultBack, const Value& back, const Value& fore, const QString& fontText) const;
    void chooseMenu(const QString& menu);
    void showItems();

    Till& till_;
    const HostLook& look_;
    ItemKey chosen_;
    std::optional<Row> category_; ///< The chosen one, whose colour and font serve the items that have none.
    PagedPanel* menuctn_;
    PagedPanel* kindctn_;
    PagedPanel* goodctn_;
};

} // namespace nv::touch
