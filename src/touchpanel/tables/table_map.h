#pragma once

#include "touchpanel/tables/table_button.h"
#include "touchpanel/tables/table_store.h"

namespace nv::touch {

/// What a touch does in service mode.
enum class TableAction { Order, Clear, Reserve, Move, Split, Merge };

enum class VerificationForm { Class2, Class3 };

struct Verification {
    QString cUserno; ///< The waiter's sales number; blank when he failed.
    QString cSchno;  ///< A number that the form may hand back for the order.
};

/// The parameters of the order form `output4`.
struct OrderCall {
    Address address{5, 1};
    QString tableno;
    QString time; ///< hh:mm
    QString areano;
    QString salesno;
    bool paddmode = false; ///< As the host set it.
};

/// The form that holds the table map, with the modal forms that it opens for it.
class TableMapHost {
public:
    virtual ~TableMapHost() = default;

    /// `timer1`, which does the map's periodic work and must rest while a touch or a selection is under way.
    virtual void runTimer(bool running) = 0;
    /// `tstable_v`: the host's editable copy of the area's rows.
    virtual Cursor& layoutRows() = 0;
    /// Fills the layout fields `getkey2` to `getkey11` from the current one of those rows.
    virtual void showLayoutFields(const Row& table) = 0;

    virtual Verification verifyWaiter(VerificationForm form) = 0;
    /// It leaves the table's new state in `tstable`.
    virtual void takeOrder(const OrderCall& call) = 0;
    /// `sptable`. It gives `pieces` a row for each piece, one of them with the table's own number. False: abandoned.
    virtual bool dividePieces(const QString& tableno, const QString& areano, int key, Cursor& pieces) = 0;
};

/// What the host and the buttons share. Carrying out a clear, a reservation or a merge is the host's work.
struct TableMapState {
    TableAction pcmdtype = TableAction::Order; ///< The action chosen.
    QString pnowareano;                        ///< The area on show.
    std::vector<int> ppklist;                  ///< The keys collected to clear, reserve or merge.
    TableMove move;                            ///< The source of a move.
    QString paddtableno;                       ///< The main table of a merge,
    int paddtablepk = 0;                       ///< and its key.
    bool paddmode = false;                     ///< For the next order form.
    QString xSchno;                            ///< The last number that a verification handed back.
    int pprepkno = 0;                          ///< The table selected in layout mode.
    bool ptablemove = false;                   ///< The host is moving tables,
    bool ptablesize = false;                   ///< or resizing them.
};

/// `tablectn`: the table buttons of one area, at their places.
class TableMap : public QWidget {
public:
    /// What it is given outlives it.
    TableMap(Station& station, const Sources& sources, TableMapHost& host, const HostLook& look, TableKind kind);

    TableMapState state;

    /// Sets up the button of a row of `tstable`, adding it when it is not there yet.
    TableButton& draw(const Row& table);
    /// Null when the table is not on the map.
    TableButton* button(int key) const;
    void remove(int key);

private:
    friend class TableTouch;

    Station& station_;
    const Sources& sources_;
    TableMapHost& host_;
    const HostLook& look_;
    const TableKind kind_;
    std::map<int, TableButton*> buttons_;
};

} // namespace nv::touch
