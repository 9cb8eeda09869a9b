#pragma once

// What a month's collections print: for each member, what was paid against what fell due in the month, before it
// and after it.

#include "cash/rules/calendar.h"
#include "core/reporting/report_runner.h"

namespace nv {

/// The periods of a collection month: the month itself, the one before and the one after.
struct CollectionMonths {
    Days now;
    Days previous;
    Days next;
    QString nowText;
    QString previousText;
    QString nextText;
};
/// From a month as "yyyymm", counted as the date format counts years. Nothing when the text is not six characters;
/// a month outside 1 to 12 throws Refusal.
std::optional<CollectionMonths> collectionMonths(const QString& text, DateFormat format);
/// The first and last day of one month text, alone.
std::optional<Days> monthPeriod(const QString& text, DateFormat format);

struct CollectionChoice {
    CollectionMonths months;
    QString firstMember;
    QString lastMember;
    QString firstItem;
    QString lastItem;
    bool withSubordinates = true; ///< Members under a listed one count in its row, one generation down.
};

/// What was collected in a month for each member, against what fell due. Throws Refusal when no member is listed.
Report monthlyCollections(Station& station, const CollectionChoice& choice);

} // namespace nv
