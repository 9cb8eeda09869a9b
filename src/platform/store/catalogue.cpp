/*
 * Looks up tables and views by name, lists what existing databases lack, and gives result columns
 * the fields that their names tell. The look-ups share one search, whose throwing forms build on
 * those that return null. The column fields are gathered once from every table when the object is
 * made, and later look-ups by name only read them.
 */
#include "platform/store/catalogue.h"

#include "platform/store/sql/syntax.h"

#include "platform/values/error.h"

#include <QRegularExpression>

#include <algorithm>

namespace nv {
namespace {

// Takes the list to search as a member pointer, so that tables and views share it. Databases are
// tried in order and the first match wins. The result points into the catalogue, so it holds only
// while the catalogue's lists stay as they are.
template <typename Definition>
const Definition* findNamed(const Catalogue& catalogue, std::vector<Definition> DatabaseDefinition::*list,
                            const QString& name) {
    for (const DatabaseDefinition& database : catalogue.databases)
        for (const Definition& definition : database.*list)
            if (definition.name.size() == name.size() && definition.name.compare(name, Qt::CaseInsensitive) == 0)
                return &definition;
    return nullptr;
}

} // namespace

// The field counts wherever it stands in a tag or index, not just in first place.
bool TableDefinition::isKey(const QString& field) const {
    const auto holds = [&](const Tag& tag) { return tag.fields.contains(field, Qt::CaseInsensitive); };
    return std::ranges::any_of(tags, holds) || std::ranges::any_of(extraIndexes, holds);
}

int Catalogue::tableCount() const {
    int tables = 0;
    for (const DatabaseDefinition& database : databases)
        tables += static_cast<int>(database.tables.size());
    return tables;
}

const TableDefinition* Catalogue::findTable(const QString& name) const {
    return findNamed(*this, &DatabaseDefinition::tables, name);
}

const ViewDefinition* Catalogue::findView(const QString& name) const {
    return findNamed(*this, &DatabaseDefinition::views, name);
}

const TableDefinition& Catalogue::table(const QString& name) const {
    if (const auto* found = findTable(name))
        return *found;
    throw Error(QString("找不到資料表 %1").arg(name));
}

const ViewDefinition& Catalogue::view(const QString& name) const {
    if (const auto* found = findView(name))
        return *found;
    throw Error(QString("找不到資料檢視 %1").arg(name));
}

QStringList lackedStructure(const Catalogue& catalogue, const std::set<QString>& present) {
    QStringList lacked;
    for (const DatabaseDefinition& database : catalogue.databases) {
        for (const TableDefinition& table : database.tables) {
            if (!present.contains(table.name)) {
                // A table that is absent is named alone, without its fields.
                lacked << table.name;
                continue;
            }
            for (const Field& field : *table.columns)
                if (const QString name = table.name + '.' + field.name.toLower(); !present.contains(name))
                    lacked << name;
        }
    }
    return lacked;
}

ExpressionFields::ExpressionFields(const Catalogue& catalogue) {
    // Names found with more than one type. They are remembered after their removal: with a text, a
    // number and again a text, the third table would otherwise put the name back.
    QSet<QString> shared;
    for (const DatabaseDefinition& database : catalogue.databases)
        for (const TableDefinition& table : database.tables)
            for (const Field& field : *table.columns) {
                const auto known = fields_.constFind(field.name);
                if (known == fields_.constEnd()) {
                    if (!shared.contains(field.name))
                        fields_.insert(field.name, field);
                } else if (known->type != field.type) {
                    shared.insert(field.name);
                    fields_.remove(field.name);
                } else if (known->width != field.width || known->decimals != field.decimals) {
                    // Of one type but several sizes: any text or number as it is.
                    fields_[field.name].width = 0;
                    // Zeros last: widths 8, 10 and 8 give 0 at the second table, and the third
                    // differs from 0 and sets it again.
                    fields_[field.name].decimals = 0;
                }
            }
    // Set after the loop, so it replaces whatever a table gave under this name.
    fields_.insert("rid", Field{"rid", FieldType::Integer});
    schema_ = std::make_shared<const sql::Schema>(catalogue);
}

std::optional<Field> ExpressionFields::of(const QString& column) const {
    // SQLite names a column that has no name of its own by its expression: "max(amount)".
    static const QRegularExpression aggregate(R"(^(?:min|max|sum|total|ifnull|coalesce)\(\s*(?:\w+\.)?(\w+)\s*\)$)",
                                              QRegularExpression::CaseInsensitiveOption);
    const QString name = column.toLower();
    auto found = fields_.constFind(name);
    // The whole name is tried first, then the single field inside a call: "max(h.amount)" is
    // looked up as "amount", while "ifnull(amount, 0)" does not match, having a second argument.
    if (found == fields_.constEnd())
        if (const auto match = aggregate.match(name); match.hasMatch())
            found = fields_.constFind(match.captured(1));
    // A text needs no field to read as one, and a name may stand for something else that the expression gives.
    if (found == fields_.constEnd() || found->isText())
        return std::nullopt;
    Field field = *found;
    // The copy takes the column's whole name in lower case, such as "max(h.amount)", and keeps the
    // type and size of the field found.
    field.name = name;
    return field;
}

} // namespace nv
