#pragma once

#include "core/reporting/report_runner.h"
#include "platform/store/store.h"

namespace nv {

class Station;

/// The number of the next fax of a day: the date as yyyymmdd and a serial of two digits. `take` spends it.
/// Past the 99th of a day it throws Refusal.
QString faxNumber(Station& station, Date day, bool take);

/// Copies the addressee's data from the customer into the fax: name, contact person, fax and mail.
void addressFax(Row& fax, const Row& customer);

/// Documents whose subject contains a text, in number order.
Cursor documentsAbout(Store& store, const QString& subject);
/// Faxes of a period, and of one customer unless that is blank.
Cursor faxesDated(Store& store, Date from, Date to, const QString& customer);

/// The documents numbered from `first` to `last`, each on a paper of its own; a blank end leaves the range open there.
/// Throws Refusal when there are none. The rows hold `helpno` and the fields of `docnote` that `fields` names (every
/// field for "*").
Report documentPapers(Station& station, const QString& first, const QString& last, const QStringList& fields);
/// The fax of that number on the fax paper. Throws Refusal when there is none.
Report faxPaper(Station& station, const QString& tradeno);

} // namespace nv
