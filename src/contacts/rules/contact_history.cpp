#include "contacts/rules/contact_history.h"

#include "contacts/rules/nothing_to_print.h"
#include "core/station.h"
#include "customers/rules/where.h"

namespace nv {
namespace {

const QString customerName = "ifnull((SELECT ctmname FROM ctm WHERE ctm.ctmno = {t}.ctmno), '') AS ctmname";

QString nameOf(const QString& table) {
    return QString(customerName).replace("{t}", table);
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
                  " FROM serve LEFT JOIN servitem ON servitem.serveno = serve.serveno";
    Where where;
    where.within("serve.incedate", criteria.from, criteria.to).equals("serve.inceptna", criteria.way);
    if (criteria.closing == Closing::Closed)
        where.add("serve.clsdate <> ''", {});
    else if (criteria.closing == Closing::Open)
        where.add("serve.clsdate = ''", {});
    sql += " WHERE " + where.sql() + " ORDER BY serve.incedate, serve.serveno, servitem.line_no";
    return refusedWhenEmpty(station, {"rpserve",
                                      station.store().select(sql, where.parameters()),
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
                  ", ifnull((SELECT tel1 FROM ctm WHERE ctm.ctmno = devent.ctmno), '') AS tel1 FROM devent";
    Where where;
    where.within("devent.datadate", criteria.enteredFrom, criteria.enteredTo)
        .within("devent.wkdate", criteria.plannedFrom, criteria.plannedTo)
        .contains("devent.wkmemo", criteria.summary)
        .contains("devent.wkplace", criteria.place);
    if (criteria.closing == Closing::Closed)
        where.add("devent.clsmark = 1", {});
    else if (criteria.closing == Closing::Open)
        where.add("devent.clsmark = 0", {});
    sql += " WHERE " + where.sql() + " ORDER BY devent.wkdate, devent.deventno";
    return refusedWhenEmpty(station, {"rpdevent",
                                      station.store().select(sql, where.parameters()),
                                      {{"dBwkdate", criteria.plannedFrom},
                                       {"dEwkdate", criteria.plannedTo},
                                       {"cClosing", closingText(criteria.closing)}}});
}

Cursor casesFound(Store& store, Date from, Date to, const QString& reference) {
    QString sql = "SELECT serve.serveno, serve.incedate, serve.ctmno, " + nameOf("serve") +
                  ", serve.fileno, serve.inceptna, serve.clsdate FROM serve";
    Where where;
    where.within("serve.incedate", from, to).contains("serve.fileno", reference);
    return store.select(sql + " WHERE " + where.sql() + " ORDER BY serve.incedate, serve.serveno", where.parameters());
}

Cursor appointmentsFound(Store& store, Date from, Date to, const QString& summary, const QString& place) {
    QString sql = "SELECT devent.deventno, devent.datadate, devent.ctmno, " + nameOf("devent") +
                  ", devent.wkdate, devent.wkmemo, devent.wkplace FROM devent";
    Where where;
    where.within("devent.datadate", from, to).contains("devent.wkmemo", summary).contains("devent.wkplace", place);
    return store.select(sql + " WHERE " + where.sql() + " ORDER BY devent.deventno", where.parameters());
}

} // namespace nv
