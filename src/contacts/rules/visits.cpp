#include "contacts/rules/visits.h"

#include "core/station.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

void addDateRange(QString& sql, Values& parameters, const QString& field, Date from, Date to) {
    if (!from.isEmpty()) {
        sql += " AND " + field + " >= ?";
        parameters.push_back(from);
    }
    if (!to.isEmpty()) {
        sql += " AND " + field + " <= ?";
        parameters.push_back(to);
    }
}

void addEqual(QString& sql, Values& parameters, const QString& field, const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    sql += " AND " + field + " = ?";
    parameters.push_back(text.trimmed());
}

/// The orders that the analysis offers, by the field that the clerk chooses.
QString orderBy(const QString& field) {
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
        " ctmrec.nextdate FROM ctmrec WHERE instr(ctmrec.mcontact, ?) > 0";
    Values parameters{contact.trimmed()};
    addEqual(sql, parameters, "ctmrec.salesno", salesperson);
    return store.select(sql + " ORDER BY ctmrec.ctmno", parameters);
}

Report followUps(Station& station, const FollowUpCriteria& criteria) {
    const QString first = "(SELECT %1 FROM ctmcitem WHERE ctmcitem.ctmno = ctmrec.ctmno ORDER BY line_no LIMIT 1)";
    const QString latest = "(SELECT %1 FROM ctmritem WHERE ctmritem.ctmno = ctmrec.ctmno"
                           " ORDER BY recdate DESC, line_no DESC LIMIT 1)";
    QString sql = "SELECT * FROM (SELECT ctmrec.*,"
                  " ifnull((SELECT ctmname FROM ctm WHERE ctm.ctmno = ctmrec.ctmno), '') AS ctmname,"
                  " ifnull((SELECT salesname FROM sales WHERE sales.salesno = ctmrec.salesno), '') AS salesname";
    for (const char* field : {"atten", "deptname", "posiname", "tel", "telext"})
        sql += QString(", ifnull(%1, '') AS %2").arg(first.arg(field), field);
    for (const char* field : {"wkcond", "rnote", "recdate"})
        sql += QString(", ifnull(%1, '') AS %2").arg(latest.arg(field), field);
    sql += ", ifnull(ctmaitem.goodname, '') AS goodname FROM ctmrec"
           " LEFT JOIN ctmaitem ON ctmaitem.ctmno = ctmrec.ctmno) WHERE 1";
    Values parameters;
    addDateRange(sql, parameters, "datadate", criteria.createdFrom, criteria.createdTo);
    addDateRange(sql, parameters, "lastdate", criteria.lastFrom, criteria.lastTo);
    addDateRange(sql, parameters, "nextdate", criteria.nextFrom, criteria.nextTo);
    addDateRange(sql, parameters, "pclsdate", criteria.closingFrom, criteria.closingTo);
    addEqual(sql, parameters, "ctmgrade", criteria.grade);
    addEqual(sql, parameters, "wktype", criteria.industry);
    addEqual(sql, parameters, "areaname", criteria.area);
    addEqual(sql, parameters, "salesno", criteria.salesperson);
    if (!criteria.competitor.trimmed().isEmpty()) {
        sql += " AND instr(goodname, ?) > 0";
        parameters.push_back(criteria.competitor.trimmed());
    }
    if (criteria.outcome != Outcome::All) {
        sql += " AND contype = ?";
        parameters.push_back(static_cast<int>(criteria.outcome));
    }
    Report report{"rpptrace", station.store().select(sql + " ORDER BY " + orderBy(criteria.order), parameters)};
    if (report.rows.isEmpty())
        throw Refusal(station.text("W無列印資料!", "WNothing to print!"));
    report.variables = {{"dBnextdate", criteria.nextFrom}, {"dEnextdate", criteria.nextTo}};
    return report;
}

} // namespace nv
