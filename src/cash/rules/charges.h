#pragma once

// Member charges: slips of charge lines, typed or made in batch from the members' charge plans.

#include "cash/rules/settlement.h"
#include "platform/values/date.h"

namespace nv {

class Station;

/// The charge lines, as payments settle them: by slip, item and due date.
const Ledger& chargeLedger();

/// Makes a slip fit to store: lines without a number or an item go, the others take the slip's member and date, and
/// the total is that of what remains.
void completeSlip(Row& slip, Cursor& lines);

/// A line copied from another starts open: nothing is paid on it until a payment says so.
void openCopiedLine(Row& line);

/// Which plan lines a batch takes, and when they fall due.
struct PlanChoice {
    QString firstMember;
    QString lastMember;
    QString memberKind; ///< Blank for every kind.
    QString planType;
    QString firstItem;
    QString lastItem;
    Date dueDate;  ///< When given, the due date of every line.
    int year = 0;  ///< 0 for this year, as the clerk counts years.
    int month = 0; ///< 0 for each plan's own month; otherwise only the plans of that month.
    int day = 0;
};

/// The date on which a plan line falls due; empty when month and day make no date.
Date planDueDate(const PlanChoice& choice, int planMonth, int planDay, Date today, DateFormat format);

/// Throws Refusal when no plan type is chosen, which selects nothing.
void requirePlanType(const PlanChoice& choice);
/// The plan lines as lines of charge, in member order, each unticked. Throws Refusal when there is none.
Cursor chargesPlanned(Station& station, const PlanChoice& choice);

/// One slip for each member of the ticked lines, all in one transaction, dated today. The unticked lines, and any
/// without a member, are dropped from `lines`, and the others left unticked. Throws Refusal, and leaves the list as
/// it was, when there is nothing to charge; a failed write throws StoreError and stores nothing. Gives the number of
/// slips.
int generateCharges(Station& station, Cursor& lines);

} // namespace nv
