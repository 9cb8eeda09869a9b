#pragma once

#include "platform/store/cursor.h"

#include <QStringList>

namespace nv::test {

/// The texts of one field, in row order.
inline QStringList columnOf(const RowList& rows, const QString& field) {
    QStringList texts;
    for (int index = 0; index < rows.count(); ++index)
        texts << rows.at(index).text(field);
    return texts;
}

/// The names of the rows' fields, in their order.
inline QStringList fieldNamesOf(const RowList& rows) {
    QStringList names;
    for (const Field& field : rows.columns())
        names << field.name;
    return names;
}

} // namespace nv::test
