/*
 * Reads the ceremonies of `mpack` for the report and for windows, and keeps the texts and totals
 * derived from them. `listCeremonies` and `ceremoniesOf` differ only in their conditions. Both go
 * through `withNames`, which adds the party's name and the kind as text, so rows look alike
 * wherever they are shown. The cursor versions take the same chunked rows and read them whole.
 */
#include "members/rules/ceremonies.h"

#include "customers/rules/where.h"
#include "platform/store/chunked_rows.h"

namespace nv {
namespace {

constexpr int giftCount = 4;

/// A ceremony whose party has gone from `ctm` is listed all the same, without a name. Read a chunk at a time.
std::shared_ptr<ChunkedRows> withNames(Store& store, const Where& where) {
    // The name is looked up by a subquery limited to the lowest `rid`, so a code held twice in
    // `ctm` does not list its ceremony twice.
    return std::make_shared<ChunkedRows>(
        store, ChunkedRows::Query{.table = "mpack",
                                  .fields = {"*", "coalesce((select ctmname from ctm where ctm.ctmno = mpack.ctmno "
                                                  "order by ctm.rid limit 1), '') as ctmname"},
                                  .addedColumns = {"kindname C(4)"},
                                  .where = where.sql(),
                                  .parameters = where.parameters(),
                                  .orderBy = "mpack.tradeno",
                                  .completes = [](std::span<Row> rows) {
                                      // `kindname` is no column of `mpack`, so it is filled in
                                      // after a chunk has been read; rows with a blank record
                                      // number keep it unset.
                                      for (Row& row : rows)
                                          if (!row.isBlank("tradeno"))
                                              row.set("kindname", ceremonyKindText(row.integer("mpacktype")));
                                  }});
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

// Adds `amount1` to `amount4` and overwrites `tamount` in the row only: gifts of 1000, 500, 0 and
// 200 give 1700.
void totalCeremony(Row& ceremony) {
    Decimal total;
    for (int gift = 1; gift <= giftCount; ++gift)
        total += ceremony.number(QString("amount%1").arg(gift));
    ceremony.set("tamount", total);
}

std::shared_ptr<ChunkedRows> listCeremonies(Store& store, const CeremonyCriteria& criteria) {
    Where where;
    where.within("mpack.ctmno", criteria.firstParty, criteria.lastParty);
    const QString dated = criteria.byDateHeld ? "mpack.obsdate" : "mpack.datadate";
    where.within(dated, criteria.from, criteria.until);
    // `Other` compares with 3 exactly, although `ceremonyKindText` shows other values as "其他" too:
    // a record with kind 5 is listed under `All` alone.
    if (criteria.kind != CeremonyKind::All)
        where.add("mpack.mpacktype = ?", {static_cast<int>(criteria.kind)});
    where.equals("trim(mpack.mpackacy)", criteria.nature);
    return withNames(store, where);
}

Cursor selectCeremonies(Store& store, const CeremonyCriteria& criteria) {
    return listCeremonies(store, criteria)->whole();
}

Cursor ceremoniesOf(Store& store, const QString& party) {
    Where where;
    where.add("mpack.ctmno = ?", {party});
    return withNames(store, where)->whole();
}

} // namespace nv
