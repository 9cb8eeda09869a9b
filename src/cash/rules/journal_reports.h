#pragma once

// What the reports of the cash journal print: the vouchers' lines of a period, listed, totalled by item or by month.

#include "cash/rules/calendar.h"
#include "core/reporting/report_runner.h"

namespace nv {

/// The journal of a period after the balance brought forward, with the balance after each row: one row for each
/// line, or with `byDay` for each day. The opening row has `carried` 1.
Report periodJournal(Station& station, Days period, bool byDay);

struct ItemChoice {
    Days period;
    QString firstItem;
    QString lastItem;
    QString ctmno; ///< Blank for every customer.
};

/// Income and expense for each item; with `runningSum`, also the running sum of income less expense.
Report itemTotals(Station& station, const ItemChoice& choice, bool runningSum);

/// The lines of a period and item range, of one customer and one goods code when they are given.
Report itemLines(Station& station, const ItemChoice& choice, const QString& goodno);

/// The lines of a period and customer range, of one goods code when it is given. Throws Refusal when none is.
Report customerLines(Station& station, Days period, const QString& firstCustomer, const QString& lastCustomer,
                     const QString& goodno);

/// The income, or with `expense` the expense, of each item in each month of a year.
Report monthsOfYear(Station& station, int year, const ItemChoice& choice, bool expense);

} // namespace nv
