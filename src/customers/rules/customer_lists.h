#pragma once

// Who goes on a printed list of customers or members, and into an SMS file.

#include "customers/rules/custom_condition.h"
#include "customers/rules/customer_record.h"
#include "platform/store/chunked_rows.h"

#include <array>

namespace nv {

class Station;

/// Ranges include their ends, and the empty date is the earliest of all. A blank text keeps everybody.
struct ListCriteria {
    QString firstCode, lastCode;
    QString address, name, company; ///< Contained in the field.
    Date bornFrom, bornUntil;
    int birthMonth = 0; ///< 0 for all.
    Date createdFrom, createdUntil;
    QString customerClass;
    std::array<QString, remarkCount> remarks;
    std::vector<ConditionRow> conditions;
};

/// Rows of `ctm` by code, with a blank `telmsg`: the `fields` that a report prints (all for "*"), and the code, the
/// name, the mobile number and `sex`, which the tick list and the SMS file use. They are read from the store a chunk
/// at a time as they are printed, so that a list of a million customers holds little more than their row ids.
std::shared_ptr<ChunkedRows> listedCustomers(Store& store, const ListCriteria& criteria,
                                             const QStringList& fields = {"*"});

/// Writes the file for an outside SMS tool: for each row, a Big5 line of 100 bytes with the first `nameBytes` of
/// `ctmname`, a blank and `motel2`. It is named by `day`, or by today when that is empty. Gives its path without
/// the extension.
QString writeSmsFile(Station& station, const RowList& rows, int nameBytes, Date day);

} // namespace nv
