#pragma once

#include "touchpanel/tables/table_map.h"
#include "touchpanel/tables/table_row_store.h"

namespace nv::touch {

/// One touch on a table button. A refusal that leaves action and timer as they are is thrown, and so is a failed query.
class TableTouch {
public:
    TableTouch(TableMap& map, const TableButton& touched);

    void run();

private:
    void selectForLayout();
    void collectToClear();
    void collect(int key, Outline outline);
    void pickForMerge();

    void order();
    Verification verifyWaiter();
    /// False when the order form did not open.
    bool orderAsVerifiedWaiter();
    void openOrderForm(const QString& salesno);
    void showAfterOrder();

    void pickMoveSource();
    void pickMoveTarget();
    void splitOrRestore();
    void split(const Row& main);
    void restore(const Row& touched);

    bool isFull() const { return map_.kind_ == TableKind::Full; }
    TableStore& store();
    /// Does nothing when the table has no button.
    void onButton(int key, const std::function<void(TableButton&)>& change);
    /// Runs a write. When it is refused or fails, the reason is shown and the answer is false.
    bool written(const std::function<void()>& write);
    /// Back to ordering, with the timer running.
    void endAction();
    void endAction(const QString& message);

    TableMap& map_;
    TableMapState& state_;
    TableMapHost& host_;
    Station& station_;
    // What the button said at the touch: the host may draw the map anew while one of its forms is open.
    const int key_;
    const QString tableno_;
    const QString condition_;
    const Binding binding_;
    const bool inLayoutMode_;
    Source& source_;
    TableRowStore tables_;
    AreaRowStore areaRow_;
};

} // namespace nv::touch
