/*
 * Selects the customers and prospects that get mailing labels and spreads their rows over the
 * labels to print. Customers come as a chunked list wrapped in `TickedRows`, whose tick column
 * `prnqty` holds the number of copies; prospects come as a plain cursor. `LabelRows` then turns a
 * list with a copies field into one row for each label, by running totals instead of repeated
 * rows.
 */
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
    // A label is filled with its five fields alone: any other that a site's layout names is there, and blank.
    QStringList blank;
    // Any other field that is asked for becomes an added column of the same type, so a layout that
    // names it finds it without its being read from the store. Names are compared without regard
    // to case.
    for (const Field& field : *store.catalogue().table("ctm").columns)
        if (!labelFields.contains(field.name, Qt::CaseInsensitive) &&
            (fields.contains("*") || fields.contains(field.name, Qt::CaseInsensitive)))
            blank << field.name + ' ' + field.typeNotation();
    auto customers = std::make_shared<TickedRows>(
        std::make_shared<ChunkedRows>(
            store, ChunkedRows::Query{.table = "ctm",
                                      .fields = labelFields,
                                      .addedColumns = blank << "prnqty N(3)",
                                      .where = where.sql(),
                                      .parameters = where.parameters(),
                                      .tested = condition.fields(),
                                      .keeps = [condition](const Row& customer) { return condition.holds(customer); }}),
        "prnqty");
    // As `prnqty` is the tick column, this sets one value that the listed rows share, and reads
    // none of them.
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

LabelRows::LabelRows(std::shared_ptr<const RowList> rows, const QString& copiesField) : rows_(std::move(rows)) {
    // No office prints anywhere near 4,294,967,295 labels (a million customers at the stock's most of 999), so the
    // running count fits 4 bytes; it stops there rather than wrap.
    constexpr quint64 most = std::numeric_limits<int>::max();
    // The copies are counted once, here. A later change to them in `rows` does not reach `ends_`,
    // so this list has to be made after the copies are settled.
    ends_.reserve(static_cast<std::size_t>(rows_->count()));
    quint64 labels = 0;
    for (int index = 0; index < rows_->count(); ++index) {
        const Row& row = rows_->at(index);
        // A row without a code, or with zero or negative copies, adds nothing.
        if (!row.isBlank("ctmno"))
            labels = std::min(most, labels + static_cast<quint64>(std::max(0, row.integer(copiesField))));
        // It still gets its entry, because a place in `ends_` has to be the same place in `rows_`.
        ends_.push_back(static_cast<quint32>(labels));
    }
}

const Row& LabelRows::at(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("LabelRows::at");
    // Copies of 2, 0 and 3 give ends of 2, 2 and 5. Label 1 falls to row 0, as 2 is the first end
    // above 1; label 2 falls to row 2, past the row without copies. The range check above makes
    // sure that such an end exists.
    const auto row = std::ranges::upper_bound(ends_, static_cast<quint32>(index));
    return rows_->at(static_cast<int>(row - ends_.begin()));
}

} // namespace nv
