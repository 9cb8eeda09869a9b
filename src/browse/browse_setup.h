#pragma once

#include "classes/grids/list_column.h"

namespace nv {

/// An entry of the sort list. It marks the column that shows its field.
struct SortEntry {
    QString text;
    QString field;
    int bytes = 0;      ///< Only so much of the text counts; 0 for all of it.
    bool listed = true; ///< One that is not listed is still understood when typed.
};

/// A field that the table lacks, as an SQL expression over its row.
struct DerivedField {
    QString name;
    QString expression;
};

struct BrowseSetup {
    QString caption;
    QString table;
    /// The first one holds the key that the window hands back.
    std::vector<ListColumn> columns;
    /// The first one is in force when the window opens.
    std::vector<SortEntry> sorts;
    std::vector<DerivedField> derived;
    /// Fields shown through the quotation form's amount mask, fourteen nines with the decimals of total prices. Other
    /// numbers show in their fields' own format, without thousands commas.
    QStringList totals;
    /// It opens on the key that it is given, and keeps that row current when the order changes.
    bool seeded = false;
    /// It runs the site program of `stdforms`, which many windows share, in place of one of its own.
    bool sharesProgram = false;
};

} // namespace nv
