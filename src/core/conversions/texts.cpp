/*
 * Small text helpers for dates, separated lists and memos; each works on its arguments alone.
 */
#include "core/conversions/texts.h"

#include <QStringList>

namespace nv {

QString capdate(Date date) {
    static constexpr const char* months[] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY",  "JUN.",
                                             "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
    // The month table needs a month from 1 to 12, which an empty date cannot supply.
    if (date.isEmpty())
        return {};
    return QString("%1 %2 ,%3").arg(months[date.month() - 1]).arg(date.day()).arg(date.year(), 4, 10, QChar('0'));
}

int GetMmaxday(DateFormat format, int year, int month) {
    // The shift comes first because leap years follow the Gregorian year. An invalid date has 0
    // days.
    return QDate(format == DateFormat::Roc ? year + rocYearOffset : year, month, 1).daysInMonth();
}

QString getMarkStr(const QString& list, const QString& separator, int item) {
    // value gives empty text for an index outside the list, so item 0 is harmless too.
    return list.split(separator).value(item - 1);
}

QString getmemotrim(const QString& memo) {
    // Line breaks inside leave no blank behind: two lines "ab" and "cd" become "abcd".
    return memo.trimmed().remove('\r').remove('\n');
}

} // namespace nv
