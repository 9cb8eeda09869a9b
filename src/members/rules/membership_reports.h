#pragma once

// The memberships that the membership reports list.

#include "platform/store/chunked_rows.h"

namespace nv {

struct MembershipCriteria {
    QString firstType; ///< Codes of `idtype`; a blank end leaves the range open there.
    QString lastType;
    QString dateField; ///< "indate" for the membership report, "enddate" for the expiry list.
    Date from;
    Date until;
    QString memberClass; ///< Blank for every class.
};

/// The memberships chosen, by type, member and line, each with the type's `idname` and the member's `ckindno`,
/// `tel1`, `motel2` and `addressc`, read a chunk at a time as they are printed.
std::shared_ptr<ChunkedRows> selectMemberships(Store& store, const MembershipCriteria& criteria);

} // namespace nv
