#include "customers/rules/customer_lists.h"

#include "core/output_guard.h"
#include "core/station.h"
#include "platform/os/replace_file.h"
#include "platform/values/big5.h"

namespace nv {

Cursor listedCustomers(Store& store, const ListCriteria& criteria, const QStringList& fields) {
    Where where;
    where.between("ctmno", criteria.firstCode, criteria.lastCode);
    where.contains("addressc", criteria.address).contains("ctmname", criteria.name);
    where.contains("ctmname2", criteria.company).equals("trim(ckindno)", criteria.customerClass);
    where.between("birthdate", criteria.bornFrom, criteria.bornUntil);
    where.between("datadate", criteria.createdFrom, criteria.createdUntil);
    for (int remark = 0; remark < remarkCount; ++remark)
        where.equals(remarkField(remark), criteria.remarks[remark]);

    QStringList selected = fields;
    if (!selected.contains("*"))
        for (const char* always : {"ctmno", "ctmname", "motel2", "sex", "birthdate"})
            if (!selected.contains(always))
                selected << always;
    Cursor customers = selectCustomers(store, selected, where, CustomCondition(store, criteria.conditions), "ctmno");
    if (criteria.birthMonth != 0)
        customers.removeIf([&](const Row& row) { return row.date("birthdate").month() != criteria.birthMonth; });
    customers.addColumn("telmsg C(100)");
    customers.goTop();
    return customers;
}

QString writeSmsFile(Station& station, const RowList& rows, int nameBytes, Date day) {
    constexpr int lineBytes = 100;
    nameBytes = std::clamp(nameBytes, 0, rows.columns().field("ctmname").width);
    QByteArray content;
    for (int index = 0; index < rows.count(); ++index) {
        const Row& row = rows.at(index);
        const QString line = big5::padded(row.text("ctmname"), nameBytes) + ' ' + row.text("motel2");
        content += big5::encode(big5::padded(line, lineBytes)) + "\r\n";
    }
    const QString extension = ".txt";
    const QString path =
        outputPath(station, "\\msg\\" + (day.isEmpty() ? station.today() : day).toCompact() + extension);
    os::replaceFile(path, content);
    return path.chopped(extension.size());
}

} // namespace nv
