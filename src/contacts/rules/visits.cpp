/*
 * Prepares visit records from customers, guards their change, and finds them for a list or the
 * follow-up report. Both queries collect their conditions in a Where, whose SQL and parameters are
 * used together. The follow-up report gathers each record's contact, last visit and competitor
 * goods into one derived table and filters and sorts on that; checkSalesperson stands apart and
 * either returns silently or throws.
 */
#include "contacts/rules/visits.h"

#include "contacts/rules/nothing_to_print.h"
#include "core/station.h"
#include "customers/rules/where.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// The orders that the analysis offers, by the field that the clerk chooses.
QString orderBy(const QString& field) {
    // The name goes into the SQL text, as a column to sort by cannot be bound, so only names on
    // this list get through; others fall back to customer order. A name added here must be a
    // column of the query in followUps.
    static const QStringList allowed{"ctmgrade", "wktype", "areaname", "pclsdate", "nextdate", "goodname"};
    return allowed.contains(field) ? field + ", ctmno" : "ctmno";
}

} // namespace

void prefillVisitRecord(Row& record, const Row& customer) {
    record.set("mcontact", big5::cut(customer.text("attention"), 20));
    record.set("mtel", customer["tel1"]).set("mfax", customer["fax1"]).set("memail", customer["email"]);
    record.set("posin", big5::cut(customer.text("posiname"), 10));
    // The customer's mobile telephone, and not the company's line that shares the name.
    record.set("mmobile", customer["motel2"]);
}

// `deleting` only chooses the message. With the setting on, a record without a salesperson is
// refused to every user with a name, since the two trimmed texts must be equal.
void checkSalesperson(Station& station, const Row& record, bool deleting) {
    if (!station.settings().isOn(setting::visitsLockedToSalesperson))
        return;
    if (station.login().user.trimmed() == record.text("salesno").trimmed())
        return;
    throw Refusal(deleting ? "S 權限不足，您不是此單的主要業務，不可刪除"
                           : "S 權限不足，您不是此單的主要業務，不可修改");
}

Cursor visitRecordsFound(Store& store, const QString& contact, const QString& salesperson) {
    QString sql =
        "SELECT ctmrec.ctmno, ifnull((SELECT ctmname FROM ctm WHERE ctm.ctmno = ctmrec.ctmno), '') AS ctmname,"
        " ctmrec.mcontact, ctmrec.mtel, ctmrec.salesno,"
        " ifnull((SELECT salesname FROM sales WHERE sales.salesno = ctmrec.salesno), '') AS salesname,"
        " ctmrec.nextdate FROM ctmrec";
    Where where;
    where.add("instr(ctmrec.mcontact, ?) > 0", {contact.trimmed()}).equals("ctmrec.salesno", salesperson);
    return store.select(sql + " WHERE " + where.sql() + " ORDER BY ctmrec.ctmno", where.parameters());
}

Report followUps(Station& station, const FollowUpCriteria& criteria) {
    // Both templates end in LIMIT 1 and so give one value per record: `first` from the contact
    // with the lowest line_no, `latest` from the newest visit, where the higher line_no wins
    // within a day. Joining those tables instead would multiply the rows.
    const QString first = "(SELECT %1 FROM ctmcitem WHERE ctmcitem.ctmno = ctmrec.ctmno ORDER BY line_no LIMIT 1)";
    const QString latest = "(SELECT %1 FROM ctmritem WHERE ctmritem.ctmno = ctmrec.ctmno"
                           " ORDER BY recdate DESC, line_no DESC LIMIT 1)";
    // The outer SELECT makes the computed columns, such as goodname, usable by their plain names
    // in the conditions and the order below.
    QString sql = "SELECT * FROM (SELECT ctmrec.*,"
                  " ifnull((SELECT ctmname FROM ctm WHERE ctm.ctmno = ctmrec.ctmno), '') AS ctmname,"
                  " ifnull((SELECT salesname FROM sales WHERE sales.salesno = ctmrec.salesno), '') AS salesname";
    for (const char* field : {"atten", "deptname", "posiname", "tel", "telext"})
        sql += QString(", ifnull(%1, '') AS %2").arg(first.arg(field), field);
    for (const char* field : {"wkcond", "rnote", "recdate"})
        sql += QString(", ifnull(%1, '') AS %2").arg(latest.arg(field), field);
    // This join does multiply rows: a record with three competitor goods appears three times, one
    // with none appears once with an empty goodname. A competitor condition therefore keeps just
    // the matching rows of a record.
    sql += ", ifnull(ctmaitem.goodname, '') AS goodname FROM ctmrec"
           " LEFT JOIN ctmaitem ON ctmaitem.ctmno = ctmrec.ctmno) AS visits";
    Where where;
    where.within("datadate", criteria.createdFrom, criteria.createdTo)
        .within("lastdate", criteria.lastFrom, criteria.lastTo)
        .within("nextdate", criteria.nextFrom, criteria.nextTo)
        .within("pclsdate", criteria.closingFrom, criteria.closingTo)
        .equals("ctmgrade", criteria.grade)
        .equals("wktype", criteria.industry)
        .equals("areaname", criteria.area)
        .equals("salesno", criteria.salesperson)
        .contains("goodname", criteria.competitor);
    // Outcome::All adds no condition; the other values are compared with contype by their number.
    if (criteria.outcome != Outcome::All)
        where.add("contype = ?", {static_cast<int>(criteria.outcome)});
    sql += " WHERE " + where.sql() + " ORDER BY " + orderBy(criteria.order);
    return refusedWhenEmpty(station, {"rpptrace",
                                      station.store().select(sql, where.parameters()),
                                      {{"dBnextdate", criteria.nextFrom}, {"dEnextdate", criteria.nextTo}}});
}

} // namespace nv
