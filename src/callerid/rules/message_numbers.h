#pragma once

#include "core/numbering.h"

namespace nv {

class Station;

/// How messages or to-do items are numbered: the settings' digit, read afresh at every use.
enum class Scheme {
    None,    ///< A blank or other character below '0': nothing is numbered.
    Serial,  ///< '0': the prefix and five digits, from one counter.
    Typed,   ///< '1': the clerk types the number.
    ByDay,   ///< '2': yyyymmdd and two digits.
    ByMonth, ///< '3' and any character after it: the prefix, yymm and four digits.
};

/// The settings and counters of one kind of numbered item.
struct ItemNumbering {
    Setting scheme;
    Setting prefix;
    const char* serialField; ///< In the one row of `crseqno`.
    const char* periodTable; ///< One row for each day or month.
    const char* table;
    /// Said when the date that a date scheme needs is empty: an information, or after an "X" a question.
    const char* dateMissing;
};

namespace itemnumbering {
inline constexpr ItemNumbering messages{
    setting::messageScheme, setting::messagePrefix, "sveventno", "sveseqno", "svevent", "S　服務日期未輸入"};
inline constexpr ItemNumbering todoItems{setting::todoScheme, setting::todoPrefix, "wkmsgno", "crwkseqno", "wkmsg",
                                         "S　建檔日期未輸入"};
} // namespace itemnumbering

Scheme schemeOf(const Station& station, const ItemNumbering& numbering);
/// Whether the system gives the numbers, so that the number box stays shut.
bool isDrawn(Scheme scheme);

/// The number for an item of `date`: previewed or taken. Empty in the typed scheme and with no scheme.
/// A date scheme refuses an empty date; a used-up period or counter refuses too.
QString drawItemNumber(Station& station, const ItemNumbering& numbering, Date date, Draw draw);

} // namespace nv
