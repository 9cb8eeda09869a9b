#pragma once

#include "touchpanel/tables/table_state.h"
#include "touchpanel/widgets/card.h"
#include "touchpanel/widgets/look.h"

namespace nv::touch {

enum class TableKind {
    Full,   ///< `tablebtn`: a row for each table.
    Simple, ///< `nvtablebtn`: a row for each area, no lights, and only order, clear and move.
};

enum class Outline { None, Layout, Action, MergeMember };

/// What a table button shows.
struct TableFace {
    QString tbname;        ///< The caption.
    QString tbintime;      ///< The arrival time.
    QString tbinpno;       ///< Guests and amount.
    QString tbnowcond;     ///< The state.
    Look look;             ///< The face's colour and the caption's font.
    int curvature = 0;     ///< From 0, square, to 99, round.
    bool compact = false;  ///< Only caption and time, for a small piece.
    TimeUsed time;         ///< The bar and the lights `notelight` and `notelight2`.
    bool prnlight = false; ///< The order has been printed.
    Outline outline = Outline::None;
};

/// One table of the map.
class TableButton : public Card {
public:
    TableButton(Station& station, const HostLook& look, TableKind kind, int key, QWidget* map);

    const int ppkno;       ///< The table's key within its area.
    bool prunmode = false; ///< Layout mode: a touch selects the table.
    QString pnowtableno;   ///< The table's number.
    Binding ptablebind = Binding::Independent;

    const TableFace& face() const { return face_; }
    /// Place, shape, caption and state, all from a row of `tstable`.
    void setUp(const Row& table);
    /// Texts and colour. The print light is only ever switched on here.
    void showState(const Row& table);
    /// Nothing leaves the bar and its lights as they are.
    void showTime(const std::optional<TimeUsed>& time);
    void showPrinted(bool printed);
    void setOutline(Outline outline);
    /// The elapsed-time bar: the face's whole width stands for the dining time, and a table that has stayed longer
    /// has a bar longer than its face.
    QRectF timeBar() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintTexts(QPainter& painter) const;
    void paintTime(QPainter& painter) const;
    /// Within the padding, and within the curve of a round face.
    QRectF inner() const;
    int colourOfState(const Row& table) const;

    Station& station_;
    const HostLook& look_;
    const TableKind kind_;
    TableFace face_;
};

} // namespace nv::touch
