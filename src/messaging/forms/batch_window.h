#pragma once

#include "classes/forms/stdforms.h"
#include "customers/rules/ticked_rows.h"
#include "messaging/rules/delivery.h"

namespace nv {

/// The frame of the batch windows `mailctm`, `smsgctm` and `debtmsg`: a list of parties, one per row, each with every
/// field of a customer and the tick `sendmark`, from which the ticked rows are sent one after another. While they go
/// the window shows how far it is and stays drawn; a row that does not go stays listed and ticked, and is named.
/// The list holds whole only the rows that the clerk has changed: the rest are read from the store as they are shown
/// or sent, so that a list of every customer of a large office costs little more than their row ids.
class BatchWindow : public stdforms {
public:
    BatchWindow(const Opening& opening, const QString& caption);

protected:
    Cursor& list() { return list_; }
    /// The grid of the list: the code with the customer pick list, name, telephone, fax, address, then `target` (the
    /// field to which messages go) and the tick. Typing a code fills the row from the customer.
    xbrowse& listGrid(const QString& codeCaption, const QString& nameCaption, const QString& target,
                      const QString& targetCaption, const QString& tickCaption);
    /// The button that ticks every row, or none when the first row is ticked.
    scmdbtn& tickAllButton();
    /// Replaces the list with these rows, which have every field of a customer and `sendmark`, unticked;
    /// "W無此期間資料" when there are none.
    void showList(std::shared_ptr<ChunkedRows> rows);

    /// Removes the rows that are not ticked or lack a code or `target`. Refuses with "W傳送資料未建立!" when no row
    /// is left.
    void keepSendable(const QString& target);

    struct Outcome {
        QStringList unsent; ///< The `name` of each row that did not go.
        bool stopped = false;
    };
    /// Sends each row with `send`, showing `progress` (rows done, rows in all). A row that went is unticked.
    Outcome sendEach(const std::function<QString(int, int)>& progress, const std::function<Delivery(Row&)>& send,
                     const std::function<QString(const Row&)>& name);

private:
    void fillFromCustomer(const QString& target);
    void tickAll();

    TickedRows list_;
    xbrowse* grid_ = nullptr;
};

} // namespace nv
