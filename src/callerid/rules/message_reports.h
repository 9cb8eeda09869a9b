#pragma once

#include "core/reporting/report_runner.h"
#include "platform/values/date.h"

namespace nv {

class Station;

/// Which messages a period list takes by their closed mark.
enum class ClosedState { Closed = 1, Open = 2, Any = 3 };

struct PeriodMessages {
    Date from;
    Date until;
    QString name;    ///< The caller's name exactly; blank for every caller.
    QString salesno; ///< Whom the message is for; blank for everyone.
    ClosedState state = ClosedState::Closed;
};

// Each report's rows hold the fields of its table that `fields` names (every field for "*"), with those that its
// rule reads itself.

/// The layout `rpdaymsg` over the messages of the period, by date, with the name of whom each is for.
/// Refuses when none is left.
Report periodMessages(Station& station, const PeriodMessages& criteria, const QStringList& fields);
/// The layout `rpsvevent` over the stored message of that number.
Report oneMessage(Station& station, const QString& number, const QStringList& fields);

struct PeriodToDoItems {
    Date from;
    Date until;
    QString salesno; ///< The handler; blank for every one.
    QString subject; ///< A part of the subject; blank for any.
};

/// The layout `rpdwkmsg` over the to-do items made in the period, by date and then number. Refuses when none is left.
Report periodToDoItems(Station& station, const PeriodToDoItems& criteria, const QStringList& fields);

} // namespace nv
