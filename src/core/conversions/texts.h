#pragma once

#include "platform/values/date.h"

namespace nv {

/// A date in English: "JAN. 5 ,2005". The empty date gives empty text.
QString capdate(Date date);
/// The number of days of a month, the year counted as `format` counts it; 0 when there is no such month.
int GetMmaxday(DateFormat format, int year, int month);
/// The item numbered `item`, from 1, of a separated list; empty text past its end.
QString getMarkStr(const QString& list, const QString& separator, int item);
/// A memo on one line: trimmed, its line breaks removed.
QString getmemotrim(const QString& memo);

} // namespace nv
