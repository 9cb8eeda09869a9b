/*
 * Numbers faxes, fills in their addressee, and selects faxes and documents for lists and for
 * print. The two list queries hand back a plain Cursor, which may be empty, while the two paper
 * functions go through refusedWhenEmpty, so that an empty selection ends there in a Refusal.
 */
#include "contacts/rules/documents.h"

#include "contacts/rules/nothing_to_print.h"
#include "core/numbering.h"
#include "core/station.h"
#include "customers/rules/where.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// Faxes count within their day, and always by the calendar year.
const Counter faxCounter{"fseqno", "seqno", "", {}};

} // namespace

QString faxNumber(Station& station, Date day, bool take) {
    try {
        // The day itself is the counter's period, so a serial belongs to one date only. With
        // Draw::Preview the number is shown but stays free for the next caller.
        return getbotn(station, faxCounter, Period::day(day, DateFormat::YearMonthDay),
                       take ? Draw::Take : Draw::Preview);
    } catch (const Refusal&) {
        // Whatever message the Refusal from getbotn carried is replaced by this one.
        throw Refusal(station.text("W此日期的傳真文件已達99筆,無法再編號,請改用其他日期",
                                   "WThis day has 99 faxes already; please use another date"));
    }
}

void addressFax(Row& fax, const Row& customer) {
    // Trimming comes before the cut, so that leading blanks do not use up part of the 50.
    fax.set("ctmname", big5::cut(customer.text("ctmname").trimmed(), 50));
    fax.set("attention", customer["attention"]).set("faxno", customer["fax1"]).set("email", customer["email"]);
}

Cursor documentsAbout(Store& store, const QString& subject) {
    // The subject is bound twice: once for instr, once for the test that lets an empty subject
    // take every document.
    return store.select("SELECT helpno, datadate, topic, installer, checker, chkdate FROM docnote"
                        " WHERE instr(topic, ?) > 0 OR ? = '' ORDER BY helpno",
                        {subject.trimmed(), subject.trimmed()});
}

Cursor faxesDated(Store& store, Date from, Date to, const QString& customer) {
    QString sql = "SELECT tradeno, datadate, ctmno, ctmname, mainsub, faxno, email FROM faxbook"
                  " WHERE datadate BETWEEN ? AND ?";
    Values parameters{from, to};
    if (!customer.trimmed().isEmpty()) {
        sql += " AND ctmno = ?";
        // The value is appended together with its condition, since parameters match the question
        // marks by position.
        parameters.push_back(customer.trimmed());
    }
    return store.select(sql + " ORDER BY tradeno", parameters);
}

Report documentPapers(Station& station, const QString& first, const QString& last, const QStringList& fields) {
    Where where;
    where.within("helpno", first.trimmed(), last.trimmed());
    // Column names cannot be bound, so `fields` becomes part of the SQL text; only the bounds
    // travel as parameters.
    const QString selection =
        "SELECT " + withFields(fields, {"helpno"}).join(", ") + " FROM docnote WHERE " + where.sql();
    return refusedWhenEmpty(
        station, {"rpdocnote", station.store().select(selection + " ORDER BY helpno, rid", where.parameters())});
}

Report faxPaper(Station& station, const QString& tradeno) {
    return refusedWhenEmpty(station,
                            {"rpfax", station.store().select("SELECT tradeno, datadate, ctmno, ctmname, attention,"
                                                             " ccpeople, faxno, fromwho, pno, remark, mainsub"
                                                             " FROM faxbook WHERE tradeno = ?",
                                                             {tradeno.trimmed()})});
}

} // namespace nv
