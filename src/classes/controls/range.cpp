#include "classes/controls/range.h"

#include "classes/forms/stdforms.h"

#include <QBoxLayout>

#include <optional>

namespace nv {

Range::Range(stdforms& form, const QString& className, const QString& caption, Entry& from, Entry& to)
    : Strip(form, className, caption), from_(from), to_(to) {
    layout()->setSpacing(6);
    add(from.named("xbeginno").chars(std::min(from.bytesWide(), 20)));
    add(form.make<slabel>("至"));
    add(to.named("xendno").chars(std::min(to.bytesWide(), 20)));
    widget()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

Range& Range::initial(const Value& from, const Value& to) {
    from_.initial(from);
    to_.initial(to);
    return *this;
}

Range& Range::covering(const QString& table, const QString& field) {
    Store& store = station().store();
    const TableDefinition& source = store.catalogue().table(table);
    const QString name = source.columns->field(field).name;
    const QString sql = QString("select %1 from %2").arg(name, source.name);
    const QString order = " order by " + name;
    // With no row, the field's empty value.
    const auto first = [](const Cursor& rows) {
        return rows.isEmpty() ? rows.columns().at(0).emptyValue() : rows.at(0).at(0);
    };
    // An index gives the ends at once.
    const bool indexed = std::ranges::any_of(source.tags, [&](const Tag& tag) {
        return !tag.fields.isEmpty() && tag.fields.front().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (store.server() || indexed) {
        // Both ends in one wait for the server. They are read at once, since the window may set either end after
        // this.
        const std::vector<Cursor> ends =
            store.selectTogether({{sql + order + " limit 1", {}}, {sql + order + " desc limit 1", {}}});
        return initial(first(ends[0]), first(ends[1]));
    }
    // On files a reader keeps every commit out while its statement runs, and the ends of a field without an index
    // are read from every row: they are sought a range of row ids at a time, each range by statements of its own.
    constexpr qint64 idsAtOnce = 65'536;
    const qint64 lastId = store.selectValue("select max(rid) from " + source.name).integer();
    const QString part = sql + " where rid > ? and rid <= ?" + order;
    std::optional<Value> lowest, highest;
    for (qint64 after = 0; after < lastId || !lowest; after += idsAtOnce) {
        const Values ids{Value(after), Value(after + idsAtOnce)};
        const Cursor low = store.select(part + " limit 1", ids);
        const Cursor high = store.select(part + " desc limit 1", ids);
        if (low.isEmpty()) {
            if (!lowest && after >= lastId)
                lowest = highest = first(low);
            continue;
        }
        if (!lowest || first(low) < *lowest)
            lowest = first(low);
        if (!highest || first(high) > *highest)
            highest = first(high);
    }
    return initial(*lowest, *highest);
}

bool Range::RightClick() {
    if (to_.takesInput() && from_.Valid())
        to_.setValue(from_.value());
    return true;
}

} // namespace nv
