#include "callerid/rules/callers.h"

#include "platform/store/store.h"
#include "platform/values/big5.h"

namespace nv {

QString boxNumber(const QString& reported) {
    QString number = reported.trimmed();
    if (!number.isEmpty() && !(number.back() >= '0' && number.back() <= '9'))
        number.chop(1);
    return number;
}

std::optional<Row> findCaller(Store& store, const QString& number) {
    if (number.isEmpty())
        return std::nullopt;
    // The table is read in stored order and the lowest code kept, which is quicker than walking the code index.
    return store.selectFirst("SELECT ctmno, ctmname, addressc, attention FROM ctm WHERE undashed_instr(tel1, ?)"
                             " OR undashed_instr(tel2, ?) OR undashed_instr(motel2, ?) OR undashed_instr(tellist, ?)"
                             " ORDER BY +ctmno LIMIT 1",
                             {number, number, number, number});
}

Cursor findCustomersToCall(Store& store, const QString& code, const QString& name, const QString& telephone,
                           const QString& address) {
    QStringList conditions;
    Values parameters;
    if (!big5::trimmedRight(code).isEmpty()) {
        conditions << "ctmno = ?";
        parameters.push_back(code);
    }
    if (!name.trimmed().isEmpty()) {
        conditions << "instr(ctmname, ?)";
        parameters.push_back(name.trimmed());
    }
    if (!telephone.trimmed().isEmpty()) {
        conditions << "(instr(tel1, ?) OR instr(tel2, ?) OR instr(tellist, ?))";
        for (int field = 0; field < 3; ++field)
            parameters.push_back(telephone.trimmed());
    }
    if (!address.trimmed().isEmpty()) {
        conditions << "instr(addressc, ?)";
        parameters.push_back(address.trimmed());
    }
    if (conditions.isEmpty())
        return Cursor::of({"ctmno C(10)"});
    return store.select("SELECT * FROM ctm WHERE " + conditions.join(" AND ") + " ORDER BY ctmno", parameters);
}

Cursor telephoneList(const Row& customer) {
    QString list;
    for (const char* field : {"tel1", "tel2", "motel2"})
        if (!customer.text(field).trimmed().isEmpty())
            list += customer.text(field).trimmed() + ',';
    list += customer.text("tellist").trimmed();
    Cursor numbers = Cursor::of({"tel C(30)", "rem C(30)"});
    QStringList items = list.split(',');
    items.removeLast();
    for (const QString& item : items)
        numbers.append().set("tel", item.trimmed());
    numbers.goTop();
    return numbers;
}

QString withNumberAdded(const QString& tellist, const QString& number) {
    QString list = tellist.trimmed();
    if (!list.isEmpty() && !list.endsWith(','))
        list += ',';
    return list + number.trimmed() + ',';
}

} // namespace nv
