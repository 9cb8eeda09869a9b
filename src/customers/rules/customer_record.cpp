/*
 * Holds rules that work on one `ctm` row and the lines that belong to it: the numbers to dial,
 * customers of a similar name, the completion of lines and of the visit record before a save, and
 * the captions of the remark fields. The functions keep no state between calls; those that
 * complete lines change the cursor or view they are given.
 */
#include "customers/rules/customer_record.h"

#include "core/settings.h"
#include "customers/rules/where.h"
#include "platform/store/view.h"

namespace nv {

Cursor numbersToDial(const Row& customer) {
    QString list;
    for (const char* field : {"tel1", "tel2", "motel2"})
        if (!customer.text(field).trimmed().isEmpty())
            list += customer.text(field).trimmed() + ',';
    list += customer.text("tellist").trimmed();
    Cursor numbers = Cursor::of({"tel C(30)", "rem C(30)"});
    // A `tel1` of "12" and a `tellist` of "34,56" give "12,34,56", of which "56" is dropped
    // because no comma follows it. Splitting an empty text still gives one item, so there is
    // always a last one to remove.
    QStringList items = list.split(',');
    items.removeLast();
    for (const QString& item : items)
        numbers.append().set("tel", item.trimmed());
    numbers.goTop();
    return numbers;
}

Cursor similarNames(Store& store, const QString& name, const QString& ownCode) {
    Where where;
    where.containsPattern("ctmname", name).add("ctmno <> ?", {ownCode});
    return store.select("select ctmno, ctmname, tel1, fax1, addressc from ctm where " + where.sql() + " order by ctmno",
                        where.parameters());
}

void completeNamedLines(Cursor& lines, const QString& requiredField, const Row& customer) {
    // Unusable lines go first, so the names are set only on those that stay.
    lines.removeIf([&](const Row& line) { return line.isBlank("line_no") || line.isBlank(requiredField); });
    for (const char* field : {"ctmname", "shortname"})
        lines.setAll(field, customer[field]);
}

void completeVisitRecord(View& visit, const Row& customer) {
    // Another station may have made the record since this one was read, and a customer must not get two.
    if (visit.isEmpty() || !visit.at(0).isStored()) {
        // What was typed is copied out before the view is read again for this customer.
        const std::optional<Row> typed = visit.isEmpty() ? std::nullopt : std::optional(visit.at(0));
        visit.follow(customer);
        Row& record = visit.isEmpty() ? visit.append() : visit.at(0);
        // Only the fields that were changed are carried over; copying all would put blanks over
        // what the other station stored.
        for (int index = 0; typed && index < typed->columns().count(); ++index)
            if (typed->isChangedAt(index))
                record.setAt(index, typed->at(index));
    }
    // This also runs for a record that was stored already, so its code and date follow the
    // customer's.
    for (const char* field : {"ctmno", "datadate"})
        visit.setAll(field, customer[field]);
}

QString remarkField(int remark) {
    return QString("sysfld0%1").arg(remark + 1);
}

QString remarkCaption(const Settings& settings, int remark) {
    const QString caption = settings.text(setting::remarkCaptions[remark]);
    // "sa" and "1024" are what older settings files keep in the first two places; they are no captions.
    const bool unset = caption.startsWith('0') || (remark == 0 && caption.startsWith("sa")) ||
                       (remark == 1 && caption.startsWith("1024"));
    // A leading "0" marks a caption as unset in any of the places, and the standard text of the
    // same place is given instead.
    static const QStringList standard{"備註說明一", "備註說明二", "備註說明三", "備註說明四"};
    return unset ? standard.value(remark) : caption;
}

} // namespace nv
