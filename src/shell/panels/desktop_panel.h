#pragma once

#include "classes/forms/stdforms.h"
#include "shell/panels/panel_table.h"

namespace nv {

class Tile;

/// The home screen: a masthead, the hot spots in their groups, and a foot with the row of icons. It fills the frame
/// behind every other window, and scales with it.
class DesktopPanel : public stdforms {
public:
    DesktopPanel(const Opening& opening, const PanelDefinition& definition);

    bool KeyPress(const QKeyEvent& key) override;
    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;

protected:
    /// No tile has the focus until a key asks for it.
    void opened() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeMasthead();
    QWidget* makeBoard();
    QWidget* makeFoot();
    QLayout* makeCredits();
    Tile& makeHotSpot(const HotSpot& spot, const QColor& colour);
    Tile& makeIcon(PanelIcon icon);
    void scaleToWindow();
    void setAnchors();

    void open(const HotSpot& spot);
    void openWizard(bool isOn, const QString& wizard, const QString& window);
    void press(PanelIcon icon);
    bool offersSms() const;
    void openHomePage();
    void adjust();

    const PanelDefinition& definition_;
    QString pnorvane_url_; ///< The page that a site's own title picture opens, on the customer panel.
    QWidget* masthead_;
    QWidget* board_;
    QWidget* foot_;
    std::vector<Tile*> hotSpots_;
    std::vector<Tile*> icons_;
};

void registerDesktopPanels(Registry& registry);

} // namespace nv
