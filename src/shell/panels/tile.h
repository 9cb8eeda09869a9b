#pragma once

#include "classes/controls/control.h"

#include <QColor>

class QAbstractButton;

namespace nv {

struct TileLook {
    enum class Badge { Filled, Pale, None };

    QString icon; ///< A line picture of resources/icons, which is drawn in the tile's colour.
    QColor colour;
    Badge badge = Badge::Filled;
};

/// A large button: a picture with a caption beneath it. All its measures follow its font.
class Tile : public ControlOf<Tile> {
public:
    Tile(stdforms& form, const QString& name, const QString& caption, const TileLook& look, Action action);

    bool When() override { return isVisible() && isEnabled(); }
    /// Enter and Space press it; an arrow goes to the nearest tile on that side.
    bool KeyPress(const QKeyEvent& key) override;
    bool takesClickFocus() const override { return false; }
    /// Site programs press it with `click()`, as they press any button.
    bool hasMethod(const QString& name) override;
    Value callMethod(const QString& name, const Values& arguments) override;

protected:
    void showCaption() override;

private:
    Tile* neighbour(QPoint direction) const;

    QAbstractButton* button_;
};

} // namespace nv
