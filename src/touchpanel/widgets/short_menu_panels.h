#pragma once

#include "touchpanel/rules/till.h"
#include "touchpanel/widgets/paged_panel.h"

namespace nv::touch {

/// The short menu, which reads only local tables: `kindctn` with the category buttons (`tmenubtn`) and `goodctn` with
/// the item buttons (`tgmenubtn`), paged by `pointbtnt`, and `menuctn` with the taste buttons (`tamenubtn`), paged by
/// `tapointbtn`.
class ShortMenuPanels : public QWidget {
public:
    struct Shapes {
        PanelShape categories;
        PanelShape items;
        PanelShape tastes;
    };

    /// Fills the category and taste panels. The till and the look outlive it.
    ShortMenuPanels(Till& till, const HostLook& look, const Shapes& shapes);

    /// Marks the tastes of the order's current line. The host calls it when the user moves to another line.
    void followCurrentLine();

private:
    PanelContent categoryContent();
    PanelContent itemContent();
    PanelContent tasteContent();

    Till& till_;
    const HostLook& look_;
    QString ptsmenuno_; ///< The chosen category.
    PagedPanel* kindctn_;
    PagedPanel* goodctn_;
    PagedPanel* menuctn_;
};

} // namespace nv::touch
