#pragma once

// What the reports of member fees print: slips, notices, receivables and receipts.

#include "cash/rules/calendar.h"
#include "core/reporting/report_runner.h"

namespace nv {

class Store;

/// The stored lines of one charge slip; none when it has no stored line.
std::vector<Report> chargeSlip(Station& station, const QString& tradeno);

/// Which charge lines a notice or list takes. Bounds are whole codes, both ends included.
struct ChargeChoice {
    QString firstMember;
    QString lastMember;
    Days due;
    QString firstItem;
    QString lastItem;
    QString memberKind; ///< Blank for every kind; otherwise the whole kind.
    /// The fields of each line that are printed, of chargeFieldNames(); "*" for every one.
    QStringList printed{"*"};
};

/// The fields that a line of a charge list has: its own, its item's name, and its member's name, address,
/// telephone, post code, contact, fax and kind.
QStringList chargeFieldNames(Store& store);

enum class NoticeKind { Mail, Standard, Reminder };

/// The open lines, each with its member's address, for a notice; the reminder with its text.
/// Throws Refusal when there is none.
Report chargeNotices(Station& station, const ChargeChoice& choice, NoticeKind kind, const QString& text = {});

enum class LineState { Closed = 1, Open = 0, All = 3 };

/// The lines in one state. Throws Refusal when there is none.
Report chargeLines(Station& station, const ChargeChoice& choice, LineState state);

/// What was charged and what was settled of it, for each member. Throws Refusal when there is nothing.
Report chargeTotals(Station& station, const ChargeChoice& choice);

struct ReceiptsChoice {
    QString firstMember;
    QString lastMember;
    Days paid;
    QString firstItem;
    QString lastItem;
    QString members; ///< Codes, each followed by a comma; empty for every member of the range.
    QString items;   ///< The same for items.
    bool detail = false;
    enum class Order { Date, Member, Number, Item } order = Order::Date;
};

/// The members of a range of codes, in their order, each with a tick `selmark` for the clerk to choose by.
Cursor membersToTick(Store& store, const QString& first, const QString& last);
/// The same for fee items.
Cursor itemsToTick(Store& store, const QString& first, const QString& last);

/// The payments of a period, or with `detail` their lines. Throws Refusal when there is none.
Report periodReceipts(Station& station, const ReceiptsChoice& choice);

/// The payment lines of a range of payments and items, by member and item, for receipts.
/// Throws Refusal when there is none.
Report feeReceipts(Station& station, const QString& firstPayment, const QString& lastPayment, const QString& firstItem,
                   const QString& lastItem, const QString& ctmno);

} // namespace nv
