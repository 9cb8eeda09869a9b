#pragma once

#include "touchpanel/tables/table_map.h"

class QButtonGroup;

namespace nv::touch {

/// A table-map form for tests and pictures: a key for each action above the map, and scripts in place of its dialogs.
class TableMapForm : public QWidget, public TableMapHost {
public:
    TableMapForm(Station& station, const Sources& branches, TableKind kind, const QString& area);

    Sources sources;
    HostLook look;
    TableMap* const map;

    std::function<Verification(VerificationForm)> inVerification; ///< Without a script the waiter fails.
    std::function<void(const OrderCall&)> inOrderForm;
    std::function<bool(Cursor& pieces)> inSplitForm; ///< Without a script the split is abandoned.
    bool timerRuns = true;
    std::optional<Row> layoutFields;

    /// Draws the area's rows of `tstable`, one for each table.
    void drawTables();

    void runTimer(bool running) override;
    Cursor& layoutRows() override { return tstable_v_; }
    void showLayoutFields(const Row& table) override { layoutFields = table; }
    Verification verifyWaiter(VerificationForm form) override;
    void takeOrder(const OrderCall& call) override;
    bool dividePieces(const QString& tableno, const QString& areano, int key, Cursor& pieces) override;

private:
    QButtonGroup* actions_;
    Cursor tstable_v_;
};

} // namespace nv::touch
