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

/// The date as the format shows it, from the stored "2025-06-16", as a text for the quick find to seek: the dates
/// are ordered by that text.
QString shownDate(const QString& field, DateFormat format) {
    const QString year = QString("substr(%1, 1, 4)").arg(field), month = QString("substr(%1, 6, 2)").arg(field),
                  day = QString("substr(%1, 9, 2)").arg(field);
    QString shown;
    switch (format) {
    case DateFormat::Roc:
        // The year less 1911, four digits wide: 2025 gives "0114".
        shown = QString("substr(CAST(CAST(%1 AS INTEGER) + 8089 AS TEXT), 2) || '.' || %2 || '.' || %3")
                    .arg(year, month, day);
        break;
    case DateFormat::MonthDayYear:
        shown = month + " || '/' || " + day + " || '/' || " + year;
        break;
    case DateFormat::YearMonthDay:
        shown = year + " || '/' || " + month + " || '/' || " + day;
        break;
    case DateFormat::DayMonthYear:
        shown = day + " || '/' || " + month + " || '/' || " + year;
        break;
    }
    return QString("(CASE WHEN %1 = '' THEN '' ELSE %2 END)").arg(field, shown);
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
      store_(store), setup_(setup), entry_(entry), format_(format), order_(orderOf(store, setup, entry, format)) {}

int SortedRows::seek(const QString& typed) const {
    const Value wanted = keyTypedAs(typed);
    const auto derived = std::ranges::find(setup_.derived, entry_.field, &DerivedField::name);
    if (derived != setup_.derived.end())
        return PagedRows::seek(order_ + " >= " + store_.inBig5Order("?"), {wanted});
    const Field& field = columns().field(entry_.field);
    if (field.type == FieldType::Date)
        return PagedRows::seek(shownDate(field.name, format_) + " >= ?", {wanted});
    if (!field.isText())
        return PagedRows::seek(field.name + " >= ?", {wanted});
    // A key cut to its first bytes is at or after a typed text no longer than those exactly when the whole field is,
    // which its index answers.
    const bool cut = entry_.bytes > 0 && big5::width(wanted.text()) > entry_.bytes;
    const QString key = cut ? QString("cut(%1, %2)").arg(field.name).arg(entry_.bytes) : field.name;
    return PagedRows::seek(store_.inBig5Order(key) + " >= " + store_.inBig5Order("?"), {wanted});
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
