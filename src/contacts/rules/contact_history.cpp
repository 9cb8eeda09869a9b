#include "contacts/rules/contact_history.h"

#include "core/station.h"

namespace nv {
namespace {

const QString customerName = "ifnull((SELECT ctmname FROM ctm WHERE ctm.ctmno = {t}.ctmno), '') AS ctmname";

QString nameOf(const QString& table) {
    return QString(customerName).replace("{t}", table);
}

/// An empty end of a range of dates leaves that side open.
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

void addContains(QString& sql, Values& parameters, const QString& field, const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    sql += " AND instr(" + field + ", ?) > 0";
    parameters.push_back(text.trimmed());
}

Report refusedWhenEmpty(Station& station, Report report) {
    if (report.rows.isEmpty())
        throw Refusal(station.text("W無列印資料!", "WNothing to print!"));
    return report;
}

QString closingText(Closing closing) {
    return closing == Closing::Closed ? "已結案" : closing == Closing::Open ? "未結案" : "全部";
}

} // namespace

void completeCase(Cursor& log) {
    log.removeIf([](const Row& step) { return step.isBlank("statdate"); });
}

QString sexName(int sex) {
    return sex == 1 ? "男" : sex == 2 ? "女" : sex == 3 ? "公司" : "";
}

Report casesReceived(Station& station, const CaseCriteria& criteria) {
    QString sql = "SELECT serve.*, " + nameOf("serve") +
                  ", ifnull(servitem.line_no, 0) AS line_no, servitem.statdate, ifnull(servitem.stative, '') AS stative"
                  " FROM serve LEFT JOIN servitem ON servitem.serveno = serve.serveno WHERE 1";
    Values parameters;
    addDateRange(sql, parameters, "serve.incedate", criteria.from, criteria.to);
    if (!criteria.way.trimmed().isEmpty()) {
        sql += " AND serve.inceptna = ?";
        parameters.push_back(criteria.way.trimmed());
    }
    if (criteria.closing == Closing::Closed)
        sql += " AND serve.clsdate <> ''";
    else if (criteria.closing == Closing::Open)
        sql += " AND serve.clsdate = ''";
    sql += " ORDER BY serve.incedate, serve.serveno, servitem.line_no";
    return refusedWhenEmpty(station, {"rpserve",
                                      station.store().select(sql, parameters),
                                      {{"dBdate", criteria.from},
                                       {"dEdate", criteria.to},
                                       {"cInceptna", criteria.way.trimmed()},
                                       {"cClosing", closingText(criteria.closing)}}});
}

Report casePaper(Station& station, const QString& serveno) {
    Store& store = station.store();
    const std::optional<Row> found =
        store.selectFirst("SELECT serve.*, " + nameOf("serve") +
                              ", ifnull((SELECT addressc FROM ctm WHERE ctm.ctmno ="
                              " serve.ctmno), '') AS addressc FROM serve WHERE serveno = ?",
                          {serveno});
    if (!found)
        throw Refusal(station.text("W此資料不在檔內", "WNo such case"));
    Report paper{"rpserve1", store.select("SELECT * FROM servitem WHERE serveno = ? ORDER BY line_no", {serveno})};
    if (paper.rows.isEmpty())
        paper.rows.append();
    for (int field = 0; field < found->columns().count(); ++field)
        paper.variables["lc" + found->columns().at(field).name] = found->at(field);
    return paper;
}

Report appointmentSchedule(Station& station, const AppointmentCriteria& criteria) {
    QString sql = "SELECT devent.*, " + nameOf("devent") +
                  ", ifnull((SELECT tel1 FROM ctm WHERE ctm.ctmno = devent.ctmno), '') AS tel1 FROM devent WHERE 1";
    Values parameters;
    addDateRange(sql, parameters, "devent.datadate", criteria.enteredFrom, criteria.enteredTo);
    addDateRange(sql, parameters, "devent.wkdate", criteria.plannedFrom, criteria.plannedTo);
    addContains(sql, parameters, "devent.wkmemo", criteria.summary);
    addContains(sql, parameters, "devent.wkplace", criteria.place);
    if (criteria.closing == Closing::Closed)
        sql += " AND devent.clsmark = 1";
    else if (criteria.closing == Closing::Open)
        sql += " AND devent.clsmark = 0";
    sql += " ORDER BY devent.wkdate, devent.deventno";
    return refusedWhenEmpty(station, {"rpdevent",
                                      station.store().select(sql, parameters),
                                      {{"dBwkdate", criteria.plannedFrom},
                                       {"dEwkdate", criteria.plannedTo},
                                       {"cClosing", closingText(criteria.closing)}}});
}

Cursor casesFound(Store& store, Date from, Date to, const QString& reference) {
    QString sql = "SELECT serve.serveno, serve.incedate, serve.ctmno, " + nameOf("serve") +
                  ", serve.fileno, serve.inceptna, serve.clsdate FROM serve WHERE 1";
    Values parameters;
    addDateRange(sql, parameters, "serve.incedate", from, to);
    addContains(sql, parameters, "serve.fileno", reference);
    return store.select(sql + " ORDER BY serve.incedate, serve.serveno", parameters);
}

Cursor appointmentsFound(Store& store, Date from, Date to, const QString& summary, const QString& place) {
    QString sql = "SELECT devent.deventno, devent.datadate, devent.ctmno, " + nameOf("devent") +
                  ", devent.wkdate, devent.wkmemo, devent.wkplace FROM devent WHERE 1";
    Values parameters;
    addDateRange(sql, parameters, "devent.datadate", from, to);
    addContains(sql, parameters, "devent.wkmemo", summary);
    addContains(sql, parameters, "devent.wkplace", place);
    return store.select(sql + " ORDER BY devent.deventno", parameters);
}

} // namespace nv
