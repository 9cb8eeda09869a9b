#pragma once

#include "touchpanel/rules/choices.h"
#include "touchpanel/widgets/paged_panel.h"

namespace nv::touch {

/// The window that holds the option panels.
class OptionHost {
public:
    virtual ~OptionHost() = default;
    /// The summary boxes: names and prices of what is chosen.
    virtual void showChoices(const Choices& choices) = 0;
    /// The quantity form `tqtyadd`, or `mtqtyadd` on a mobile station.
    virtual int askQuantity(bool mobile) = 0;
};

/// The panels of an option window. For sizes and seasonings: `menuctn`, `menuctno` with the group buttons
/// (`gmenubtno`) and `menuctnoi`, paged by `pointbtns`. For a set meal: `menuctnp` (`gmenubtnp`) and `menuctnpi`,
/// paged by `pointbtnp`. Sizes, seasonings and set items are option buttons (`gmenubtns`).
class OptionPanels : public QWidget {
public:
    struct Shapes {
        PanelShape sizes;
        PanelShape groups;
        PanelShape options;
    };

    /// Shows the sizes, the groups and the options of the first group. What it is given outlives it.
    OptionPanels(Station& station, Source& source, OptionHost& host, const HostLook& look, const OptionRequest& request,
                 const Shapes& shapes);

    const Choices& choices() const { return chooser_.choices(); }

private:
    PanelContent sizeContent();
    PanelContent groupContent();
    PanelContent optionContent();
    Cursor groups();
    void nameSeasoningGroup(Row& group);
    void chooseGroup(const Row& group);
    Face optionFace(const Row& option) const;
    void touchOption(const Row& option);

    Station& station_;
    Source& source_;
    OptionHost& host_;
    const HostLook& look_;
    const OptionRequest request_;
    OptionChooser chooser_;
    QString ptsgsno_; ///< The group whose options are on show.
    PagedPanel* groups_;
    PagedPanel* options_;
};

} // namespace nv::touch
