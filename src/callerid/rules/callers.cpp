/*
 * Finds customers by telephone, name or address, and stores new numbers and new customers.
 * findCaller settles on one customer for a number, while the two cursor searches return every
 * match. Blank criteria lead to an empty result instead of the whole table. The functions that
 * write keep their check and their write in one transaction.
 */
#include "callerid/rules/callers.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

namespace nv {

// At most one character goes: "1234P" becomes "1234", but "1234PP" becomes "1234P".
QString boxNumber(const QString& reported) {
    QString number = reported.trimmed();
    if (!number.isEmpty() && !(number.back() >= '0' && number.back() <= '9'))
        number.chop(1);
    return number;
}

// The number may stand anywhere in a stored one: "1234" finds "02-1234". Dashes are dropped on the
// stored side, so the number should come without them. Joining an empty text to `ctmno` in the
// ordering keeps the order by code while turning it into an expression that the code index does
// not serve.
std::optional<Row> findCaller(Store& store, const QString& number) {
    if (number.isEmpty())
        return std::nullopt;
    // The table is read in stored order and the lowest code kept, which is quicker than walking the code index.
    return store.selectFirst("SELECT ctmno, ctmname, addressc, attention FROM ctm WHERE undashed_instr(tel1, ?) > 0"
                             " OR undashed_instr(tel2, ?) > 0 OR undashed_instr(motel2, ?) > 0"
                             " OR undashed_instr(tellist, ?) > 0 ORDER BY ctmno || '' LIMIT 1",
                             {number, number, number, number});
}

Cursor findCustomersToCall(Store& store, const QString& code, const QString& name, const QString& telephone,
                           const QString& address) {
    Where where;
    where.equals("ctmno", code).contains("ctmname", name);
    // The brackets hold the three alternatives together. AND binds tighter than OR, so without
    // them a match in `tel2` alone would bring in a customer whatever the other criteria say.
    if (const QString number = telephone.trimmed(); !number.isEmpty())
        where.add("(instr(tel1, ?) > 0 OR instr(tel2, ?) > 0 OR instr(tellist, ?) > 0)", Values(3, number));
    where.contains("addressc", address);
    // With no condition the statement below would have an empty WHERE clause.
    if (where.isEmpty())
        return Cursor::of({"ctmno C(10)"});
    return store.select("SELECT * FROM ctm WHERE " + where.sql() + " ORDER BY ctmno", where.parameters());
}

// The first filled criterion decides alone: when a telephone is given, name and address are
// ignored even if no customer matches it.
Cursor findCustomersOfMessage(Store& store, const QString& telephone, const QString& name, const QString& address) {
    if (const QString number = telephone.trimmed(); !number.isEmpty()) {
        // The length is that of the trimmed input, so "03" compares the first two characters of
        // each number. Dashes count as stored: "031" does not find "03-1".
        const Value length = number.size();
        return store.select("SELECT * FROM ctm WHERE substr(tel1, 1, ?) = ? OR substr(tel2, 1, ?) = ? OR "
                            "substr(fax1, 1, ?) = ? OR substr(fax2, 1, ?) = ? ORDER BY tel1, tel2, fax1, fax2",
                            {length, number, length, number, length, number, length, number});
    }
    if (const QString part = name.trimmed(); !part.isEmpty())
        return store.select("SELECT * FROM ctm WHERE instr(ctmname, ?) > 0 ORDER BY big5key(ctmname)", {part});
    if (const QString place = address.trimmed(); !place.isEmpty())
        return store.select("SELECT * FROM ctm WHERE instr(addressc, ?) > 0 OR instr(addressr, ?) > 0"
                            " ORDER BY big5key(addressc), big5key(addressr)",
                            {place, place});
    return Cursor::of({"ctmno C(10)"});
}

// Reading and writing in one transaction keeps two stations that add a number at the same time
// from overwriting each other's list. A number already in the list is added again.
bool addNumberToCustomer(Store& store, const QString& ctmno, const QString& number) {
    Transaction transaction(store);
    std::optional<Row> customer = store.find("ctm", "ctmno", ctmno);
    if (!customer)
        return false;
    customer->set("tellist", withNumberAdded(customer->text("tellist"), number));
    store.update("ctm", *customer);
    transaction.commit();
    return true;
}

void addCallerAsCustomer(Store& store, const QString& ctmno, const QString& name, const QString& telephone,
                         const QString& address) {
    // The test for the code and the insert share the transaction, so the code cannot be taken by
    // another station in between. The refusal leaves without a commit.
    Transaction transaction(store);
    if (store.contains("ctm", "ctmno", ctmno))
        throw Refusal("S 此客戶已存在,請改點加入電話群組");
    Row customer = store.newRow("ctm");
    customer.set("ctmno", ctmno).set("ctmname", name).set("tel1", telephone).set("addressc", address);
    store.insert("ctm", customer);
    transaction.commit();
}

// With "123" to add, an empty list becomes "123,", while "111" and "111," both become "111,123,".
QString withNumberAdded(const QString& tellist, const QString& number) {
    QString list = tellist.trimmed();
    if (!list.isEmpty() && !list.endsWith(','))
        list += ',';
    return list + number.trimmed() + ',';
}

} // namespace nv
