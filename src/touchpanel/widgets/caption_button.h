#pragma once

#include "touchpanel/widgets/card.h"
#include "touchpanel/widgets/look.h"

namespace nv::touch {

/// What a panel's button shows.
struct Face {
    QString gname; ///< The caption.
    Look look;
    QString gprice;        ///< The price text.
    QString gnote;         ///< The quantity text.
    bool pselect = false;  ///< Chosen.
    bool checkBox = false; ///< An option, which also shows a tick when it is chosen.
};

/// The button of every panel: a menu, category, item, group, option or taste.
class CaptionButton : public Card {
public:
    using Card::Card;

    const Face& face() const { return face_; }
    void setFace(Face face);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCheckBox(QPainter& painter, const QRectF& box) const;

    Face face_;
};

} // namespace nv::touch
