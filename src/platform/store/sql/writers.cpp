// The statement tree in each store's SQL. What a store lacks or does otherwise is written here and nowhere else:
// the files compare and sort texts by the Big5 collation and numbers held as text by the decimal one; the server
// sorts texts by their Big5 keys, puts a missing value first as the files do, and takes a logical as 1 or 0.

#include "platform/store/pg/definitions.h"
#include "platform/store/sql/functions.h"
#include "platform/store/sql/syntax.h"
#include "platform/store/sql/text.h"

namespace nv::sql {
namespace {

using namespace tree;

using Type = Expression::Type;
using Kind = Typed::Kind;

QString textLiteral(const QString& text) {
    return '\'' + QString(text).replace('\'', "''") + '\'';
}

bool isComparison(const Expression& expression) {
    static const QStringList signs{"=", "<>", "<", "<=", ">", ">="};
    return expression.type == Type::Binary && signs.contains(expression.text);
}

/// Whether SQL gives the expression as a truth value of its own, which a condition takes as it is.
bool isTruth(const Expression& expression) {
    if (isPredicate(expression.type))
        return true;
    switch (expression.type) {
    case Type::Unary:
        return expression.text == "NOT";
    case Type::Binary:
        return expression.text == "AND" || expression.text == "OR" || isComparison(expression);
    case Type::Boolean:
        return true;
    case Type::Call:
        return expression.text == "glob";
    default:
        return false;
    }
}

/// Whether two expressions are the same as written, but for the case of names.
bool same(const Expression& left, const Expression& right) {
    const auto sameText = [&] {
        return left.type == Type::Column ? left.text.compare(right.text, Qt::CaseInsensitive) == 0 &&
                                               left.table.compare(right.table, Qt::CaseInsensitive) == 0
                                         : left.text == right.text && left.table == right.table;
    };
    if (left.type != right.type || !sameText() || left.query != right.query || left.negated != right.negated ||
        left.distinct != right.distinct || left.hasOperand != right.hasOperand || left.hasElse != right.hasElse ||
        left.arguments.size() != right.arguments.size())
        return false;
    for (std::size_t index = 0; index < left.arguments.size(); ++index)
        if (!same(left.arguments[index], right.arguments[index]))
            return false;
    return true;
}

/// Of two values that a third is compared with, the one that tells how: a number that may have decimals before a
/// whole one.
const Expression& widest(const Expression& one, const Expression& other) {
    const auto whole = [](const Expression& each) {
        return each.typed.kind == Kind::Number && each.typed.field.type == FieldType::Integer;
    };
    return whole(one) && other.typed.kind == Kind::Number && !whole(other) ? other : one;
}

/// A result column's name as the server keeps it, whose names are at most 63 bytes: both stores name it so.
QString named(const QString& name) {
    constexpr qsizetype mostBytes = 63;
    QString kept = name;
    while (kept.toUtf8().size() > mostBytes)
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
    return kept;
}

class Writer {
public:
    virtual ~Writer() = default;

    /// For each parameter written so far, the field that it is stored in.
    std::vector<std::optional<Field>> parameterFields;
    /// The parameters compared with whole-number fields.
    std::vector<int> wholeParameters;

    QString statement(const Statement& statement) {
        const QString written = body(statement);
        return statement.explained.isEmpty() ? written : statement.explained + ' ' + written;
    }

    /// How the statement written last is to be planned, by where its parameters stand: the values of an insertion
    /// are stored as they come; a key compared for equality or a field's value set takes one plan for all values.
    Planning planning(const Statement& statement) const {
        if (parameterFields.empty() || (statement.type == Statement::Type::Insert && !statement.query))
            return Planning::Either;
        return settledParameters_ == std::ssize(parameterFields) ? Planning::Once : Planning::EachTime;
    }

protected:
    /// A table, with the database that it was named with.
    static QString table(const QString& schema, const QString& name) {
        return schema.isEmpty() ? quoted(name) : quoted(schema) + '.' + quoted(name);
    }

    QString body(const Statement& statement) {
        QString sql;
        switch (statement.type) {
        case Statement::Type::Select:
            return query(*statement.query);
        case Statement::Type::Insert: {
            sql = "INSERT INTO " + table(statement.schema, statement.table);
            if (!statement.columns.isEmpty()) {
                QStringList names;
                for (const QString& column : statement.columns)
                    names << quoted(column);
                sql += " (" + names.join(", ") + ')';
            }
            if (statement.query) {
                sql += ' ' + query(*statement.query);
            } else {
                QStringList rows;
                for (const auto& row : statement.values) {
                    QStringList values;
                    for (const Expression& each : row)
                        values << assigned(each);
                    rows << '(' + values.join(", ") + ')';
                }
                sql += " VALUES " + rows.join(", ");
            }
            break;
        }
        case Statement::Type::Update: {
            sql = "UPDATE " + table(statement.schema, statement.table) + aliasOf(statement.alias) + " SET ";
            QStringList sets;
            for (int index = 0; index < statement.columns.size(); ++index) {
                // A field's value set takes one plan for all values; a parameter compared otherwise with a field,
                // as the end of a range, does not.
                if (statement.assignments[index].type == Expression::Type::Parameter)
                    ++settledParameters_;
                sets << quoted(statement.columns[index]) + " = " + assigned(statement.assignments[index]);
            }
            sql += sets.join(", ");
            break;
        }
        case Statement::Type::Delete:
            sql = "DELETE FROM " + table(statement.schema, statement.table) + aliasOf(statement.alias);
            break;
        }
        if (statement.where)
            sql += " WHERE " + condition(*statement.where);
        if (!statement.returning.empty())
            sql += " RETURNING " + items(statement.returning);
        return sql;
    }

    /// A value that a statement stores in a field: one that it works out is fitted there as a written one is.
    QString assigned(const Expression& expression) {
        static const QList<Type> written{Type::Number, Type::Text, Type::Parameter, Type::Null, Type::Boolean};
        const QString sql = value(expression);
        if (!expression.target || written.contains(expression.type))
            return sql;
        // A field of the same structure holds its values already.
        const Field& field = expression.typed.field;
        if (expression.typed.isColumn && field.type == expression.target->type &&
            field.width == expression.target->width && field.decimals == expression.target->decimals)
            return sql;
        return fitted(*expression.target, expression, sql);
    }
    /// The value, written as `sql`, as the field holds it: a text cut to the width, a number rounded to the decimals,
    /// one too wide refused.
    virtual QString fitted(const Field& field, const Expression& expression, const QString& sql) = 0;

    /// NULLS FIRST or NULLS LAST where the term says which.
    static QString nullsOf(const OrderTerm& term) {
        switch (term.nulls) {
        case OrderTerm::Nulls::First:
            return " NULLS FIRST";
        case OrderTerm::Nulls::Last:
            return " NULLS LAST";
        case OrderTerm::Nulls::Least:
            break;
        }
        return {};
    }

    QString aliasOf(const QString& alias) const { return alias.isEmpty() ? QString() : " AS " + quoted(alias); }

    /// `named`: the name of a query of WITH RECURSIVE, whose later cores may read itself.
    QString query(const Query& query, const QString& named = {}) {
        const bool members = std::exchange(members_, false);
        QString sql;
        if (!query.with.empty()) {
            QStringList written;
            for (const Query::Named& each : query.with) {
                QStringList columns;
                for (const QString& column : each.columns)
                    columns << quoted(column);
                written << quoted(each.name) + (columns.isEmpty() ? QString() : '(' + columns.join(", ") + ')') +
                               " AS (" + this->query(*each.query, query.recursive ? each.name : QString()) + ')';
            }
            sql = QString("WITH %1%2 ").arg(query.recursive ? "RECURSIVE " : "", written.join(", "));
        }
        // A union, intersection or difference keeps one of rows that are alike, as DISTINCT does.
        const bool setsApart =
            std::ranges::any_of(query.compounds, [](const QString& each) { return each != "UNION ALL"; });
        const std::vector<const Expression*> outer = std::exchange(grouped_, {});
        const bool outerCompound = std::exchange(compound_, query.cores.size() > 1);
        // The cores before the first that reads the query itself: all of them, but in a recursive query.
        const std::size_t first =
            std::ranges::find_if(query.cores,
                                 [&](const Core& core) {
                                     return !named.isEmpty() &&
                                            std::ranges::any_of(core.from, [&](const Source& source) {
                                                return source.table.compare(named, Qt::CaseInsensitive) == 0;
                                            });
                                 }) -
            query.cores.begin();
        const std::optional<QString> apart = keptApartBy(query, first);
        QString cores;
        for (std::size_t index = 0; index < query.cores.size(); ++index) {
            if (index == first && apart)
                cores = "SELECT " + quoted(*apart) + " FROM (" + cores + ')';
            if (index > 0) {
                const QString& compound = query.compounds[static_cast<qsizetype>(index - 1)];
                // Each operator takes all the cores before it, as SQLite reads them, where the server would take
                // an intersection first.
                if (compound == "INTERSECT" && index > 1 && takesIntersectionsFirst())
                    cores = '(' + cores + ')';
                cores += ' ' + compound + ' ';
            }
            cores += core(query.cores[index], setsApart, members, apart && index < first);
        }
        compound_ = outerCompound;
        // The order of a single query sees its groups' values as its list does.
        if (query.cores.size() > 1)
            grouped_.clear();
        // A recursive query's order is the order in which its rows are taken, and stays on it.
        cores = first < query.cores.size() ? cores + orderBy(query) : ordered(query, cores);
        grouped_ = outer;
        if (query.limit)
            cores += " LIMIT " + value(*query.limit);
        if (query.offset)
            cores += " OFFSET " + value(*query.offset);
        if (apart && first == query.cores.size())
            cores = "SELECT " + quoted(*apart) + " FROM (" + cores + ')';
        return sql + cores;
    }

    /// The name of the one column of a union, intersection or difference of the cores before `first`, where the
    /// store tells its rows apart with a column of its own beside it, which the query around them leaves out.
    virtual std::optional<QString> keptApartBy(const Query& query, std::size_t first) {
        Q_UNUSED(query);
        Q_UNUSED(first);
        return std::nullopt;
    }

    /// Whether the store reads `a UNION b INTERSECT c` as `a UNION (b INTERSECT c)`.
    virtual bool takesIntersectionsFirst() const { return false; }

    /// Whether the values that an IN takes as its set are texts that the store compares by the Big5 collation.
    virtual bool setOfTexts(const Expression& in) {
        Q_UNUSED(in);
        return false;
    }
    /// A value of such a set, written as `written`.
    virtual QString member(const Expression& value, const QString& written) {
        Q_UNUSED(value);
        return written;
    }

    /// The query with its ORDER BY.
    virtual QString ordered(const Query& query, const QString& unordered) { return unordered + orderBy(query); }

    /// The query's ORDER BY with a blank before it, or nothing.
    QString orderBy(const Query& query) {
        if (query.orderBy.empty())
            return {};
        QStringList terms;
        for (const OrderTerm& term : query.orderBy)
            terms << orderTerm(query, term);
        return " ORDER BY " + terms.join(", ");
    }

    virtual QString orderTerm(const Query& query, const OrderTerm& term) = 0;

    /// The expression of the select list that a term of a position or an alias names, or nothing.
    static const Expression* positioned(const Query& query, const Expression& term) {
        const auto& items = query.cores.front().items;
        if (term.type == Type::Column && term.table.isEmpty()) {
            for (const Item& item : items)
                if (!item.alias.isEmpty() && item.alias.compare(term.text, Qt::CaseInsensitive) == 0)
                    return &item.expression;
            return nullptr;
        }
        if (term.type != Type::Number || term.text.contains('.'))
            return nullptr;
        const int position = term.text.toInt();
        if (position < 1 || position > std::ssize(items) || items[position - 1].expression.type == Type::Star)
            return nullptr;
        return &items[position - 1].expression;
    }

    /// What the result column that shows the expression of the select list gives: a union's column is all its
    /// parts'.
    static const Typed& columnOf(const Query& query, const Expression& shown) {
        if (query.cores.size() > 1) {
            const auto& items = query.cores.front().items;
            for (std::size_t index = 0; index < items.size() && index < query.columns.size(); ++index) {
                if (items[index].expression.type == Type::Star)
                    break;
                if (&items[index].expression == &shown)
                    return query.columns[index];
            }
        }
        return shown.typed;
    }

    /// The expression of the select list that a term of GROUP BY names by its position, or the term: each store
    /// groups it as it groups the expression, a memo without its trailing blanks.
    static const Expression& groupedBy(const Core& core, const Expression& term) {
        if (term.type != Type::Number || term.text.contains('.'))
            return term;
        const int position = term.text.toInt();
        if (position < 1 || position > std::ssize(core.items) ||
            std::ranges::any_of(core.items, [](const Item& item) { return item.expression.type == Type::Star; }))
            return term;
        return core.items[position - 1].expression;
    }

    /// `members`: the values of the list are an IN's set; `apart`: the list has the store's column beside it.
    QString core(const Core& core, bool setsApart, bool members = false, bool apart = false) {
        // WHERE and the joins see each row; the list, HAVING and the order the groups that GROUP BY makes.
        grouped_.clear();
        QString head = QString("SELECT ") + (core.distinct ? "DISTINCT " : "");
        const QString from = sources(core);
        QString rest;
        if (core.where)
            rest += " WHERE " + condition(*core.where);
        if (!core.groupBy.empty()) {
            QStringList terms;
            for (const Expression& term : core.groupBy)
                terms << grouped(groupedBy(core, term));
            rest += " GROUP BY " + terms.join(", ");
        }
        QString list = items(core.items, core.distinct || setsApart, members);
        if (apart)
            list += ", 0";
        if (core.having)
            rest += " HAVING " + condition(*core.having);
        return head + list + from + rest;
    }

    QString sources(const Core& core) {
        QString sql;
        if (!core.from.empty()) {
            sql += " FROM ";
            for (const Source& source : core.from) {
                switch (source.join) {
                case Source::Join::First:
                    break;
                case Source::Join::Comma:
                    sql += ", ";
                    break;
                case Source::Join::Inner:
                    sql += " JOIN ";
                    break;
                case Source::Join::Left:
                    sql += " LEFT JOIN ";
                    break;
                case Source::Join::Cross:
                    sql += " CROSS JOIN ";
                    break;
                }
                sql += source.query ? '(' + query(*source.query) + ')' : table(source.schema, source.table);
                sql += aliasOf(source.alias);
                if (source.on)
                    sql += " ON " + condition(*source.on);
                if (!source.using_.isEmpty()) {
                    QStringList names;
                    for (const QString& name : source.using_)
                        names << quoted(name);
                    sql += " USING (" + names.join(", ") + ')';
                }
            }
        }
        return sql;
    }

    QString items(const std::vector<Item>& items, bool distinct = false, bool members = false) {
        QStringList written;
        // Columns of one name are told apart as SQLite names those of a subquery, which it may make of a query.
        QStringList names;
        const auto unique = [&](const QString& name) {
            QString kept = name;
            for (int count = 1; names.contains(kept.toLower()); ++count)
                kept = name + ':' + QString::number(count);
            names << kept.toLower();
            return kept;
        };
        for (const Item& item : items) {
            const Expression& expression = item.expression;
            if (expression.type == Type::Star) {
                if (distinct && !item.starred.empty()) {
                    for (const Expression& column : item.starred)
                        written << distinctValue(column, false) + " AS " + quoted(unique(column.text));
                    continue;
                }
                written << (expression.table.isEmpty() ? QString("*") : quoted(expression.table) + ".*");
                continue;
            }
            QString each = distinct      ? distinctValue(expression, item.asText)
                           : item.asText ? yielded(expression)
                                         : assigned(expression);
            if (compound_ && isTruth(expression))
                each = asNumber(each);
            if (item.asDecimalText)
                each = decimalText(each);
            if (members)
                each = member(expression, each);
            // A column without a name of its own is named as the files name it: by its expression as written, or
            // a field's by its name, also where the store writes it otherwise.
            const QString name = !item.alias.isEmpty()             ? named(item.alias)
                                 : expression.type == Type::Column ? expression.text
                                                                   : named(item.source);
            const QString kept = unique(name);
            if (!item.alias.isEmpty() || expression.type != Type::Column || kept != name ||
                each != columnText(expression))
                each += " AS " + quoted(kept);
            written << each;
        }
        return written.join(", ");
    }

    QString list(const std::vector<Expression>& expressions, std::size_t from = 0) {
        QStringList written;
        for (std::size_t index = from; index < expressions.size(); ++index)
            written << value(expressions[index]);
        return written.join(", ");
    }

    static QString columnText(const Expression& column) {
        return (column.table.isEmpty() ? QString() : quoted(column.table) + '.') + quoted(column.text);
    }
    virtual QString column(const Expression& column) { return columnText(column); }

    /// The columns of the core being written whose groups hold their values without trailing blanks.
    std::vector<const Expression*> grouped_;
    /// Whether the cores being written are parts of a union, an intersection or a difference, whose columns choose
    /// among their parts' values.
    bool compound_ = false;
    /// The parameters written so far that are a key compared for equality or a field's value set.
    int settledParameters_ = 0;
    /// The query written next gives an IN's set.
    bool members_ = false;

    /// An expression where a truth value is wanted.
    virtual QString condition(const Expression& expression) { return value(expression); }
    /// A term of GROUP BY.
    virtual QString grouped(const Expression& expression) { return value(expression); }
    /// An item of a select list with DISTINCT, or of a union; `asText` for a character field shown as its text.
    virtual QString distinctValue(const Expression& expression, bool asText) {
        return asText ? yielded(expression) : value(expression);
    }
    /// A side of a comparison with `other`.
    virtual QString compared(const Expression& side, const Expression& other) {
        Q_UNUSED(other);
        return value(side);
    }
    virtual QString call(const Expression& call) = 0;
    /// A number as written in a statement.
    virtual QString number(const QString& written) { return written; }
    /// `-a` or `+a`.
    virtual QString signed_(const Expression& expression) {
        return '(' + expression.text + value(expression.arguments[0]) + ')';
    }
    /// `a + b` and the like, and `a || b`.
    virtual QString arithmetic(const Expression& expression) {
        return '(' + value(expression.arguments[0]) + ' ' + expression.text + ' ' + value(expression.arguments[1]) +
               ')';
    }
    /// A number of a union's column whose numbers are not all whole, as the store holds it there.
    virtual QString decimalText(const QString& written) { return written; }
    /// A value that a CASE, ifnull() or coalesce() may give.
    virtual QString yielded(const Expression& expression) { return value(expression); }
    /// A truth value as the number that a logical is held as, where it is chosen beside logicals or numbers.
    virtual QString asNumber(const QString& truth) { return truth; }
    virtual QString boolean(const Expression& literal) { return literal.text; }
    virtual QString glob(const Expression& glob) {
        return '(' + value(glob.arguments[0]) + (glob.negated ? " NOT GLOB " : " GLOB ") + value(glob.arguments[1]) +
               ')';
    }
    virtual QString is(const Expression& is) {
        return '(' + compared(is.arguments[0], is.arguments[1]) + (is.negated ? " IS NOT " : " IS ") +
               compared(is.arguments[1], is.arguments[0]) + ')';
    }

    QString arguments(const Expression& call, const QString& form, bool eachArgument) {
        if (eachArgument) {
            QString written = form;
            for (std::size_t index = 0; index < call.arguments.size(); ++index)
                written = written.arg(value(call.arguments[index]));
            return written;
        }
        QString inside = call.distinct ? "DISTINCT " : "";
        inside += call.arguments.size() == 1 && call.arguments[0].type == Type::Star ? "*" : list(call.arguments);
        return form.arg(inside);
    }

    /// The expression as the store writes it where the groups of the core give it, or nothing where they do not.
    virtual std::optional<QString> ofGroups(const Expression& expression) {
        Q_UNUSED(expression);
        return std::nullopt;
    }

    QString value(const Expression& expression) {
        const auto& arguments = expression.arguments;
        if (!grouped_.empty())
            if (const std::optional<QString> written = ofGroups(expression))
                return *written;
        switch (expression.type) {
        case Type::Number:
            if (expression.target && expression.target->isNumber())
                return fittedForStatement(*expression.target, *Decimal::parse(expression.text)).text();
            return number(expression.text);
        case Type::Text:
            if (expression.target && expression.target->type == FieldType::Character)
                return textLiteral(fittedForStatement(*expression.target, expression.text).text());
            return textLiteral(expression.text);
        case Type::Null:
            return "NULL";
        case Type::Boolean:
            return boolean(expression);
        case Type::Parameter:
            parameterFields.push_back(expression.target);
            return "?";
        case Type::Column:
            return column(expression);
        case Type::Star:
            return "*";
        case Type::Unary:
            if (expression.text == "NOT")
                return "(NOT " + condition(arguments[0]) + ')';
            return signed_(expression);
        case Type::Binary:
            if (expression.text == "AND" || expression.text == "OR")
                return '(' + condition(arguments[0]) + ' ' + expression.text + ' ' + condition(arguments[1]) + ')';
            if (isComparison(expression)) {
                if (expression.text == "=")
                    settledParameters_ += int(std::ranges::count_if(
                        arguments, [](const Expression& side) { return side.type == Type::Parameter; }));
                return '(' + compared(arguments[0], arguments[1]) + ' ' + expression.text + ' ' +
                       compared(arguments[1], arguments[0]) + ')';
            }
            return arithmetic(expression);
        case Type::Call:
            return call(expression);
        case Type::Case: {
            QString sql = "CASE";
            std::size_t index = 0;
            if (expression.hasOperand)
                sql += ' ' + value(arguments[index++]);
            const std::size_t end = arguments.size() - (expression.hasElse ? 1 : 0);
            for (; index + 1 < end; index += 2)
                sql +=
                    " WHEN " +
                    (expression.hasOperand ? compared(arguments[index], arguments[0]) : condition(arguments[index])) +
                    " THEN " + yielded(arguments[index + 1]);
            if (expression.hasElse)
                sql += " ELSE " + yielded(arguments.back());
            return sql + " END";
        }
        case Type::Subquery:
            return '(' + query(*expression.query) + ')';
        case Type::Exists:
            return "EXISTS (" + query(*expression.query) + ')';
        case Type::In: {
            const bool ofTexts = setOfTexts(expression);
            const Expression* against = arguments.size() > 1 ? &arguments[1] : &arguments[0];
            for (std::size_t index = 2; index < arguments.size(); ++index)
                against = &widest(*against, arguments[index]);
            QString sql = '(' + compared(arguments[0], *against) + (expression.negated ? " NOT IN (" : " IN (");
            if (expression.query) {
                members_ = ofTexts;
                sql += query(*expression.query);
            } else {
                QStringList written;
                for (std::size_t index = 1; index < arguments.size(); ++index) {
                    const QString each = compared(arguments[index], arguments[0]);
                    written << (ofTexts ? member(arguments[index], each) : each);
                }
                sql += written.join(", ");
            }
            return sql + "))";
        }
        case Type::Between:
            return '(' + compared(arguments[0], widest(arguments[1], arguments[2])) +
                   (expression.negated ? " NOT BETWEEN " : " BETWEEN ") +
                   compared(arguments[1], widest(arguments[0], arguments[2])) + " AND " +
                   compared(arguments[2], widest(arguments[0], arguments[1])) + ')';
        case Type::Like:
            return '(' + value(arguments[0]) + (expression.negated ? " NOT LIKE " : " LIKE ") + value(arguments[1]) +
                   (arguments.size() > 2 ? " ESCAPE " + value(arguments[2]) : QString()) + ')';
        case Type::Glob:
            return glob(expression);
        case Type::IsNull:
            return '(' + value(arguments[0]) + (expression.negated ? " IS NOT NULL)" : " IS NULL)");
        case Type::Is:
            return is(expression);
        case Type::Cast:
            return "CAST(" + value(arguments[0]) + " AS " + expression.text + ')';
        }
        return {};
    }
};

/// A text that no field holds, or a number that may be held as text: the files compare such values byte by byte
/// unless told the collation of the stored ones.
bool needsCollation(const Typed& typed) {
    return !typed.isColumn && (typed.kind == Kind::Text || typed.kind == Kind::Number);
}

class FilesWriter : public Writer {
protected:
    /// The value compared, grouped and sorted as the stored ones are: a text by its Big5 key without trailing
    /// blanks, a number by its value, whether SQLite holds it as an integer or as its exact text.
    QString collated(const Expression& expression) {
        if (!needsCollation(expression.typed))
            return value(expression);
        if (expression.typed.kind == Kind::Text)
            return value(expression) + " COLLATE BIG5";
        // A whole number is an integer, which compares as one.
        if (expression.typed.field.type == FieldType::Integer)
            return value(expression);
        return "CAST(" + value(expression) + " AS TEXT) COLLATE DECIMAL";
    }

    QString compared(const Expression& side, const Expression& other) override {
        // Either side's collation takes both; a number's only against a number, and a text's against a text or a
        // value of no kind.
        const Kind kind = side.typed.kind;
        const Kind against = other.typed.kind;
        if (kind == Kind::Text && (against == Kind::Text || against == Kind::Unknown))
            return collated(side);
        // A whole number that no field holds against one that may have decimals, held as its text: SQLite would
        // take every integer for less than every text.
        if (kind == Kind::Number && against == Kind::Number && !side.typed.isColumn &&
            side.typed.field.type == FieldType::Integer && other.typed.field.type != FieldType::Integer)
            return "CAST(" + value(side) + " AS TEXT) COLLATE DECIMAL";
        if (kind == Kind::Number && (against == Kind::Number || against == Kind::Unknown))
            return collated(side);
        return value(side);
    }

    QString grouped(const Expression& expression) override { return collated(expression); }

    // SQLite works an ordered union, intersection or difference out by reading its parts side by side, and stops
    // where the answer is known: at the end of the first part of an intersection or a difference, or at the limit.
    // The server works out every row of every part, and refuses a row that cannot be worked out wherever it stands.
    // The parts are worked out whole first, as they are without an order, and their rows then sorted.
    QString ordered(const Query& query, const QString& unordered) override {
        if (query.cores.size() < 2 || query.orderBy.empty())
            return Writer::ordered(query, unordered);
        return "SELECT * FROM (" + unordered + ')' + orderBy(query);
    }

    // SQLite 3.40 finds its own set of one column damaged, and so the file, where an empty text and a blank, which
    // the Big5 collation takes as one, both come into it: a union, intersection or difference that it works out
    // without an order (which it may leave out of a subquery, and always out of EXISTS), and the set of an IN.
    // A set of rows with a column of the store's own beside the one is never damaged; an IN's values are held
    // without their trailing blanks, which say nothing there.
    std::optional<QString> keptApartBy(const Query& query, std::size_t first) override {
        if (first < 2 || std::none_of(query.compounds.begin(), query.compounds.begin() + qsizetype(first - 1),
                                      [](const QString& each) { return each != "UNION ALL"; }))
            return std::nullopt;
        const std::vector<Item>& items = query.cores.front().items;
        if (items.size() != 1)
            return std::nullopt;
        const Item& item = items.front();
        if (item.expression.type == Type::Star)
            return query.columnsKnown && query.columns.size() == 1 ? std::optional(query.columns.front().field.name)
                                                                   : std::nullopt;
        if (!item.alias.isEmpty())
            return named(item.alias);
        return item.expression.type == Type::Column ? item.expression.text : named(item.source);
    }

    QString fitted(const Field& field, const Expression& expression, const QString& sql) override {
        // As a row read from a file and stored field by field: the values of a number, logical or date stand as
        // their field has them.
        const Field& own = expression.typed.kind == Kind::Unknown || expression.typed.kind == Kind::Null
                               ? field
                               : expression.typed.field;
        QStringList arguments{sql};
        for (const int each : {int(own.type), own.width, own.decimals, int(field.type), field.width, field.decimals})
            arguments << QString::number(each);
        return "carried(" + arguments.join(", ") + ", 0)";
    }

    bool setOfTexts(const Expression& in) override {
        const Kind tested = in.arguments[0].typed.kind;
        const bool ofTexts = in.query
                                 ? !in.query->columns.empty() && in.query->columns.front().kind == Kind::Text
                                 : std::any_of(in.arguments.begin() + 1, in.arguments.end(),
                                               [](const Expression& each) { return each.typed.kind == Kind::Text; });
        return tested == Kind::Text || (tested == Kind::Unknown && ofTexts);
    }

    QString member(const Expression& value, const QString& written) override {
        if (value.typed.kind != Kind::Text && value.typed.kind != Kind::Unknown)
            return written;
        return "rtrim(" + written + ") COLLATE BIG5";
    }

    QString decimalText(const QString& written) override { return "CAST(" + written + " AS TEXT)"; }

    /// A number with decimals is held as its exact text, which SQLite would take for a floating-point one.
    QString number(const QString& written) override { return written.contains('.') ? textLiteral(written) : written; }

    QString signed_(const Expression& expression) override {
        if (expression.text == "-" && expression.typed.kind == Kind::Number &&
            expression.typed.field.type != FieldType::Integer)
            return "exact_subtract(0, " + value(expression.arguments[0]) + ')';
        return Writer::signed_(expression);
    }

    QString arithmetic(const Expression& expression) override {
        // SQLite works out numbers held as text in floating point: a sum, difference, product or quotient that may
        // have decimals is worked out exactly, as the server does. A quotient and a remainder are worked out so
        // always, since SQLite takes a divisor of 0 for a missing answer, which the server refuses.
        static const QHash<QString, QString> exact{
            {"+", "exact_add"}, {"-", "exact_subtract"}, {"*", "exact_multiply"}, {"%", "exact_remainder"}};
        const bool whole = expression.typed.field.type == FieldType::Integer;
        if (expression.text == "/")
            return whole
                       ? "whole_divide(" + operands(expression) + ')'
                       : QString("exact_divide(%1, %2)").arg(operands(expression)).arg(expression.typed.field.decimals);
        const auto function = exact.constFind(expression.text);
        if (function == exact.constEnd() || expression.typed.kind != Kind::Number || (whole && expression.text != "%"))
            return Writer::arithmetic(expression);
        return *function + '(' + operands(expression) + ')';
    }

    QString operands(const Expression& expression) {
        return value(expression.arguments[0]) + ", " + value(expression.arguments[1]);
    }
    QString distinctValue(const Expression& expression, bool asText) override {
        // A character field's text is stored without trailing blanks: it is its own text. Numbers that are not all
        // whole are alike by their value, held as integers or as texts.
        Q_UNUSED(asText);
        return expression.typed.kind == Kind::Text || expression.typed.kind == Kind::Number ? collated(expression)
                                                                                            : value(expression);
    }

    QString orderTerm(const Query& query, const OrderTerm& term) override {
        const Expression* item = positioned(query, term.expression);
        QString written = value(term.expression);
        const Typed* shown = item ? &columnOf(query, *item) : nullptr;
        if (!item) {
            written = collated(term.expression);
        } else if (needsCollation(*shown) && shown->kind == Kind::Text) {
            written += " COLLATE BIG5";
        } else if (needsCollation(*shown) && shown->field.type != FieldType::Integer) {
            written = query.cores.size() == 1 ? collated(*item) : written + " COLLATE DECIMAL";
        }
        // SQLite takes a missing value for the least by itself.
        return written + (term.descending ? " DESC" : "") + nullsOf(term);
    }

    QString call(const Expression& call) override {
        const Function* function = functionNamed(call.text);
        // min() and max() choose by their argument's collation.
        if ((call.text == "min" || call.text == "max") && needsCollation(call.arguments[0].typed))
            return call.text + '(' + (call.distinct ? "DISTINCT " : "") + collated(call.arguments[0]) + ')';
        if (call.distinct && call.arguments[0].typed.kind == Kind::Text)
            return call.text + "(DISTINCT " + collated(call.arguments[0]) + ')';
        return arguments(call, function->onFiles, function->eachArgument);
    }
};

class ServerWriter : public Writer {
public:
    explicit ServerWriter(bool exactNumbers = false) : exactNumbers_(exactNumbers) {}

protected:
    bool exactNumbers_;

    QString key(const QString& text) const { return QString("%1.big5key(%2)").arg(pg::functionSchema, text); }

    QString condition(const Expression& expression) override {
        // A logical is held as 1 or 0; a condition on it alone is whether it is set. A number alone, as a logical
        // chosen beside numbers is, is whether it is not 0, as the files take it.
        if (!isTruth(expression) && (expression.typed.kind == Kind::Logical || expression.typed.kind == Kind::Number))
            return '(' + value(expression) + " <> 0)";
        if (expression.type == Type::Boolean)
            return expression.text;
        return value(expression);
    }

    QString boolean(const Expression& literal) override { return literal.text == "TRUE" ? "1" : "0"; }

    bool takesIntersectionsFirst() const override { return true; }

    QString fitted(const Field& field, const Expression& expression, const QString& sql) override {
        Q_UNUSED(expression);
        // The server's types round a number to its decimals and refuse a text too long.
        if (field.type == FieldType::Character && field.width > 0)
            return QString(pg::functionSchema) + ".cut(" + sql + ", " + QString::number(field.width) + ')';
        // Its numeric type would take a number whose sign or point leaves the field too narrow for it.
        if (field.type == FieldType::Numeric && field.width > 0)
            return QString(pg::functionSchema) + ".fitted_number(" + sql + ", " + QString::number(field.width) + ", " +
                   QString::number(field.decimals) + ')';
        return sql;
    }

    /// A text that the server holds with its trailing blanks, which it would keep apart from the same text without
    /// them; a character field's type compares without them already.
    static bool keepsBlanks(const Expression& expression) {
        return expression.typed.kind == Kind::Text &&
               !(expression.typed.isColumn && expression.typed.field.type == FieldType::Character);
    }
    static QString trimmed(const QString& text) { return "rtrim(" + text + ')'; }

    QString grouped(const Expression& expression) override {
        if (!keepsBlanks(expression))
            return value(expression);
        // A memo grouped without its trailing blanks is one value in the list, HAVING and the order too.
        const QString written = trimmed(value(expression));
        grouped_.push_back(&expression);
        return written;
    }

    std::optional<QString> ofGroups(const Expression& expression) override {
        if (aggregates_ > 0 || ofGroup_ ||
            !std::ranges::any_of(grouped_, [&](const Expression* term) { return same(*term, expression); }))
            return std::nullopt;
        ofGroup_ = true;
        const QString written = trimmed(value(expression));
        ofGroup_ = false;
        return written;
    }

    bool ofGroup_ = false; ///< The expression being written is a group's, as its rows give it.

    QString distinctValue(const Expression& expression, bool asText) override {
        const QString written = asText ? yielded(expression) : value(expression);
        if (!asText && !keepsBlanks(expression))
            return written;
        // The server's character type keeps apart only texts that differ but for trailing blanks, as the files do,
        // and shows each as it is: a literal or a memo keeps its blanks.
        return "CAST(" + written + " AS bpchar)";
    }

    QString compared(const Expression& side, const Expression& other) override {
        // A number against a text is compared as the text that it is written as, as the files compare it.
        if (side.type == Type::Number && other.typed.kind == Kind::Text)
            return textLiteral(side.text);
        if (side.type == Type::Boolean)
            return boolean(side);
        // The server takes a parameter for a value of the type that it is compared with.
        if (side.type == Type::Parameter && other.typed.field.type == FieldType::Integer &&
            other.typed.kind == Kind::Number) {
            wholeParameters.push_back(static_cast<int>(parameterFields.size()));
            const QString written = value(side);
            return exactNumbers_ ? "CAST(" + written + " AS NUMERIC)" : written;
        }
        return value(side);
    }

    QString is(const Expression& is) override {
        return '(' + compared(is.arguments[0], is.arguments[1]) +
               (is.negated ? " IS DISTINCT FROM " : " IS NOT DISTINCT FROM ") +
               compared(is.arguments[1], is.arguments[0]) + ')';
    }

    QString glob(const Expression& glob) override {
        return QString("(%1%2.glob(%3, %4))")
            .arg(glob.negated ? "NOT " : "", pg::functionSchema, value(glob.arguments[1]), value(glob.arguments[0]));
    }

    QString direction(const OrderTerm& term, const Typed& typed) const {
        const QString descending = term.descending ? " DESC" : "";
        if (term.nulls != OrderTerm::Nulls::Least)
            return descending + nullsOf(term);
        // A missing value, as of a left join's partner, sorts as the least, as a blank does, where the server would
        // take it for the greatest.
        if (!typed.mayBeNull)
            return descending;
        return descending + (term.descending ? " NULLS LAST" : " NULLS FIRST");
    }

    QString orderTerm(const Query& query, const OrderTerm& term) override {
        const Expression* item = positioned(query, term.expression);
        const Expression& shown = item ? *item : term.expression;
        const bool isText = shown.typed.kind == Kind::Text;
        const bool onOutput = query.cores.size() > 1 || query.cores.front().distinct;
        QString written;
        if (!isText) {
            written = value(term.expression);
        } else if (!onOutput) {
            written = key(value(shown));
        } else {
            // A union or DISTINCT sorts by its output columns alone: the ordered() query around it names them.
            written = key(quoted(outputName(query, shown)));
        }
        return written + direction(term, columnOf(query, shown));
    }

    /// The name of the output column that shows the expression, where a query may only sort by those.
    static QString outputName(const Query& query, const Expression& shown) {
        const auto& items = query.cores.front().items;
        for (const Item& item : items)
            if (&item.expression == &shown || (shown.type == Type::Column && item.expression.type == Type::Column &&
                                               item.expression.text == shown.text && item.alias.isEmpty()))
                return item.alias.isEmpty()
                           ? (item.expression.type == Type::Column ? item.expression.text : named(item.source))
                           : named(item.alias);
        for (const Item& item : items)
            if (shown.type == Type::Column && item.alias.compare(shown.text, Qt::CaseInsensitive) == 0)
                return named(item.alias);
        return shown.text;
    }

    QString ordered(const Query& query, const QString& unordered) override {
        const bool onOutput = query.cores.size() > 1 || query.cores.front().distinct;
        const bool keyed = std::ranges::any_of(query.orderBy, [&](const OrderTerm& term) {
            const Expression* item = positioned(query, term.expression);
            return (item ? *item : term.expression).typed.kind == Kind::Text;
        });
        if (!onOutput || !keyed)
            return Writer::ordered(query, unordered);
        QStringList terms;
        for (const OrderTerm& term : query.orderBy) {
            const Expression* item = positioned(query, term.expression);
            const Expression& shown = item ? *item : term.expression;
            if (shown.typed.kind == Kind::Text)
                terms << orderTerm(query, term);
            else
                terms << quoted(outputName(query, shown)) + direction(term, columnOf(query, shown));
        }
        return "SELECT * FROM (" + unordered + ") AS ordered ORDER BY " + terms.join(", ");
    }

    /// A character field's value, as it stands or as an aggregate or a subquery gives it, as its text: the server
    /// would give a CASE of it and a text the field's type, and so the text the field's padding. A truth value is
    /// held as 1 or 0, as a logical field is, so that it may be chosen beside one or beside a number.
    QString yielded(const Expression& expression) override {
        if (expression.typed.kind == Kind::Text && expression.typed.field.type == FieldType::Character)
            return "CAST(" + value(expression) + " AS text)";
        return isTruth(expression) ? asNumber(value(expression)) : value(expression);
    }

    QString asNumber(const QString& truth) override { return "CAST(" + truth + " AS integer)"; }

    QString arithmetic(const Expression& expression) override {
        // The server divides whole numbers as the files do, and numbers of any kind with as many decimals as their
        // size gives: a quotient that is not of whole numbers is rounded to its decimals.
        const bool whole = expression.typed.field.type == FieldType::Integer;
        if ((expression.text != "/" && expression.text != "%") || whole)
            return Writer::arithmetic(expression);
        const QString exact = "(CAST(" + value(expression.arguments[0]) + " AS numeric) " + expression.text + ' ' +
                              value(expression.arguments[1]) + ')';
        return expression.text == "%" ? exact
                                      : QString("round(%1, %2)").arg(exact).arg(expression.typed.field.decimals);
    }

    QString call(const Expression& call) override {
        const Function* function = functionNamed(call.text);
        if (function->result == Function::Result::FirstKnown) {
            // Character values alone give a character value, which is compared as the field is, by its index; a
            // mix is text, and its character values are taken without their padding.
            const bool characters = std::ranges::all_of(call.arguments, [](const Expression& argument) {
                return argument.typed.kind == Kind::Text && argument.typed.field.type == FieldType::Character;
            });
            QStringList written;
            for (const Expression& argument : call.arguments)
                written << (characters ? value(argument) : yielded(argument));
            return function->onServer.arg(written.join(", "));
        }
        if (!function->isAggregate)
            return arguments(call, function->onServer, function->eachArgument);
        ++aggregates_;
        QString written;
        if (call.distinct && call.arguments.size() == 1 && keepsBlanks(call.arguments[0]))
            written = call.text + "(DISTINCT " + trimmed(value(call.arguments[0])) + ')';
        else
            written = arguments(call, function->onServer, function->eachArgument);
        --aggregates_;
        return written;
    }

    int aggregates_ = 0; ///< How many aggregates the expression being written stands in.
};

} // namespace

namespace {

/// Whether a number needs no fitting to the field, told without writing it out: a batch stores thousands.
bool fits(const Field& field, Decimal number) {
    if (field.type == FieldType::Integer)
        return number.isWhole() && number >= std::numeric_limits<qint32>::min() &&
               number <= std::numeric_limits<qint32>::max();
    if (field.width == 0)
        return true;
    if (number.rounded(field.decimals) != number)
        return false;
    // The whole digits that the width leaves beside the sign, the point and the decimals.
    const int digits = field.width - (field.decimals > 0 ? field.decimals + 1 : 0) - (number < 0 ? 1 : 0);
    constexpr int mostDigits = 18;
    if (digits < 1 || digits > mostDigits)
        return false;
    qint64 bound = 1;
    for (int digit = 0; digit < digits; ++digit)
        bound *= 10;
    return number.abs() < Decimal(bound);
}

} // namespace

Value fittedForStatement(const Field& field, const Value& value) {
    switch (field.type) {
    case FieldType::Character:
        // At most two bytes a character: most texts fit with no count of their bytes. A character field holds its
        // text without trailing blanks, as the server's type gives it back.
        if (value.kind() == Value::Kind::Text && (field.width == 0 || value.text().size() * 2 <= field.width) &&
            !value.text().endsWith(' '))
            return value;
        return field.fitted(value);
    case FieldType::Numeric:
    case FieldType::Integer:
        if (value.isEmpty() && value.kind() == Value::Kind::Text)
            return value;
        if (value.kind() == Value::Kind::Number && fits(field, value.number()))
            return value;
        return field.fitted(value);
    default:
        return value;
    }
}

namespace {

/// Commands of a store's own, such as those that make tables, stand as they are. Anything else is read, also what
/// begins with a comment or a parenthesis, so that no statement of data passes the grammar by how it begins.
bool isDataStatement(const QString& sql) {
    static const QStringList data{"SELECT", "WITH", "INSERT", "UPDATE", "DELETE", "EXPLAIN"};
    qsizetype start = 0;
    for (;;) {
        while (start < sql.size() && sql[start].isSpace())
            ++start;
        if (sql.mid(start, 2) == "--") {
            start = sql.indexOf('\n', start);
            start = start < 0 ? sql.size() : start;
        } else if (sql.mid(start, 2) == "/*") {
            const qsizetype close = sql.indexOf("*/", start + 2);
            start = close < 0 ? sql.size() : close + 2;
        } else {
            break;
        }
    }
    qsizetype end = start;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    return end == start || data.contains(sql.mid(start, end - start).toUpper());
}

} // namespace

std::optional<WrittenTable> writtenTable(const QString& sql) {
    if (!isDataStatement(sql))
        return std::nullopt;
    std::shared_ptr<tree::Statement> statement;
    try {
        statement = parse(sql);
    } catch (const SyntaxError&) {
        return std::nullopt;
    }
    if (statement->type == tree::Statement::Type::Select || !statement->explained.isEmpty())
        return std::nullopt;
    return WrittenTable{statement->table, statement->type == tree::Statement::Type::Insert};
}

std::optional<Written> rewritten(const QString& sql, const Schema& schema, bool forServer, bool exactNumbers) {
    if (!isDataStatement(sql))
        return std::nullopt;
    const std::shared_ptr<tree::Statement> statement = parse(sql);
    // What the grammar holds but neither store can answer alike is refused by both.
    type(*statement, schema);
    if (forServer) {
        ServerWriter writer(exactNumbers);
        QString written = writer.statement(*statement);
        const Planning planning = writer.planning(*statement);
        return Written{std::move(written), std::move(writer.parameterFields), std::move(writer.wholeParameters),
                       planning};
    }
    FilesWriter writer;
    QString written = writer.statement(*statement);
    return Written{std::move(written), std::move(writer.parameterFields)};
}

std::optional<std::vector<std::optional<Field>>> resultFields(const QString& sql, const Schema& schema) {
    std::shared_ptr<tree::Statement> statement;
    try {
        statement = parse(sql);
        type(*statement, schema);
    } catch (const SyntaxError&) {
        return std::nullopt;
    }
    // The plan of a statement is no row of its answer.
    if (!statement->explained.isEmpty())
        return std::nullopt;
    std::vector<std::optional<Field>> fields;
    const auto add = [&](const Typed& column) {
        // A field as it stands is the table's, also where a store writes it otherwise, as it does in a set.
        if (column.kind == Kind::Unknown || column.kind == Kind::Null)
            fields.emplace_back();
        else
            fields.push_back(column.field);
    };
    if (statement->type == tree::Statement::Type::Select) {
        for (const Typed& column : statement->query->columns)
            add(column);
        return fields;
    }
    // What a write gives back: its table's fields, or the expressions of its rows.
    const TableDefinition* table = schema.table(statement->table);
    for (const tree::Item& item : statement->returning) {
        if (item.expression.type != Type::Star)
            add(item.expression.typed);
        else if (!table)
            return std::nullopt;
        else
            for (const Field& field : *table->columns)
                fields.push_back(field);
    }
    return fields;
}

QString writtenForFiles(const tree::Statement& statement) {
    return FilesWriter().statement(statement);
}

QString writtenForServer(const tree::Statement& statement) {
    return ServerWriter().statement(statement);
}

} // namespace nv::sql
