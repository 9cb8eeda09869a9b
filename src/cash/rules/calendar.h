#pragma once

// Years and months as a clerk types them. A year counts as it does in the dates on the screen.

#include "platform/values/date.h"

namespace nv {

/// From one day to another, both included.
struct Days {
    Date first;
    Date last;

    bool contains(Date day) const { return first <= day && day <= last; }
};

/// The day whose year `format` counts as `year`; empty when there is no such day.
Date typedDate(int year, int month, int day, DateFormat format);
Days typedYear(int year, DateFormat format);

Days monthAround(Date day);
/// Four digits of year and two of month: "011406".
QString monthText(Date day, DateFormat format);
/// The first day of the month that such a text names; empty when it names none.
Date typedMonth(const QString& text, DateFormat format);

} // namespace nv
