/*
 * Composes one query for whichever document table the choice names, with the period and member
 * conditions built by Where.
 */
#include "cash/rules/member_documents.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

namespace nv {

Cursor memberDocuments(Store& store, const DocumentChoice& choice) {
    const QString& table = choice.table;
    Where where;
    where.between(table + '.' + choice.dateField, choice.from, choice.until).equals(table + ".ctmno", choice.member);
    // A left join keeps a document whose ctmno matches no ctm row, its ctmname null.
    const QString join = choice.onlyKnownMembers ? " join" : " left join";
    return store.select("select " + table + ".*, ctm.ctmname from " + table + join + " ctm on ctm.ctmno = " + table +
                            ".ctmno where " + where.sql() + " order by " + choice.order,
                        where.parameters());
}

} // namespace nv
