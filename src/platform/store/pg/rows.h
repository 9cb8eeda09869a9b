#pragma once

#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/pg/link.h"

namespace nv::pg {

/// The rows of a result, with the types that the server gave its columns: a table's field reads as that field, an
/// expression named after a field of `expressionFields` as that field, any other as the kind of its type. The column
/// `rid` becomes each row's id. NULL reads as the empty value.
class Rows {
public:
    /// With `expressionFields`, the columns that `sql` makes of expressions take the fields that those tell.
    explicit Rows(Result result, const ExpressionFields* expressionFields = nullptr, const QString& sql = {});

    int count() const;
    Row at(int index) const;
    Cursor all() const;
    /// The first column of the first row, also when that is `rid`; with no row, the column's empty value.
    Value firstValue() const;

private:
    Value valueAt(int row, int column, const Field& field) const;

    Result result_;
    std::shared_ptr<const Columns> columns_;
    std::vector<int> sources_; ///< The result column of each field.
    int idSource_ = -1;
};

} // namespace nv::pg
