#pragma once

// The notation in which the files of this folder describe the tables and views.
//
// Field names are part of the stored format: a structure update copies the old rows back by name. Fields marked
// "spare" are filled by no form; they travel with whole rows, and site programs may use them.

#include "platform/store/catalogue.h"

#include <initializer_list>

namespace nv::dictionary {

/// Lists of names are separated by blanks.
using Names = const char*;

/// Adds the indexes and views of the table that was just described.
class Table {
public:
    Table& tag(const QString& name, Names fields);
    Table& uniqueTag(const QString& name, Names fields);
    /// An index beside the tags, for a look-up that would otherwise read the whole table.
    Table& index(Names fields);

    /// A view of every row. The end of a view's name gives its kind.
    Table& view(const QString& name, Names orderBy);
    /// A view of the rows that share `field` with the current row of `parentView`.
    Table& lines(const QString& name, const QString& parentView, const QString& field, Names orderBy);
    /// A view of the rows from a start value on, which applies to the first field of the order.
    Table& lookup(const QString& name, Names orderBy);

    // These refine the view before them.
    Table& showing(Names fields);
    /// The table's fields up to `lastField`.
    Table& showingThrough(const QString& lastField);
    Table& where(const QString& condition);
    /// Adds `column`, which `clause` brings in from another table.
    Table& joining(const QString& column, const QString& clause);
    /// Presents a field in a type of its own: "line_no N(5)".
    Table& presenting(const char* field);

private:
    friend class Dictionary;
    Table(TableDefinition& table, std::vector<ViewDefinition>& views) : table_(table), views_(views) {}

    TableDefinition& table_;
    std::vector<ViewDefinition>& views_;
};

class Dictionary {
public:
    /// Each entry is "name type". Fields of one type may share an entry: "amtrt amtat N(5)"; and "udfcap1..20 C(24)"
    /// is the numbered family from `udfcap1` to `udfcap20`.
    Table table(const QString& name, std::initializer_list<const char*> fields);

    DatabaseDefinition database(const QString& name, Names tables, Names views) const;

private:
    DatabaseDefinition described_;
};

void customers(Dictionary& dictionary);
void codeLists(Dictionary& dictionary);
void counters(Dictionary& dictionary);
void users(Dictionary& dictionary);
void visits(Dictionary& dictionary);
void goods(Dictionary& dictionary);
void contacts(Dictionary& dictionary);
void quotations(Dictionary& dictionary);
void prospects(Dictionary& dictionary);
void rentals(Dictionary& dictionary);
void money(Dictionary& dictionary);
void ceremonies(Dictionary& dictionary);
void messages(Dictionary& dictionary);

} // namespace nv::dictionary
