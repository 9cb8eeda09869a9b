#pragma once

#include "platform/store/cursor.h"

namespace nv::touch {

/// What `okind` says of a line. An ordinary line has none.
namespace mark {
inline const QString promoted = "促"; ///< At a promotion price, or added by a promotion.
inline const QString attached = "附"; ///< Part of a set meal or of an assembled goods.
inline const QString discount = "折";
inline const QString cancelled = "刪";
} // namespace mark

/// In `gnote15`: the line has earned an add-on or a bundle and counts for no other.
inline const QString usedMark = "Y";

/// The boxes of the ordering form, as the host fills them and the closing step leaves them.
struct OrderBoxes {
    QString customer;    ///< `fgetkey2`
    QString invoiceKind; ///< `getkey11`
    Decimal amount;      ///< `getkey6`
    Decimal tax;         ///< `getkey7`
    QString name;        ///< `stextbox1`: of what was just sold.
    Decimal lineNumber;  ///< `stextbox2`
    Decimal total;       ///< `stextbox3`
    Decimal discounts;   ///< `stextbox4`
    Decimal itemCount;   ///< `stextbox5`
    int lineCount = 0;   ///< `stextbox8`
    Decimal quantities;  ///< `stextbox9`: of all lines together.
    Decimal quantity;    ///< `stextbox10`: of what was just sold.
};

/// The open order. Storing it is the host's work.
struct Order {
    Order();

    Row outp_v;      ///< The header.
    Cursor opitem_v; ///< The lines.
    OrderBoxes boxes;

    /// Keys and group numbers only grow: that of a removed line is not given again.
    int takeLineKey();
    int takeGroupNumber();
    /// A new current line with the next line number. It has no key yet.
    Row& appendLine();
    /// Null when no line has the key; 0 is no key.
    Row* lineWithKey(int key);
    /// Makes that line current, or else the last one.
    void goToLine(int key);
};

/// The line's mark, without blanks.
QString kindOf(const Row& line);
/// Builds the unit price from the base price and the add prices.
void addUpPrice(Row& line);

} // namespace nv::touch
