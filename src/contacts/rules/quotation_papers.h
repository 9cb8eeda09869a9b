#pragma once

#include "core/reporting/report_runner.h"
#include "platform/store/store.h"

namespace nv {

class Station;

/// The quotation to send: its lines with the goods' names, and the quotation and its customer in the variables.
/// `withPhotos` takes the layout with each goods' photo. Throws Refusal when there is no such quotation.
Report quotationPaper(Station& station, const QString& quotno, bool withPhotos);

/// What the period report of quotations selects: bounds included, a blank upper bound of a code takes every code.
struct QuotedLinesCriteria {
    Date from, to;
    QString firstGoods, lastGoods;
    QString firstCustomer, lastCustomer;
};

/// The lines quoted in a period, each with its quotation's tax and total and the customer's name.
Report quotedLines(Station& station, const QuotedLinesCriteria& criteria);

} // namespace nv
