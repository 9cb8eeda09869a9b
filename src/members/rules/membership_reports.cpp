/*
 * Selects membership lines of `ctmitem` for the joining and expiry reports, adding the type's name
 * and the member's details. Type and period are conditions of the query, whereas the member's
 * class is tested on rows as they are read.
 */
#include "members/rules/membership_reports.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

namespace nv {

std::shared_ptr<ChunkedRows> selectMemberships(Store& store, const MembershipCriteria& criteria) {
    Where where;
    where.within("ctmitem.idnameno", criteria.firstType, criteria.lastType);
    where.within("ctmitem." + criteria.dateField, criteria.from, criteria.until);
    where.add("ctmitem.idnameno <> ''", {});
    // The lowest `rid` decides when a type code occurs twice, and an unknown type gives an empty
    // name, so the line is still listed.
    QStringList fields{"*", "coalesce((select idname from idtype where idtype.idnameno = ctmitem.idnameno "
                            "order by idtype.rid limit 1), '') as idname"};
    for (const char* field : {"ckindno", "tel1", "motel2", "addressc"})
        fields << customerField("ctmitem", field);
    // Trimmed like the row's value in `keeps`, and copied into that closure because the rows are
    // read after this function has returned.
    const QString memberClass = criteria.memberClass.trimmed();
    return std::make_shared<ChunkedRows>(
        store, ChunkedRows::Query{.table = "ctmitem",
                                  .fields = fields,
                                  .where = where.sql(),
                                  .parameters = where.parameters(),
                                  .orderBy = "ctmitem.idnameno, ctmitem.ctmno, ctmitem.line_no",
                                  .tested = memberClass.isEmpty() ? QStringList()
                                                                  : QStringList(customerField("ctmitem", "ckindno")),
                                  .keeps = [memberClass](const Row& row) {
                                      return memberClass.isEmpty() || row.text("ckindno").trimmed() == memberClass;
                                  }});
}

} // namespace nv
