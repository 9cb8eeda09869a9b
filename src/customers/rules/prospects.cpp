/*
 * Moves a stored prospect into the customer table and tidies the lines of a prospect. The transfer
 * is one transaction that checks both tables before it writes, and copies a fixed list of fields
 * by name.
 */
#include "customers/rules/prospects.h"

#include "platform/store/store.h"
#include "platform/values/big5.h"

namespace nv {

// Each name must exist in both `ctmp` and `ctm`, as the transfer reads and writes with the same
// one.
const QStringList& transferredFields() {
    static const QStringList fields{"ctmno",     "ctmname",  "shortname", "tel1",     "tel2",      "fax1",
                                    "fax2",      "email",    "addressc",  "addressr", "attention", "attention2",
                                    "president", "paytype",  "payday",    "idno",     "rem",       "areano",
                                    "placeno",   "datadate", "ectmname",  "taccount", "motel2"};
    return fields;
}

Transfer transferProspect(Store& store, const QString& number) {
    // The number is filled to the width of the key; leading blanks are not trimmed, since they are
    // part of it.
    const QString code = big5::padded(number, store.catalogue().table("ctmp").columns->field("ctmno").width);
    Transaction transaction(store);
    // Read under the write lock, so that two stations that transfer together cannot both add the customer.
    const std::optional<Row> prospect = store.find("ctmp", "ctmno", code);
    if (!prospect)
        return Transfer::NotStored;
    // The returns before the insert leave the transaction without a commit, with nothing written.
    if (store.contains("ctm", "ctmno", code))
        return Transfer::AlreadyCustomer;
    // Fields outside the transferred list keep what a new row of `ctm` starts with.
    Row customer = store.newRow("ctm");
    for (const QString& field : transferredFields())
        customer.set(field, (*prospect)[field]);
    store.insert("ctm", customer);
    transaction.commit();
    return Transfer::Copied;
}

void completeProspectLines(Cursor& lines, const Row& prospect) {
    lines.removeIf([](const Row& line) { return line.isBlank("goodno") || line.isBlank("tradeqty"); });
    lines.setAll("datadate", prospect["datadate"]);
}

} // namespace nv
