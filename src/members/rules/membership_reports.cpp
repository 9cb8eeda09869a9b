#include "members/rules/membership_reports.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

namespace nv {
namespace {

void atLeast(Where& where, const QString& field, const Value& from) {
    if (!from.isEmpty())
        where.add(field + " >= ?", {from});
}

void atMost(Where& where, const QString& field, const Value& until) {
    if (!until.isEmpty())
        where.add(field + " <= ?", {until});
}

QString firstOfMember(const QString& field) {
    return "coalesce((select " + field +
           " from ctm where ctm.ctmno = ctmitem.ctmno order by ctm.rid limit 1), '') as " + field;
}

} // namespace

Cursor selectMemberships(Store& store, const MembershipCriteria& criteria) {
    Where where;
    atLeast(where, "ctmitem.idnameno", criteria.firstType);
    atMost(where, "ctmitem.idnameno", criteria.lastType);
    atLeast(where, "ctmitem." + criteria.dateField, criteria.from);
    atMost(where, "ctmitem." + criteria.dateField, criteria.until);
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
