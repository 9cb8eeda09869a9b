#pragma once

// The family tree of members: each row of `ctm` names the member one level up in `parentno`.

#include "platform/store/cursor.h"

namespace nv {

class Store;

/// The generation of a member whose upper member is `parent`: one more than that member's, or 1 when it is unknown.
int generationBelow(Store& store, const QString& parent);

struct FamilyTreeCriteria {
    QString firstCode; ///< The members whose families are listed, by code.
    QString lastCode;
    int fewestGenerations = 0; ///< Only the members whose `datingno` lies in this range are listed.
    int mostGenerations = 999;
    QString memberClass; ///< Blank for every class.
};

/// The families of the members in the range: each member heads one, with every descendant depth first and by code,
/// unless its upper member is chosen too, in whose family it is then listed. So every member is listed
/// once, even where the links form a ring. A row holds the family's head (`headno`, `headname`), its depth below the
/// head (`depth`, with the name indented by it in `treename`) and the member's own fields.
Cursor familyTree(Store& store, const FamilyTreeCriteria& criteria);

} // namespace nv
