#pragma once

// What the reports of rentals print.

#include "cash/rules/calendar.h"
#include "core/reporting/report_runner.h"

namespace nv {

/// The slip of one rental, or with `isReturn` of one return, on pages of ten rows. Throws Refusal when it has no
/// line.
Report rentalSlip(Station& station, const QString& tradeno, bool isReturn);

enum class ReturnState { Out = 1, Back = 2, All = 3 };

struct RentalChoice {
    QString firstGoods;
    QString lastGoods;
    QString firstMember;
    QString lastMember;
    Days lent;
    ReturnState state = ReturnState::Out;
};

/// The rental lines of a period, by rental date. "Out" are those of which more was lent than has come back, "Back"
/// the others.
/// Throws Refusal when there is none.
Report rentalList(Station& station, const RentalChoice& choice);

} // namespace nv
