#include "customers/rules/labels.h"

#include "core/reporting/report_runner.h"
#include "core/settings.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

namespace nv {

std::shared_ptr<TickedRows> labelledCustomers(Store& store, const Settings& settings, const LabelCriteria& criteria,
                                              const QStringList& fields) {
    Where where;
    where.between("ctmno", criteria.firstCode, criteria.lastCode).containsPattern("addressc", criteria.address);
    where.equals("ckindno", criteria.customerClass).equals("placeno", criteria.district);
    where.equals("areano", criteria.postalCode);
    const CustomCondition condition(store, criteria.conditions);
    auto customers = std::make_shared<TickedRows>(
        std::make_shared<ChunkedRows>(
            store, ChunkedRows::Query{.table = "ctm",
                                      .fields = withFields(fields, labelFields),
                                      .addedColumns = {"prnqty N(3)"},
                                      .where = where.sql(),
                                      .parameters = where.parameters(),
                                      .tested = condition.fields(),
                                      .keeps = [condition](const Row& customer) { return condition.holds(customer); }}),
        "prnqty");
    customers->setAll("prnqty", settings.isOn(setting::labelsPresetOneCopy) ? 1 : 0);
    customers->goTop();
    return customers;
}

Cursor selectedProspects(Store& store, const ProspectCriteria& criteria, const QStringList& fields) {
    Where where;
    where.between("datadate", criteria.createdFrom, criteria.createdUntil);
    where.between("ctmno", criteria.firstCode, criteria.lastCode);
    where.between("gradeno", criteria.firstGrade, criteria.lastGrade);
    where.between("markno", criteria.firstMarket, criteria.lastMarket);
    where.containsPattern("comeinno", criteria.source);
    return store.select("select " + fields.join(", ") + " from ctmp where " + where.sql() + " order by rid",
                        where.parameters());
}

Cursor labelRows(const RowList& rows, const QString& copiesField) {
    Cursor labels(std::vector<Field>(rows.columns().begin(), rows.columns().end()));
    for (int index = 0; index < rows.count(); ++index) {
        const Row& row = rows.at(index);
        if (row.isBlank("ctmno"))
            continue;
        for (int copy = 0; copy < row.integer(copiesField); ++copy) {
            Row& label = labels.append();
            for (const QString& field : labelFields)
                label.set(field, row[field]);
        }
    }
    labels.goTop();
    return labels;
}

} // namespace nv
