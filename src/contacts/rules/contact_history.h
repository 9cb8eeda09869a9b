#pragma once

#include "core/reporting/report_runner.h"
#include "platform/store/store.h"

namespace nv {

class Station;

/// Which cases or appointments a report takes by their state.
enum class Closing { Closed = 1, Open = 2, All = 3 };

/// Makes a case fit to store: log rows without a date go.
void completeCase(Cursor& log);

/// "男", "女" or "公司" for the customer's `sex`.
QString sexName(int sex);

struct CaseCriteria {
    Date from, to; ///< The day the case was received.
    QString way;   ///< One way of receiving; blank takes all.
    Closing closing = Closing::All;
};

/// The cases received in a period, each once for every step of its log, or once when it has none.
Report casesReceived(Station& station, const CaseCriteria& criteria);
/// One case with its log, for the single-case print.
Report casePaper(Station& station, const QString& serveno);

struct AppointmentCriteria {
    Date enteredFrom, enteredTo; ///< An empty end is open.
    Date plannedFrom, plannedTo;
    QString summary; ///< Contained in the summary; blank takes all.
    QString place;   ///< Contained in the place; blank takes all.
    Closing closing = Closing::All;
};

/// The appointments planned in a period, in the order of their planned day.
Report appointmentSchedule(Station& station, const AppointmentCriteria& criteria);

/// Cases whose number, reference or period matches, with the customer's name.
Cursor casesFound(Store& store, Date from, Date to, const QString& reference);
/// Appointments entered in a period whose summary and place contain the texts.
Cursor appointmentsFound(Store& store, Date from, Date to, const QString& summary, const QString& place);

} // namespace nv
