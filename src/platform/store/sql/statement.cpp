/*
 * Runs SQL statements on SQLite and carries values both ways between its storage and the program's
 * fields. A Statement takes a prepared statement out of the connection's cache, has its parameters
 * bound, is stepped through its rows, and gives the prepared statement back when it ends. The
 * result's columns are described at the first read and kept with the prepared statement, while
 * each Statement refines a description of its own as rows show what untyped expressions hold.
 * Values passed to and from SQL functions follow the same storage rules through setResult() and
 * valueOf().
 */
#include "platform/store/sql/statement.h"

#include "platform/store/sql/syntax.h"
#include "platform/store/sql/text.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <sqlite3.h>

namespace nv::sql {
namespace {

int bindText(sqlite3_stmt* statement, int position, const QString& text) {
    // SQLite binds NULL for a null pointer, so an empty text is given as a literal of length 0.
    // SQLITE_STATIC fits, since the literal outlives the statement.
    if (text.isEmpty())
        return sqlite3_bind_text(statement, position, "", 0, SQLITE_STATIC);
    const QByteArray bytes = parameterBytes(text);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when this function returns.
    return sqlite3_bind_text64(statement, position, bytes.constData(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool isSmallInteger(Decimal number) {
    // The least qint64 is left out, its absolute value being one more than the greatest: it is
    // stored as text.
    return number.isWhole() && number.abs() <= std::numeric_limits<qint64>::max();
}

/// The integer that a value is stored as, where it is one; else it is stored as its text.
std::optional<qint64> storedInteger(const Value& value) {
    // 12 gives the integer 12; 12.5 gives nothing, and the callers then store the value's text.
    if (value.kind() == Value::Kind::Number || value.kind() == Value::Kind::Logical)
        if (const Decimal number = value.number(); isSmallInteger(number))
            return number.toInteger();
    return std::nullopt;
}

int bindValue(sqlite3_stmt* statement, int position, const Value& value) {
    if (const auto integer = storedInteger(value))
        return sqlite3_bind_int64(statement, position, *integer);
    return bindText(statement, position, value.text());
}

Value fromInteger(qint64 integer, const Field& field) {
    if (field.isNumber())
        return integer;
    // An expression that first gave a text stays a memo, so a later 5 in it is read as the text
    // "5".
    return field.type == FieldType::Logical ? Value(integer != 0) : Value(QString::number(integer));
}

Value fromText(QString text, const Field& field) {
    // A character field's text is without trailing blanks, as the server's type gives it, also where an earlier
    // version stored them or an expression of that field's kind gives a memo's text.
    if (field.type == FieldType::Character)
        return big5::trimmedRight(text);
    if (field.isText())
        return text;
    if (field.type == FieldType::Date)
        return Date::fromIso(text);
    // Number fields come here too, since columnDefinition() declares those with decimals or more
    // than 18 digits as TEXT.
    const auto number = Decimal::parse(text);
    if (!number)
        throw StoreError(QString("欄位 %1 的內容「%2」不是數值").arg(field.name, text));
    return field.type == FieldType::Logical ? Value(!number->isZero()) : Value(*number);
}

/// What the column's expression tells, or what the column declares itself to be, or the field that it is named
/// after; any other expression is a memo until a value shows it to be a number. The expression comes first: a union
/// declares the type of one of its parts.
std::pair<Field, bool> describeColumn(sqlite3_stmt* statement, int column, const std::optional<Field>& expressed,
                                      const ExpressionFields* expressionFields) {
    // Lower case lets describeResult() find the row id by comparing with "rid", however the query
    // wrote it.
    const QString name = QString::fromUtf8(sqlite3_column_name(statement, column)).toLower();
    auto declared = expressed;
    if (declared)
        declared->name = name;
    else
        declared = declaredField(name, QString::fromUtf8(sqlite3_column_decltype(statement, column)));
    if (!declared && expressionFields)
        declared = expressionFields->of(name);
    // The second part is false for a guessed memo, the only kind of column that typeExpressions()
    // may still change.
    return {declared.value_or(Field{name, FieldType::Memo}), declared.has_value()};
}

} // namespace

Statement::Statement(Connection& connection, const QString& sql, Written written)
    : connection_(connection), asItStands_(written == Written::AsItStands) {
    // Going on would store the rest of the transaction without its beginning.
    if (connection.transactionDepth && *connection.transactionDepth > 0 && !connection.isInTransaction())
        throw StoreError("先前的錯誤已取消這次存檔,資料未存入");
    statement_ = connection.checkOut(sql, asItStands_);
    sql_ = sql;
}

Statement::Statement(Connection& connection, const QString& sql, const Values& parameters, Written written)
    : Statement(connection, sql, written) {
    // SQLite would read a parameter left unbound as NULL without complaint.
    if (std::ssize(parameters) != sqlite3_bind_parameter_count(handle()))
        throw StoreError("SQL 指令的參數個數不符: " + sql);
    for (int index = 0; index < std::ssize(parameters); ++index)
        bind(index, parameters[index]);
}

Statement::~Statement() {
    setOnRow(false);
    // The reset has to come before the check-in: it ends the run and its lock, SQLite takes no new
    // values without it, and handle() needs statement_, which the next line moves away.
    sqlite3_reset(handle());
    connection_.checkIn(std::move(statement_), asItStands_);
}

void Statement::bind(int index, const Value& value) {
    // The list may be shorter than the parameters or hold no field for one; such a value is bound
    // unchanged. A fitted value is a temporary that the reference keeps alive to the end of the
    // function. SQLite counts positions from 1, so index 0 is position 1.
    const auto& fields = prepared().parameterFields;
    const Value& bound =
        index < std::ssize(fields) && fields[index] ? fittedForStatement(*fields[index], value) : value;
    if (bindValue(handle(), index + 1, bound) != SQLITE_OK)
        connection_.fail();
}

// Binding must be finished before the first call. A caller has to stop at the first false, as
// SQLite would run the statement again from its start.
bool Statement::step() {
    const bool hasBegun = onRow_;
    // The statement leaves its row before SQLite is asked, so the connection's count of readers is
    // right even if a call below throws.
    setOnRow(false);
    int result = SQLITE_OK;
    // A refused lock is tried again only while no row has been given: starting over later would
    // give the first rows twice. The loop has no limit of its own and ends with another result or
    // with an exception from lockWasRefused().
    while ((result = sqlite3_step(handle())) == SQLITE_BUSY && !hasBegun) {
        sqlite3_reset(handle());
        connection_.lockWasRefused();
    }
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        connection_.fail();
    setOnRow(result == SQLITE_ROW);
    return onRow_;
}

void Statement::setOnRow(bool onRow) {
    // The difference of the two flags is 1, 0 or -1, so setting the same state twice does not
    // count the statement twice.
    connection_.readers_ += onRow - onRow_;
    onRow_ = onRow;
}

Row Statement::row() {
    // Read before the Row is made, because values() may replace columns_ and the order in which
    // arguments are evaluated is not fixed.
    Values read = values();
    return Row(columns_, std::move(read), rowId());
}

RowId Statement::rowId() {
    describeResult();
    return prepared().idSource < 0 ? 0 : sqlite3_column_int64(handle(), prepared().idSource);
}

Value Statement::firstValue() {
    describeResult();
    // A leading `rid` is not among columns_, so it is answered here, with 0 when there is no row.
    if (prepared().idSource == 0)
        return onRow_ ? rowId() : 0;
    if (columns_->count() == 0)
        return {};
    if (!onRow_)
        return columns_->at(0).emptyValue();
    typeExpressions();
    // Result column 0 is also the first of columns_ here, since a `rid` in that place was answered
    // above.
    return valueAt(0, columns_->at(0));
}

Cursor Statement::allRows() {
    // Rows are made only after the last one is read: a later row may still turn an expression into
    // a number, and all of them are to share the final columns.
    std::vector<std::pair<Values, RowId>> read;
    while (step())
        read.emplace_back(values(), rowId());
    // With no rows nothing has described the result yet, and the empty cursor needs its columns
    // too.
    describeResult();

    std::vector<Row> rows;
    rows.reserve(read.size());
    for (auto& [values, id] : read) {
        // A NULL that came before the expression's first number was taken for text.
        for (const int index : prepared().expressions)
            if (values[index].isEmpty() && columns_->at(index).isNumber())
                values[index] = 0;
        rows.emplace_back(columns_, std::move(values), id);
    }
    return Cursor(columns_, std::move(rows));
}

void Statement::describeResult() {
    if (columns_)
        return;
    Prepared& result = prepared();
    // For `SELECT rid, a, sum(b)` where nothing tells the type of the sum, idSource is 0, sources
    // is {1, 2} and expressions is {1}: sources counts the result's columns, expressions counts
    // the fields without `rid`.
    if (!result.columns) {
        std::vector<Field> fields;
        const int count = sqlite3_column_count(handle());
        const ExpressionFields* expressionFields = asItStands_ ? nullptr : connection_.expressionFields;
        const std::vector<std::optional<Field>> expressed =
            expressionFields ? expressionFields->ofColumns(sql_, count) : std::vector<std::optional<Field>>(count);
        for (int column = 0; column < count; ++column) {
            const auto [field, isDeclared] = describeColumn(handle(), column, expressed[column], expressionFields);
            if (field.name == "rid") {
                // The first `rid` is the row's id; further ones, as a join may give, are dropped.
                if (result.idSource < 0)
                    result.idSource = column;
                continue;
            }
            if (!isDeclared)
                result.expressions.push_back(static_cast<int>(fields.size()));
            result.sources.push_back(column);
            fields.push_back(field);
        }
        result.columns = std::make_shared<const Columns>(std::move(fields));
    }
    columns_ = result.columns;
    // A copy, since typeExpressions() shrinks it while the prepared statement's list must serve
    // later runs.
    untyped_ = result.expressions;
}

/// An expression takes its type from its first value.
void Statement::typeExpressions() {
    // An index leaves the list at its first value that is not NULL. An integer makes the column
    // numeric; a text leaves it a memo.
    std::erase_if(untyped_, [this](int index) {
        const int type = sqlite3_column_type(handle(), prepared().sources[index]);
        if (type == SQLITE_INTEGER) {
            // The columns are shared with the prepared statement and with rows already given out,
            // so a changed copy takes their place.
            std::vector<Field> fields(columns_->begin(), columns_->end());
            fields[index].type = FieldType::Numeric;
            columns_ = std::make_shared<const Columns>(std::move(fields));
        }
        return type != SQLITE_NULL;
    });
}

Values Statement::values() {
    describeResult();
    // Typing comes first, or an expression's first 5 would be read as the text "5".
    typeExpressions();
    const std::vector<int>& sources = prepared().sources;
    Values read;
    read.reserve(sources.size());
    for (int index = 0; index < columns_->count(); ++index)
        read.push_back(valueAt(sources[index], columns_->at(index)));
    return read;
}

Value Statement::valueAt(int column, const Field& field) {
    return valueOf(sqlite3_column_value(handle(), column), field);
}

Value valueOf(sqlite3_value* value, const Field& field) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return field.emptyValue();
    case SQLITE_INTEGER:
        return fromInteger(sqlite3_value_int64(value), field);
    case SQLITE_FLOAT:
        throw StoreError(QString("%1 是以浮點數算出的,結果不精確").arg(field.name));
    default:
        // The text is asked for before its size, because fetching it may convert the value and
        // change the number of bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int size = sqlite3_value_bytes(value);
        // An empty text never reaches fromText(), where a number field would refuse it.
        return size == 0 ? field.emptyValue() : fromText(QString::fromUtf8(text, size), field);
    }
}

void setResult(sqlite3_context* context, const Value& value) {
    // The same choice as bindValue() makes, so a function's result has the form of a stored value.
    if (const auto integer = storedInteger(value))
        return sqlite3_result_int64(context, *integer);
    const QString text = value.text();
    if (text.isEmpty())
        return sqlite3_result_text(context, "", 0, SQLITE_STATIC);
    const QByteArray bytes = parameterBytes(text);
    sqlite3_result_text64(context, bytes.constData(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace nv::sql
