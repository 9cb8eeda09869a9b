/*
 * Gives out serial numbers made of a prefix of one character and five digits, for whichever
 * numbering the caller passes. Both entry points build the same `Counter` from the station's
 * settings; the preview only looks, while taking also checks the counter against the codes already
 * stored.
 */
#include "customers/rules/customer_numbers.h"

#include "core/station.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

Counter counterOf(Station& station, const Numbering& numbering) {
    return {numbering.counterTable, numbering.counterField, big5::padded(station.settings().text(numbering.prefix), 1)};
}

/// Among the codes that are the prefix and five digits; empty text when there is none.
QString highestStored(Store& store, const Numbering& numbering, const QString& prefix) {
    // The range alone would let "A12X" through for prefix "A", so the glob admits only five digits
    // after the prefix. Codes of equal length sort as text just as their numbers do.
    const QString sql =
        "select %2 from %1 where %2 between ? and ? and glob('[0-9][0-9][0-9][0-9][0-9]', substr(%2, 2)) "
        "order by %2 desc limit 1";
    return store.selectValue(sql.arg(numbering.table, numbering.keyField), {prefix + "00000", prefix + "99999"}).text();
}

} // namespace

QString previewCustomerNumber(Station& station, const Numbering& numbering) {
    return previewNumber(station, counterOf(station, numbering));
}

QString takeCustomerNumber(Station& station, const Numbering& numbering) {
    Transaction transaction(station.store());
    Counter counter = counterOf(station, numbering);
    const QString highest = highestStored(station.store(), numbering, counter.prefix);
    // With "A00120" the highest stored, a counter that stands at "A00118" moves on to "A00121". An
    // empty `highest` holds back no number.
    counter.inUse = [&](const QString& number) { return number <= highest; };
    const QString number = getbotno(station, counter, Draw::Take);
    transaction.commit();
    return number;
}

} // namespace nv
