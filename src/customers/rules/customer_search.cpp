/*
 * Answers a customer search with a single query, picked by the first filled criterion in a fixed
 * order: ID number, card number, telephone, name, address, class, and last the custom conditions.
 * The filters are gathered into one `Where`, to which the chosen criterion is then added.
 */
#include "customers/rules/customer_search.h"

#include "platform/store/store.h"

namespace nv {
namespace {

// A text of nothing but blanks counts as not filled, so the search passes on to the next
// criterion.
bool isFilled(const QString& text) {
    return !text.trimmed().isEmpty();
}

/// The filters, which take away every hit that differs.
Where zapelse(Store& store, const CustomerSearch& search) {
    // The lists of jobs and titles hold longer texts than a customer keeps of them.
    const Row kept = store.newRow("ctm").set("jobname", search.job).set("posiname", search.title);
    Where where;
    where.equals("jobname", kept.text("jobname")).equals("posiname", kept.text("posiname"));
    where.equals("placeno", search.district).equals("areano", search.postalCode);
    for (int remark = 0; remark < remarkCount; ++remark)
        where.equals(remarkField(remark), search.remarks[remark]);
    return where;
}

} // namespace

Cursor findCustomers(Store& store, const CustomerSearch& search) {
    const QStringList shown{"ctmno", "ctmname", "tel1", "idno", "addressc", "addressr"};
    // The number must match exactly, and when several customers share it, the one with the lowest
    // `rid` is given.
    if (isFilled(search.idNumber))
        return store.select("select " + shown.join(", ") + " from ctm where idno = ? order by rid limit 1",
                            {search.idNumber.trimmed()});

    const auto hits = [&](const Where& where, const char* order) {
        return selectCustomers(store, shown, where, {}, order);
    };
    // The calls below extend this object in place. As each branch returns at once, at most one
    // criterion is ever added to the filters.
    Where filters = zapelse(store, search);
    if (isFilled(search.cardNumber))
        return hits(filters.containsPattern("cardno", search.cardNumber), "cardno");
    if (isFilled(search.telephone))
        return hits(filters.anyBeginsWithPattern({"tel1", "tel2", "fax1", "fax2", "motel", "motel2"}, search.telephone),
                    "tel1");
    if (isFilled(search.name))
        return hits(filters.containsPattern("ctmname", search.name), "ctmname");
    if (isFilled(search.address))
        return hits(filters.containsPattern("addressc", search.address), "addressc");
    // The class is matched by its beginning, so "A" finds "A1" as well.
    if (isFilled(search.customerClass))
        return hits(filters.beginsWith("ckindno", search.customerClass), "ctmno");
    return selectCustomers(store, shown, filters, CustomCondition(store, search.conditions));
}

} // namespace nv
