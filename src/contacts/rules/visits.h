#pragma once

#include "core/reporting/report_runner.h"
#include "platform/store/store.h"

namespace nv {

class Station;

/// A new visit record takes the customer's contact person, telephones, fax, mail and title; they stay editable.
void prefillVisitRecord(Row& record, const Row& customer);

/// Where the office locks visit records to their main salesperson, only that user may change or delete one.
/// Throws Refusal otherwise.
void checkSalesperson(Station& station, const Row& record, bool deleting);

/// Visit records whose main contact contains a text and, unless it is blank, of one salesperson.
Cursor visitRecordsFound(Store& store, const QString& contact, const QString& salesperson);

/// The result of a negotiation, `contype`; All takes every record.
enum class Outcome { Success = 1, Failure = 2, Other = 3, All = 4 };

/// What the follow-up analysis selects. An empty date or a blank text leaves its side open.
struct FollowUpCriteria {
    Date createdFrom, createdTo;
    Date lastFrom, lastTo;
    Date nextFrom, nextTo;
    Date closingFrom, closingTo; ///< The expected closing day.
    QString grade, industry, area, salesperson;
    QString competitor; ///< Contained in the name of a competing product.
    Outcome outcome = Outcome::All;
    QString order; ///< A field of the report's rows.
};

/// The visit records with their first contact person, their latest talk and their competing products.
Report followUps(Station& station, const FollowUpCriteria& criteria);

} // namespace nv
