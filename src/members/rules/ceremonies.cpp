#include "members/rules/ceremonies.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

namespace nv {
namespace {

constexpr int giftCount = 4;

Cursor withNames(Store& store, const Where& where) {
    // A ceremony whose party has gone from `ctm` is listed all the same, without a name.
    Cursor rows = store.select("select mpack.*, coalesce((select ctmname from ctm where ctm.ctmno = mpack.ctmno "
                               "order by ctm.rid limit 1), '') as ctmname from mpack where " +
                                   where.sql() + " order by mpack.tradeno, mpack.rid",
                               where.parameters());
    rows.addColumn("kindname C(4)");
    for (Row& row : rows)
        row.set("kindname", ceremonyKindText(row.integer("mpacktype")));
    rows.goTop();
    return rows;
}

} // namespace

QString ceremonyKindText(int kind) {
    switch (static_cast<CeremonyKind>(kind)) {
    case CeremonyKind::Celebration:
        return "紅禮";
    case CeremonyKind::Funeral:
        return "白禮";
    default:
        return "其他";
    }
}

void totalCeremony(Row& ceremony) {
    Decimal total;
    for (int gift = 1; gift <= giftCount; ++gift)
        total += ceremony.number(QString("amount%1").arg(gift));
    ceremony.set("tamount", total);
}

Cursor selectCeremonies(Store& store, const CeremonyCriteria& criteria) {
    Where where;
    where.within("mpack.ctmno", criteria.firstParty, criteria.lastParty);
    const QString dated = criteria.byDateHeld ? "mpack.obsdate" : "mpack.datadate";
    where.within(dated, criteria.from, criteria.until);
    if (criteria.kind != CeremonyKind::All)
        where.add("mpack.mpacktype = ?", {static_cast<int>(criteria.kind)});
    where.equals("trim(mpack.mpackacy)", criteria.nature);
    return withNames(store, where);
}

Cursor ceremoniesOf(Store& store, const QString& party) {
    Where where;
    where.add("mpack.ctmno = ?", {party});
    return withNames(store, where);
}

} // namespace nv
