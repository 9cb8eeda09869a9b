#pragma once

// A statement read once into a tree, which each store writes in its own SQL: the program's statements, a site
// program's and a layout's all mean the same on the files and on the server.

#include "platform/store/catalogue.h"
#include "platform/store/store.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace nv::sql {

/// A statement outside the grammar that both stores take. The message names what is not allowed.
class SyntaxError : public StoreError {
public:
    using StoreError::StoreError;
};

/// Both stores' refusal of a quotient or a remainder of a divisor of 0, which no number can stand for.
constexpr char divisionByZero[] = "算式的除數是 0,無法算出";

/// The decimals to which a quotient that is not of two whole numbers is rounded, halves away from zero, unless one of
/// its numbers has more: more than any field keeps.
constexpr int quotientDecimals = 6;

namespace tree {

struct Query;

/// What an expression gives, told by the typing pass the same way for both stores.
struct Typed {
    enum class Kind { Unknown, Null, Text, Number, Date, Logical } kind = Kind::Unknown;
    /// The field of a result column: a field read gives its own, anything else the rule of its expression.
    Field field{{}, FieldType::Memo};
    bool isColumn = false;  ///< A field of a table, as it stands.
    bool mayBeNull = false; ///< A field of a left join's partner, an aggregate, a subquery's value.
    /// A text that SQLite holds with no collation of its own: any text but a field's.
    bool isText() const { return kind == Kind::Text; }
    bool isNumber() const { return kind == Kind::Number; }
};

struct Expression {
    enum class Type {
        Number, ///< `text` as written
        Text,   ///< `text` is the value, without quotes
        Null,
        Boolean,   ///< `text` is TRUE or FALSE
        Parameter, ///< a `?`
        Column,    ///< `table`.`text`, table may be empty
        Star,      ///< `table`.* or *
        Unary,     ///< `text` is "-", "+" or "NOT"; one argument
        Binary,    ///< `text` is the sign or AND / OR; two arguments
        Call,      ///< `text` is the function's name in lower case; `distinct`; a star alone as count(*)
        Case,      ///< arguments: [operand] when, then ... [else]; `hasOperand`, `hasElse`
        Subquery,  ///< `query`
        Exists,    ///< `query`
        In,        ///< argument 0 in the rest, or in `query`; `negated`
        Between,   ///< arguments 0 between 1 and 2; `negated`
        Like,      ///< arguments 0 LIKE 1 [ESCAPE 2]; `negated`
        Glob,      ///< arguments 0 GLOB 1 (the pattern second); `negated`
        IsNull,    ///< `negated` for IS NOT NULL
        Is,        ///< arguments 0 IS [NOT] 1 with 1 no NULL; `negated`
        Cast,      ///< argument 0 as `text`, the type in upper case
    } type;
    QString text;
    QString table;
    std::vector<Expression> arguments;
    std::shared_ptr<Query> query;
    bool negated = false;
    bool distinct = false;
    bool hasOperand = false;
    bool hasElse = false;
    Typed typed; ///< Filled by the typing pass.
    /// The field that the value is stored in, as a value of an insertion or of an update's SET.
    std::optional<Field> target;
};

struct Item {
    Expression expression;
    QString alias;  ///< As written, without quotes; empty when none.
    QString source; ///< The expression as written, which names a column that has no alias.
    /// A character field in a column of a union whose other parts give texts of other kinds: it shows as its text,
    /// without the padding of the field's type, and the column is a memo's. Told by the typing pass.
    bool asText = false;
    /// A number in a union's column of numbers that are not all whole: the files hold it as its text, which sorts
    /// with the others by the decimal rule, where SQLite would sort an integer before every text.
    bool asDecimalText = false;
    /// The columns that a star of subqueries and named queries gives, each as a column of its source: told apart
    /// in a union or by DISTINCT as each of them is. Told by the typing pass.
    std::vector<Expression> starred;
};

struct Source {
    enum class Join { First, Comma, Inner, Left, Cross } join = Join::First;
    QString table;  ///< In lower case; empty for a subquery.
    QString schema; ///< Of a table named with its database, as `main.sqlite_schema`; in lower case.
    QString alias;
    std::shared_ptr<Query> query;
    std::optional<Expression> on;
    QStringList using_;
};

struct Core {
    bool distinct = false;
    std::vector<Item> items;
    std::vector<Source> from;
    std::optional<Expression> where;
    std::vector<Expression> groupBy;
    std::optional<Expression> having;
};

struct OrderTerm {
    Expression expression;
    bool descending = false;
    /// Where a missing value sorts: as the least of values, as a blank does, unless NULLS FIRST or LAST says.
    enum class Nulls { Least, First, Last } nulls = Nulls::Least;
};

struct Query {
    /// WITH [RECURSIVE] name [(columns)] AS (query), before the first core.
    struct Named {
        QString name;
        QStringList columns;
        std::shared_ptr<Query> query;
    };
    std::vector<Named> with;
    bool recursive = false;
    std::vector<Core> cores;
    QStringList compounds; ///< Between cores: "UNION", "UNION ALL", "INTERSECT", "EXCEPT".
    std::vector<OrderTerm> orderBy;
    std::optional<Expression> limit, offset;
    /// What each result column gives, its field named as the column, as the typing pass tells it.
    std::vector<Typed> columns;
    /// Whether `columns` are surely all the result's: false where a star takes a table's fields, among which the
    /// store may hold more than the catalogue names.
    bool columnsKnown = true;
};

struct Statement {
    enum class Type { Select, Insert, Update, Delete } type = Type::Select;
    /// EXPLAIN, or SQLite's EXPLAIN QUERY PLAN, before it: the store's plan of the statement in place of its rows,
    /// which each store tells in its own way.
    QString explained;
    std::shared_ptr<Query> query; ///< Of a select, or the rows of an insertion.
    QString table, alias;
    QString schema;                              ///< Of the table named with its database.
    QStringList columns;                         ///< Of an insertion, or those that an update sets.
    std::vector<std::vector<Expression>> values; ///< Of an insertion's VALUES.
    std::vector<Expression> assignments;         ///< Of an update, one for each of `columns`.
    std::optional<Expression> where;
    std::vector<Item> returning;
};

/// Whether SQL gives an expression of the type a truth value of its own, whatever its arguments: EXISTS, IN,
/// BETWEEN, LIKE, GLOB, IS NULL and IS. A comparison, NOT, AND and OR are too, told by their sign.
bool isPredicate(Expression::Type type);

} // namespace tree

/// Reads one statement, or throws SyntaxError naming what is not in the grammar.
std::shared_ptr<tree::Statement> parse(const QString& sql);

/// The fields of the catalogue's tables, for the typing pass.
class Schema {
public:
    explicit Schema(const Catalogue& catalogue);
    const TableDefinition* table(const QString& name) const;

private:
    QHash<QString, const TableDefinition*> tables_;
};

/// Gives each expression of the statement what it yields and each result column its field, by one rule for both
/// stores. Throws SyntaxError for a comparison that neither store can answer alike.
void type(tree::Statement& statement, const Schema& schema);

/// The statement in the SQL of the files (`Store::Kind` of SQLite) or of the server.
QString writtenForFiles(const tree::Statement& statement);
QString writtenForServer(const tree::Statement& statement);

/// How a store that plans a prepared statement once for all its values is to plan it.
enum class Planning {
    Either,   ///< The statement leaves the server no choice, or gives it no values.
    Once,     ///< Every value is a key compared for equality or a field's value set: one plan serves every value.
    EachTime, ///< A value may change the plan, such as a pattern, one end of a range, or a function's argument.
};

/// A data statement as a store writes it.
struct Written {
    QString sql;
    /// For each parameter, the field that it is stored in, whose fitting it takes first: a text cut to the width, a
    /// number rounded to the decimals, one too wide refused, as rows written through views are.
    std::vector<std::optional<Field>> parameterFields;
    /// The parameters that the server compares with whole-number fields, and so takes as whole numbers.
    std::vector<int> wholeParameters;
    /// Told by where the parameters stand in the statement's tree.
    Planning planning = Planning::Either;
};
/// Nothing for a command of the store's own, such as a savepoint or one that makes a table, which the store takes as
/// it stands. A data statement (SELECT, WITH, INSERT, UPDATE, DELETE, or one of them after EXPLAIN) that the grammar
/// does not hold throws SyntaxError, naming what is not allowed, alike for both stores.
/// `exactNumbers`: the server's parameters compared with whole-number fields are taken as numbers of any kind,
/// for values with a fraction, as the files take them: that costs such a comparison its index.
std::optional<Written> rewritten(const QString& sql, const Schema& schema, bool forServer, bool exactNumbers = false);
/// The table that a data statement of the grammar writes, whatever database it names it with, and whether the
/// statement only adds rows. Nothing for a query, a command of the store's own, or a statement outside the grammar,
/// which the store refuses.
struct WrittenTable {
    QString table;
    bool addsOnly = false;
};
std::optional<WrittenTable> writtenTable(const QString& sql);
/// A value as the field that a statement stores it in holds it; a value that already fits is given back as it is.
Value fittedForStatement(const Field& field, const Value& value);
/// The field of each result column of a query of the grammar, where its expression tells one; nothing for a
/// statement outside the grammar.
std::optional<std::vector<std::optional<Field>>> resultFields(const QString& sql, const Schema& schema);

} // namespace nv::sql
