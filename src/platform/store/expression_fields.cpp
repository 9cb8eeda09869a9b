// The fields of result columns that are expressions, told by the typing pass of the statement's tree.

#include "platform/store/catalogue.h"
#include "platform/store/sql/syntax.h"

namespace nv {

std::vector<std::optional<Field>> ExpressionFields::ofColumns(const QString& sql, int count) const {
    const auto kept = columns_.constFind(sql);
    if (kept != columns_.constEnd() && std::ssize(*kept) == count)
        return *kept;
    // A command of the store's own, or a query whose columns the catalogue does not tell, such as one of a table
    // that it lacks, has the kinds that the store gives its columns.
    std::vector<std::optional<Field>> columns(count);
    if (const auto told = sql::resultFields(sql, *schema_); told && std::ssize(*told) == count)
        columns = *told;
    // Bounded, since a statement may hold its values in its text.
    if (columns_.size() > 1000)
        columns_.clear();
    columns_.insert(sql, columns);
    return columns;
}

} // namespace nv
