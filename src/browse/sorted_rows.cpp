#include "browse/sorted_rows.h"

#include "platform/values/big5.h"

#include <QRegularExpression>

namespace nv {
namespace {

/// The store holds "2025-06-16", which is already in the order of the formats that begin with the year.
QString dateOrder(const QString& field, DateFormat format) {
    if (format == DateFormat::MonthDayYear)
        return QString("substr(%1, 6), %1").arg(field);
    if (format == DateFormat::DayMonthYear)
        return QString("substr(%1, 9), substr(%1, 6), %1").arg(field);
    return field;
}

QString orderOf(const Store& store, const BrowseSetup& setup, const SortEntry& entry, DateFormat format) {
    const auto derived = std::ranges::find(setup.derived, entry.field, &DerivedField::name);
    if (derived == setup.derived.end()) {
        const Field& field = store.catalogue().table(setup.table).columns->field(entry.field);
        if (field.type == FieldType::Date)
            return dateOrder(field.name, format);
        return field.isText() ? store.inBig5Order(field.name) : field.name;
    }
    const QString text = "ifnull(" + derived->expression + ", '')";
    return store.inBig5Order(entry.bytes > 0 ? QString("cut(%1, %2)").arg(text).arg(entry.bytes) : text);
}

QString selectList(const BrowseSetup& setup) {
    QString list = "*";
    for (const DerivedField& field : setup.derived)
        list += ", " + field.expression + " AS " + field.name;
    return list;
}

QString digitsZeroed(QString text) {
    static const QRegularExpression digit("[0-9]");
    return text.replace(digit, "0");
}

} // namespace

SortedRows::SortedRows(Store& store, const BrowseSetup& setup, const SortEntry& entry, DateFormat format)
    : PagedRows(store,
                {.table = setup.table, .columns = selectList(setup), .orderBy = orderOf(store, setup, entry, format)}),
      entry_(entry), format_(format) {}

int SortedRows::seek(const QString& typed) const {
    const Value wanted = keyTypedAs(typed);
    int low = 0;
    for (int high = count(); low < high;) {
        const int middle = std::midpoint(low, high);
        // A row that another station has deleted has lost its key, so the next one speaks for it.
        int probe = middle;
        while (probe < high && !at(probe).isStored())
            ++probe;
        if (probe < high && keyOf(at(probe)) < wanted)
            low = probe + 1;
        else
            high = middle;
    }
    while (low < count() && !at(low).isStored())
        ++low;
    return low;
}

Value SortedRows::keyOf(const Row& row) const {
    const Value& value = row[entry_.field];
    if (value.kind() == Value::Kind::Date)
        return value.date().toString(format_);
    return entry_.bytes > 0 ? big5::cut(value.text(), entry_.bytes) : value;
}

Value SortedRows::keyTypedAs(const QString& typed) const {
    const Field& field = columns().field(entry_.field);
    if (field.isNumber())
        return Decimal::leading(typed);
    // The beginning of a date as it is shown is sought as it stands; a whole date may be typed as in a date box.
    const QString shownForm = digitsZeroed(Date(2000, 1, 1).toString(format_));
    if (field.type == FieldType::Date && !shownForm.startsWith(digitsZeroed(typed)))
        if (const auto date = Date::parse(typed, format_))
            return date->toString(format_);
    return typed;
}

} // namespace nv
