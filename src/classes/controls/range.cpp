#include "classes/controls/range.h"

#include "classes/forms/stdforms.h"

#include <QBoxLayout>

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
    const TableDefinition& source = station().store().catalogue().table(table);
    const QString sql = QString("select %1 from %2 order by %1").arg(source.columns->field(field).name, source.name);
    // Both ends in one wait for the server. They are read at once, since the window may set either end after this.
    const std::vector<Cursor> ends =
        station().store().selectTogether({{sql + " limit 1", {}}, {sql + " desc limit 1", {}}});
    // With no row, the field's empty value.
    const auto first = [](const Cursor& rows) {
        return rows.isEmpty() ? rows.columns().at(0).emptyValue() : rows.at(0).at(0);
    };
    return initial(first(ends[0]), first(ends[1]));
}

bool Range::RightClick() {
    if (to_.takesInput() && from_.Valid())
        to_.setValue(from_.value());
    return true;
}

} // namespace nv
