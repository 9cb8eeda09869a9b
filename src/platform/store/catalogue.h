#pragma once

#include <set>

#include "platform/store/field.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

namespace nv {

/// An index.
struct Tag {
    QString name;
    QStringList fields;
    bool unique = false;
};

struct TableDefinition {
    QString name; ///< In lower case, like every name here.
    std::shared_ptr<const Columns> columns;
    std::vector<Tag> tags;
    std::vector<Tag> extraIndexes; ///< Not part of the data dictionary; they only make frequent look-ups quick.

    /// Whether a tag or an index holds the field: its values find and tie the table's records.
    bool isKey(const QString& field) const;
};

enum class ViewKind {
    Edit,      ///< `_v`: a whole table, or the lines of one parent row. Writes back.
    ExtraEdit, ///< `_uv`: the same, for extra pages and batch work.
    Lookup,    ///< `_sv`: the keys from a start value on, for a pick list.
    OpenItems, ///< `_tv`: the rows not yet closed.
};

struct ViewDefinition {
    QString name;
    ViewKind kind = ViewKind::Edit;
    QString table;
    QStringList fields;  ///< Empty for every field of the table.
    QString join;        ///< An SQL join clause, for fields of a second table.
    QString where;       ///< An SQL condition with one ? for each parameter.
    QStringList orderBy; ///< Stored order breaks ties.
    QString parentView;  ///< For a line view: the view whose current row gives the parameter,
    QString parentField; ///< and the field that holds it, in that row and in the lines.
    /// Fields that the view presents in a type of its own, which the table stores in its own: a whole number or a
    /// text for a line number with a decimal. The view's writes store them back in the table's type.
    std::vector<Field> presented;
};

/// One file of the store: `<name>.sqlite`.
struct DatabaseDefinition {
    QString name;
    std::vector<TableDefinition> tables;
    std::vector<ViewDefinition> views;
};

/// The databases that one store opens together. Names are found whatever their case.
struct Catalogue {
    std::vector<DatabaseDefinition> databases;

    const TableDefinition* findTable(const QString& name) const;
    /// The tables of every database.
    int tableCount() const;
    const ViewDefinition* findView(const QString& name) const;
    /// These throw Error for a name that is not there, which makes them the check for names bound for SQL.
    const TableDefinition& table(const QString& name) const;
    const ViewDefinition& view(const QString& name) const;
};

/// What databases made by an earlier version lack of the catalogue, given what they hold: `present` has each table's
/// name and "table.field" for each of its fields, in lower case. It names the tables and fields that are not there in
/// the same way, in the catalogue's order; empty where the databases hold all of it.
QStringList lackedStructure(const Catalogue& catalogue, const std::set<QString>& present);

namespace sql {
class Schema;
}

/// The fields of result columns that are no table's fields. Either store gives such a column the field that its
/// expression tells, so that an answer comes back in the same kinds from both, whatever each works the expression
/// out as and whatever the column's name: a field read, also through `min`, `max`, `ifnull`, `coalesce`, `case` or a
/// scalar subquery, gives its own; `count` a whole number; `sum` and arithmetic a number; a comparison a logical; a
/// constant its literal's kind. The kinds and widths come from the typing pass of the statement's tree, which writes
/// it for each store, and the function table; a statement outside the grammar is answered by neither store.
class ExpressionFields {
public:
    explicit ExpressionFields(const Catalogue& catalogue);
    /// For each of the statement's `count` result columns, the field that its expression tells, if any.
    std::vector<std::optional<Field>> ofColumns(const QString& sql, int count) const;
    /// For a column whose expression tells nothing: the field of its name, for a date, number or logical one.
    std::optional<Field> of(const QString& column) const;

private:
    QHash<QString, Field> fields_;
    /// The catalogue's tables, by which a statement of the grammar is typed as each store writes it.
    std::shared_ptr<const sql::Schema> schema_;
    mutable QHash<QString, std::vector<std::optional<Field>>> columns_; ///< By statement.
};

} // namespace nv
