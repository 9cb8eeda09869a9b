/*
 * Turns years and months as a clerk counts them into dates and back; typedYear and typedMonth go
 * through typedDate, which adds the year offset.
 */
#include "cash/rules/calendar.h"

namespace nv {

Date typedDate(int year, int month, int day, DateFormat format) {
    return Date(format == DateFormat::Roc ? year + rocYearOffset : year, month, day);
}

Days typedYear(int year, DateFormat format) {
    return {typedDate(year, 1, 1, format), typedDate(year, 12, 31, format)};
}

Days monthAround(Date day) {
    const Date first(day.year(), day.month(), 1);
    // Works for any month length: from 1 February 2024 to 1 March, then back to 29 February.
    return {first, first.addMonths(1).addDays(-1)};
}

QString monthText(Date day, DateFormat format) {
    return QString::asprintf("%04d%02d", day.yearIn(format), day.month());
}

Date typedMonth(const QString& text, DateFormat format) {
    bool isNumber = false;
    const int digits = text.toInt(&isNumber);
    // "011406" reads as 11406: year 114, month 6.
    return isNumber ? typedDate(digits / 100, digits % 100, 1, format) : Date();
}

} // namespace nv
