#include "platform/store/pg/rows.h"

#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <libpq-fe.h>

namespace nv::pg {
namespace {

// The type numbers of the server's built-in types, which never change.
constexpr Oid booleanType = 16, bigintType = 20, smallintType = 21, integerType = 23, textType = 25, realType = 700,
              doubleType = 701, characterType = 1042, varcharType = 1043, numericType = 1700;

/// What a column's type stands for among ours: C(n) is char(n), D is varchar(10), L is smallint, N(w,d) numeric(w,d).
Field fieldOf(const pg_result* result, int column) {
    Field field{QString::fromUtf8(PQfname(result, column)).toLower(), FieldType::Memo};
    const int modifier = PQfmod(result, column);
    switch (PQftype(result, column)) {
    case characterType:
        field.type = FieldType::Character;
        field.width = modifier > 4 ? modifier - 4 : 0;
        break;
    case varcharType:
        field.type = FieldType::Date;
        break;
    case smallintType:
    case booleanType:
        field.type = FieldType::Logical;
        break;
    case integerType:
        field.type = FieldType::Integer;
        break;
    case bigintType:
    case realType:
    case doubleType:
        field.type = FieldType::Numeric;
        break;
    case numericType:
        field.type = FieldType::Numeric;
        if (modifier >= 4) {
            field.width = ((modifier - 4) >> 16) & 0xFFFF;
            field.decimals = (modifier - 4) & 0xFFFF;
        }
        break;
    default:
        break;
    }
    return field;
}

bool isFloat(const pg_result* result, int column) {
    const Oid type = PQftype(result, column);
    return type == realType || type == doubleType;
}

} // namespace

Rows::Rows(Result result, const ExpressionFields* expressionFields, const QString& sql) : result_(std::move(result)) {
    std::vector<Field> fields;
    const int count = PQnfields(result_.get());
    std::vector<std::optional<Field>> expressed;
    for (int column = 0; column < count; ++column) {
        Field field = fieldOf(result_.get(), column);
        if (expressionFields) {
            if (expressed.empty())
                expressed = expressionFields->ofColumns(sql, count);
            // The expression tells the field, by the rule that both stores follow: the server's own type would give
            // a whole number another kind and a text another width than the files do, as it gives a row id.
            if (const auto& told = expressed[column]; told) {
                const QString name = field.name;
                field = *told;
                field.name = name;
            } else if (PQftable(result_.get(), column) == InvalidOid) {
                if (const auto named = expressionFields->of(field.name))
                    field = *named;
            }
        }
        if (field.name == "rid") {
            if (idSource_ < 0)
                idSource_ = column;
            continue;
        }
        sources_.push_back(column);
        fields.push_back(std::move(field));
    }
    columns_ = std::make_shared<const Columns>(std::move(fields));
}

int Rows::count() const {
    return PQntuples(result_.get());
}

Value Rows::valueAt(int row, int column, const Field& field) const {
    if (PQgetisnull(result_.get(), row, column))
        return field.emptyValue();
    if (isFloat(result_.get(), column))
        throw StoreError(QString("%1 是以浮點數算出的,結果不精確").arg(field.name));
    const char* text = PQgetvalue(result_.get(), row, column);
    switch (field.type) {
    case FieldType::Character:
        return big5::trimmedRight(QString::fromUtf8(text, PQgetlength(result_.get(), row, column)));
    case FieldType::Memo: {
        const QString read = QString::fromUtf8(text, PQgetlength(result_.get(), row, column));
        // A character field's value is padded to its width by the server's type: its text, as the field holds
        // it, is without the padding. A memo's column of that type, as a set compares texts, shows what it holds.
        return field.type == FieldType::Character ? big5::trimmedRight(read) : read;
    }
    case FieldType::Date:
        return Date::fromIso(QString::fromLatin1(text));
    case FieldType::Logical:
        return Value(text[0] == 't' || (text[0] != 'f' && text[0] != '0' && text[0] != '\0'));
    default:
        if (const auto number = Decimal::parse(QString::fromLatin1(text)))
            return *number;
        throw StoreError(QString("欄位 %1 的內容「%2」不是數值").arg(field.name, QString::fromUtf8(text)));
    }
}

Row Rows::at(int index) const {
    Values values;
    values.reserve(sources_.size());
    for (int field = 0; field < columns_->count(); ++field)
        values.push_back(valueAt(index, sources_[field], columns_->at(field)));
    const RowId id = idSource_ < 0 ? 0 : QByteArray(PQgetvalue(result_.get(), index, idSource_)).toLongLong();
    return Row(columns_, std::move(values), id);
}

Cursor Rows::all() const {
    std::vector<Row> rows;
    rows.reserve(count());
    for (int index = 0; index < count(); ++index)
        rows.push_back(at(index));
    return Cursor(columns_, std::move(rows));
}

Value Rows::firstValue() const {
    if (idSource_ == 0)
        return count() > 0 ? Value(QByteArray(PQgetvalue(result_.get(), 0, 0)).toLongLong()) : Value(0);
    if (columns_->count() == 0)
        return {};
    if (count() == 0)
        return columns_->at(0).emptyValue();
    return valueAt(0, sources_[0], columns_->at(0));
}

} // namespace nv::pg
