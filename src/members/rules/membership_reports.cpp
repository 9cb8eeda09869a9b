#include "members/rules/membership_reports.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

namespace nv {
namespace {

QString firstOfMember(const QString& field) {
    return "coalesce((select " + field +
           " from ctm where ctm.ctmno = ctmitem.ctmno order by ctm.rid limit 1), '') as " + field;
}

} // namespace

Cursor selectMemberships(Store& store, const MembershipCriteria& criteria) {
    Where where;
    where.within("ctmitem.idnameno", criteria.firstType, criteria.lastType);
    where.within("ctmitem." + criteria.dateField, criteria.from, criteria.until);
    where.add("ctmitem.idnameno <> ''", {});
    QStringList fields{"ctmitem.*", "coalesce((select idname from idtype where idtype.idnameno = ctmitem.idnameno "
                                    "order by idtype.rid limit 1), '') as idname"};
    for (const char* field : {"ckindno", "tel1", "motel2", "addressc"})
        fields << firstOfMember(field);
    Cursor rows = store.select("select " + fields.join(", ") + " from ctmitem where " + where.sql() +
                                   " order by ctmitem.idnameno, ctmitem.ctmno, ctmitem.line_no, ctmitem.rid",
                               where.parameters());
    if (!criteria.memberClass.trimmed().isEmpty())
        rows.removeIf([&](const Row& row) { return row.text("ckindno").trimmed() != criteria.memberClass.trimmed(); });
    rows.goTop();
    return rows;
}

} // namespace nv
