// What each expression of a statement gives, by one rule for both stores.

#include "platform/store/sql/functions.h"
#include "platform/store/sql/syntax.h"

namespace nv::sql {

using namespace tree;

Schema::Schema(const Catalogue& catalogue) {
    for (const DatabaseDefinition& database : catalogue.databases)
        for (const TableDefinition& table : database.tables)
            tables_.insert(table.name, &table);
}

const TableDefinition* Schema::table(const QString& name) const {
    return tables_.value(name, nullptr);
}

bool tree::isPredicate(Expression::Type type) {
    using Type = Expression::Type;
    switch (type) {
    case Type::Exists:
    case Type::In:
    case Type::Between:
    case Type::Like:
    case Type::Glob:
    case Type::IsNull:
    case Type::Is:
        return true;
    default:
        return false;
    }
}

namespace {

using Kind = Typed::Kind;

Typed ofField(const Field& field, bool mayBeNull) {
    Typed typed;
    typed.field = field;
    typed.isColumn = true;
    typed.mayBeNull = mayBeNull;
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        typed.kind = Kind::Text;
        break;
    case FieldType::Numeric:
    case FieldType::Integer:
        typed.kind = Kind::Number;
        break;
    case FieldType::Date:
        typed.kind = Kind::Date;
        break;
    case FieldType::Logical:
        typed.kind = Kind::Logical;
        break;
    }
    return typed;
}

Typed made(Kind kind, Field field = Field{{}, FieldType::Memo}) {
    Typed typed;
    typed.kind = kind;
    typed.field = field;
    return typed;
}

Typed integer() {
    return made(Kind::Number, Field{{}, FieldType::Integer});
}

Typed number(int decimals = 0) {
    return made(Kind::Number, Field{{}, FieldType::Numeric, 0, decimals});
}

Typed text() {
    return made(Kind::Text);
}

Typed logical() {
    return made(Kind::Logical, Field{{}, FieldType::Logical});
}

/// A value taken from elsewhere: the same, but no longer a field as it stands.
Typed derived(Typed typed, bool mayBeNull) {
    typed.isColumn = false;
    typed.mayBeNull = typed.mayBeNull || mayBeNull;
    return typed;
}

/// The tables and subqueries that a query reads, each by the name that its columns go by.
struct Scope {
    struct Named {
        QString name;
        const TableDefinition* table = nullptr;
        std::vector<Typed> columns; ///< Of a subquery or a named query.
        bool mayBeNull = false;     ///< The partner of a left join.
    };
    std::vector<Named> sources;
    const Scope* outer = nullptr;
    const std::vector<Item>* items = nullptr; ///< The select list, whose names an order may take.
};

class Typing {
public:
    explicit Typing(const Schema& schema) : schema_(schema) {}

    void statement(Statement& statement) {
        Scope scope;
        if (statement.query)
            query(*statement.query, nullptr);
        if (!statement.table.isEmpty()) {
            scope.sources.push_back(
                {statement.alias.isEmpty() ? statement.table : statement.alias, schema_.table(statement.table)});
            if (statement.alias.size() > 0)
                scope.sources.push_back({statement.table, schema_.table(statement.table)});
        }
        const TableDefinition* table = schema_.table(statement.table);
        const auto target = [&](Expression& value, const QString& column) {
            if (table && table->columns->has(column))
                value.target = table->columns->field(column);
        };
        // The value for each field of an insertion, whether a row of VALUES or a query's row gives it.
        const auto targetAt = [&](Expression& value, std::size_t index) {
            if (!statement.columns.isEmpty() && std::ssize(statement.columns) > qsizetype(index))
                target(value, statement.columns[qsizetype(index)]);
            else if (statement.columns.isEmpty() && table && qsizetype(index) < table->columns->count())
                value.target = table->columns->at(int(index));
        };
        for (auto& row : statement.values)
            for (std::size_t index = 0; index < row.size(); ++index) {
                expression(row[index], scope);
                targetAt(row[index], index);
            }
        if (statement.type == Statement::Type::Insert && statement.query)
            for (Core& core : statement.query->cores)
                if (std::ranges::none_of(
                        core.items, [](const Item& item) { return item.expression.type == Expression::Type::Star; }))
                    for (std::size_t index = 0; index < core.items.size(); ++index)
                        targetAt(core.items[index].expression, index);
        for (std::size_t index = 0; index < statement.assignments.size(); ++index) {
            expression(statement.assignments[index], scope);
            target(statement.assignments[index], statement.columns[qsizetype(index)]);
        }
        if (statement.where)
            expression(*statement.where, scope);
        for (Item& item : statement.returning)
            expression(item.expression, scope);
    }

    void query(Query& query, const Scope* outer) {
        for (Query::Named& named : query.with) {
            // A recursive query names itself: its first core tells its columns.
            if (query.recursive) {
                Query first;
                first.cores.push_back(named.query->cores.front());
                this->query(first, outer);
                named.query->columns = first.columns;
                for (int index = 0; index < named.columns.size() && index < std::ssize(named.query->columns); ++index)
                    named.query->columns[index].field.name = named.columns[index];
                named_.push_back({named.name, nullptr, named.query->columns});
            }
            this->query(*named.query, outer);
            for (int index = 0; index < named.columns.size() && index < std::ssize(named.query->columns); ++index)
                named.query->columns[index].field.name = named.columns[index];
            if (!query.recursive)
                named_.push_back({named.name, nullptr, named.query->columns});
        }
        Scope first;
        std::vector<std::vector<Typed>> parts;
        const bool outerUnknown = std::exchange(unknownStar_, false);
        for (std::size_t index = 0; index < query.cores.size(); ++index) {
            Scope scope;
            scope.outer = outer;
            parts.push_back(core(query.cores[index], scope, outer));
            if (index == 0)
                first = scope;
        }
        query.columns = parts.front();
        query.columnsKnown = !std::exchange(unknownStar_, outerUnknown);
        if (query.cores.size() > 1)
            compounded(query, parts);
        Scope scope = first;
        scope.outer = outer;
        scope.items = &query.cores.front().items;
        for (OrderTerm& term : query.orderBy) {
            positionOrRefuse(term.expression, "ORDER BY", query.cores.front().items, query.columns.size());
            expression(term.expression, scope);
        }
        if (query.limit)
            expression(*query.limit, scope);
        if (query.offset)
            expression(*query.offset, scope);
    }

private:
    /// A character field's value, as it stands or as an aggregate or a subquery gives it.
    static bool isCharacterField(const Typed& typed) {
        return typed.kind == Kind::Text && typed.field.type == FieldType::Character;
    }

    /// The columns of a union, an intersection or a difference: each is its first part's, or where that tells no
    /// kind, the first part's that does. A column of texts is a character field's only where every part gives a
    /// character field: else it is a memo's, and a character field in it shows as its text, as a literal or a memo
    /// beside it keeps what it holds.
    void compounded(Query& query, const std::vector<std::vector<Typed>>& parts) {
        const auto isKnown = [](const Typed& typed) { return typed.kind != Kind::Unknown && typed.kind != Kind::Null; };
        for (std::size_t index = 0; index < query.columns.size(); ++index) {
            std::vector<const Expression*> choices;
            for (const Core& core : query.cores)
                for (const Item& item : core.items)
                    if (positions_.value(&item, -1) == int(index))
                        choices.push_back(&item.expression);
            choiceAlike(choices, query.compounds.front());
            Typed& column = query.columns[index];
            std::vector<const Typed*> typedChoices;
            for (const std::vector<Typed>& part : parts)
                if (index < part.size())
                    typedChoices.push_back(&part[index]);
            noLogicalBesideText(typedChoices);
            bool allCharacters = true;
            for (const std::vector<Typed>& part : parts) {
                if (index >= part.size())
                    continue;
                if (!isKnown(column) && isKnown(part[index])) {
                    const QString name = column.field.name;
                    column = part[index];
                    column.field.name = name;
                }
                // A missing value or a parameter takes the column's type, on either store.
                allCharacters = allCharacters && (isCharacterField(part[index]) || !isKnown(part[index]));
                column.mayBeNull = column.mayBeNull || part[index].mayBeNull;
            }
            if (column.kind == Kind::Number || (column.kind == Kind::Logical && anyNumber(parts, index))) {
                numbered(column, parts, index);
                if (!column.isColumn && column.field.type != FieldType::Integer)
                    for (std::size_t part = 0; part < parts.size(); ++part)
                        for (Item& item : query.cores[part].items)
                            if (positions_.value(&item, -1) == int(index))
                                item.asDecimalText = true;
                continue;
            }
            if (column.kind != Kind::Text || allCharacters)
                continue;
            const QString name = column.field.name;
            column = derived(text(), column.mayBeNull);
            column.field.name = name;
            for (std::size_t part = 0; part < parts.size(); ++part)
                for (Item& item : query.cores[part].items)
                    if (positions_.value(&item, -1) == int(index) && isCharacterField(item.expression.typed))
                        item.asText = true;
        }
    }

    static bool anyNumber(const std::vector<std::vector<Typed>>& parts, std::size_t index) {
        return std::ranges::any_of(
            parts, [&](const std::vector<Typed>& part) { return index < part.size() && part[index].isNumber(); });
    }

    /// A column of numbers is a field as it stands only where every part gives a field of its structure; else its
    /// values compare by the decimal rule, a whole number's as one where every part gives whole numbers. A logical
    /// among them is its number, 1 or 0.
    static void numbered(Typed& column, const std::vector<std::vector<Typed>>& parts, std::size_t index) {
        bool sameType = true, whole = true;
        int decimals = 0;
        for (const std::vector<Typed>& part : parts) {
            if (index >= part.size() || (part[index].kind != Kind::Number && part[index].kind != Kind::Logical))
                continue;
            // Fields of one type but other widths or decimals are held otherwise on the files: as integers or as
            // texts.
            sameType = sameType && part[index].isColumn && part[index].field.type == column.field.type &&
                       part[index].field.width == column.field.width &&
                       part[index].field.decimals == column.field.decimals;
            whole = whole && (part[index].field.type == FieldType::Integer || part[index].kind == Kind::Logical);
            decimals = std::max(decimals, part[index].field.decimals);
        }
        if (sameType)
            return;
        const QString name = column.field.name;
        column = derived(whole ? integer() : number(decimals), column.mayBeNull);
        column.field.name = name;
    }

    std::vector<Typed> core(Core& core, Scope& scope, const Scope* outer) {
        for (Source& source : core.from) {
            const bool partner = source.join == Source::Join::Left;
            Scope::Named named{source.alias.isEmpty() ? source.table : source.alias};
            named.mayBeNull = partner;
            if (source.query) {
                query(*source.query, outer);
                named.columns = source.query->columns;
            } else if (const auto found = std::ranges::find_if(
                           named_, [&](const Scope::Named& each) { return each.name == source.table; });
                       found != named_.end()) {
                named.columns = found->columns;
            } else {
                named.table = schema_.table(source.table);
            }
            scope.sources.push_back(named);
            if (source.on)
                expression(*source.on, scope);
        }
        scope.items = nullptr;
        for (Item& item : core.items)
            if (item.expression.type != Expression::Type::Star)
                expression(item.expression, scope);
        if (core.where)
            expression(*core.where, scope);
        scope.items = &core.items;
        for (Expression& term : core.groupBy)
            expression(term, scope);
        if (core.having)
            expression(*core.having, scope);
        std::vector<Typed> columns;
        for (Item& item : core.items) {
            if (item.expression.type == Expression::Type::Star) {
                item.starred.clear();
                bool ofTables = false;
                for (const Scope::Named& source : scope.sources) {
                    if (!item.expression.table.isEmpty() && item.expression.table != source.name)
                        continue;
                    // A table's star also gives its row id, and one that the catalogue lacks gives what it has.
                    ofTables = ofTables || source.table || source.columns.empty();
                    if (source.table)
                        for (const Field& field : *source.table->columns)
                            columns.push_back(ofField(field, source.mayBeNull));
                    else
                        columns.insert(columns.end(), source.columns.begin(), source.columns.end());
                    for (const Typed& column : source.columns) {
                        Expression each{Expression::Type::Column, column.field.name, source.name};
                        each.typed = column;
                        each.typed.mayBeNull = each.typed.mayBeNull || source.mayBeNull;
                        item.starred.push_back(std::move(each));
                    }
                }
                unknownStar_ = unknownStar_ || ofTables;
                if (ofTables)
                    item.starred.clear();
                continue;
            }
            positions_.insert(&item, int(columns.size()));
            Typed column = item.expression.typed;
            column.field.name =
                item.alias.isEmpty()
                    ? (item.expression.type == Expression::Type::Column ? item.expression.text : item.source.toLower())
                    : item.alias.toLower();
            columns.push_back(column);
        }
        for (const Expression& term : core.groupBy)
            positionOrRefuse(term, "GROUP BY", core.items, columns.size());
        return columns;
    }

    /// A constant as a term of an order or a grouping: the server refuses one that is no position of the select
    /// list, where the files would take it for the same value on every row, and either store one that is out of its
    /// range. Both refuse it alike, naming it.
    static void positionOrRefuse(const Expression& term, const char* clause, const std::vector<Item>& items,
                                 std::size_t columns) {
        using Type = Expression::Type;
        QString written;
        switch (term.type) {
        case Type::Number: {
            bool whole = false;
            const int position = term.text.toInt(&whole);
            // Behind a star may stand a table of the store's own, whose columns the typing does not know.
            const bool starred =
                std::ranges::any_of(items, [](const Item& item) { return item.expression.type == Type::Star; });
            if (whole && position >= 1 && (starred || std::size_t(position) <= columns))
                return;
            written = term.text;
            break;
        }
        case Type::Text:
            written = '\'' + term.text + '\'';
            break;
        case Type::Null:
            written = "NULL";
            break;
        case Type::Boolean:
            written = term.text;
            break;
        case Type::Parameter:
            written = "?";
            break;
        default:
            return;
        }
        throw SyntaxError(QString("%1 只可以依欄位、算式或選取欄位的位置 (1 到 %2),不可依「%3」")
                              .arg(clause)
                              .arg(columns)
                              .arg(written));
    }

    std::optional<Typed> column(const Expression& column, const Scope& scope) const {
        for (const Scope* at = &scope; at; at = at->outer) {
            for (const Scope::Named& source : at->sources) {
                if (!column.table.isEmpty() && column.table != source.name)
                    continue;
                if (source.table) {
                    if (source.table->columns->has(column.text))
                        return ofField(source.table->columns->field(column.text), source.mayBeNull);
                    if (column.text == "rid")
                        return ofField(Field{"rid", FieldType::Integer}, source.mayBeNull);
                } else {
                    // A subquery's column compares as its expression does: a field's with the field's collation.
                    for (Typed each : source.columns)
                        if (each.field.name == column.text) {
                            each.mayBeNull = each.mayBeNull || source.mayBeNull;
                            return each;
                        }
                }
            }
            // A select list's own name, in an order or a grouping.
            if (column.table.isEmpty() && at->items)
                for (const Item& item : *at->items)
                    if (item.alias.compare(column.text, Qt::CaseInsensitive) == 0)
                        return item.expression.typed;
        }
        return std::nullopt;
    }

    void expression(Expression& expression, const Scope& scope) {
        using Type = Expression::Type;
        for (Expression& argument : expression.arguments)
            if (argument.type != Type::Star)
                this->expression(argument, scope);
        if (expression.query && expression.type != Type::Subquery)
            query(*expression.query, &scope);
        auto& arguments = expression.arguments;
        if (isPredicate(expression.type)) {
            expression.typed = logical();
            comparedAlike(expression);
            return;
        }
        switch (expression.type) {
        case Type::Number:
            expression.typed =
                expression.text.contains('.') ? number(int(expression.text.section('.', 1).size())) : integer();
            return;
        case Type::Text:
            expression.typed = text();
            return;
        case Type::Null:
            expression.typed = made(Kind::Null);
            expression.typed.mayBeNull = true;
            return;
        case Type::Boolean:
            expression.typed = logical();
            return;
        case Type::Parameter:
        case Type::Star:
            return;
        case Type::Column:
            if (const auto typed = column(expression, scope))
                expression.typed = *typed;
            return;
        case Type::Unary:
            expression.typed = expression.text == "NOT" ? logical() : derived(arguments[0].typed, false);
            missingWithArguments(expression);
            return;
        case Type::Binary:
            binary(expression);
            missingWithArguments(expression);
            return;
        case Type::Call:
            call(expression);
            return;
        case Type::Case: {
            const std::size_t first = expression.hasOperand ? 1 : 0;
            std::optional<Typed> found;
            for (std::size_t index = first + 1; index < arguments.size(); index += 2)
                if (!found && arguments[index].typed.kind != Kind::Unknown && arguments[index].typed.kind != Kind::Null)
                    found = arguments[index].typed;
            if (expression.hasElse && !found && arguments.back().typed.kind != Kind::Unknown &&
                arguments.back().typed.kind != Kind::Null)
                found = arguments.back().typed;
            expression.typed = derived(found.value_or(Typed{}), !expression.hasElse);
            std::vector<const Typed*> results;
            std::vector<const Expression*> choices;
            for (std::size_t index = first + 1; index < arguments.size(); index += 2)
                choices.push_back(&arguments[index]);
            if (expression.hasElse)
                choices.push_back(&arguments.back());
            for (const Expression* choice : choices)
                results.push_back(&choice->typed);
            choiceAlike(choices, "CASE");
            for (const Typed* result : results)
                expression.typed.mayBeNull = expression.typed.mayBeNull || result->mayBeNull;
            noLogicalBesideText(results);
            ofNumbers(expression.typed, results);
            return;
        }
        case Type::Subquery:
            query(*expression.query, &scope);
            if (!expression.query->cores.front().items.empty() &&
                expression.query->cores.front().items.front().expression.type != Type::Star)
                expression.typed = derived(expression.query->cores.front().items.front().expression.typed, true);
            return;
        case Type::Cast:
            expression.typed = expression.text == "TEXT" ? text() : expression.text == "INTEGER" ? integer() : number();
            missingWithArguments(expression);
            return;
        default:
            return;
        }
    }

    /// A choice among numbers of which some are not whole is a number with the most decimals of any, which the
    /// files compare by the decimal rule, whether SQLite holds the one chosen as an integer or as its text. A logical
    /// among numbers is the number that a statement writes it as, 1 or 0, as both stores hold it: the choice is a
    /// number, whole where the numbers are.
    static void ofNumbers(Typed& typed, const std::vector<const Typed*>& choices) {
        const bool logicalAmongNumbers =
            typed.kind == Kind::Logical &&
            std::ranges::any_of(choices, [](const Typed* choice) { return choice->isNumber(); });
        if (!logicalAmongNumbers && (typed.kind != Kind::Number || typed.field.type != FieldType::Integer))
            return;
        int decimals = 0;
        bool whole = true;
        for (const Typed* choice : choices)
            if (choice->kind == Kind::Number) {
                whole = whole && choice->field.type == FieldType::Integer;
                decimals = std::max(decimals, choice->field.decimals);
            }
        if (whole && !logicalAmongNumbers)
            return;
        const bool mayBeNull = typed.mayBeNull;
        typed = derived(whole ? integer() : number(decimals), mayBeNull);
    }

    /// A choice between a logical and a text: the server, which holds a logical as a number, refuses it, where the
    /// files would give the text for a logical. Both refuse it alike.
    static void noLogicalBesideText(const std::vector<const Typed*>& choices) {
        const auto any = [&](Kind kind) {
            return std::ranges::any_of(choices, [&](const Typed* choice) { return choice->kind == kind; });
        };
        if (any(Kind::Logical) && any(Kind::Text))
            throw SyntaxError("邏輯值與文字不可作為同一個值的選擇 (CASE、ifnull、coalesce 或 UNION 的同一欄)");
    }

    /// A value worked out of a missing one is missing, as of a left join's partner: it sorts as the least on both
    /// stores.
    static void missingWithArguments(Expression& expression) {
        for (const Expression& argument : expression.arguments)
            expression.typed.mayBeNull = expression.typed.mayBeNull || argument.typed.mayBeNull;
    }

    void binary(Expression& expression) {
        const QString& sign = expression.text;
        const Typed& left = expression.arguments[0].typed;
        const Typed& right = expression.arguments[1].typed;
        if (sign == "||") {
            expression.typed = text();
            return;
        }
        if (sign.size() == 1 && QStringView(u"+-*/%").contains(sign[0])) {
            const bool whole = left.field.type == FieldType::Integer && right.field.type == FieldType::Integer;
            const int decimals = std::max(left.field.decimals, right.field.decimals);
            // A quotient of whole numbers is whole, cut towards zero, as SQL divides them on either store. Any other
            // is rounded, halves away from zero, to more decimals than any field keeps, so that one stored in a
            // field is rounded to that field's decimals, and an amount shared by a count keeps its cents.
            if (sign == "/" && !whole)
                expression.typed = number(std::max(decimals, quotientDecimals));
            else
                expression.typed = whole ? integer() : number(decimals);
            return;
        }
        expression.typed = logical();
        if (sign != "AND" && sign != "OR")
            comparedAlike(expression);
    }

    /// A choice of values, of a CASE, ifnull() or coalesce(), that mixes numbers with texts that are no number or
    /// with dates: the server cannot give one kind for them, and the files would give a number as a text. Both
    /// refuse it alike.
    static void choiceAlike(const std::vector<const Expression*>& choices, const QString& of) {
        const Expression* number = nullptr;
        const Expression* other = nullptr;
        for (const Expression* choice : choices) {
            if (choice->typed.kind == Kind::Number)
                number = number ? number : choice;
            else if ((choice->typed.kind == Kind::Text &&
                      !(choice->type == Expression::Type::Text && Decimal::parse(choice->text))) ||
                     choice->typed.kind == Kind::Date)
                other = other ? other : choice;
        }
        if (number && other)
            throw SyntaxError(QString("%1 的值須是同一種類,不可有數值又有%2")
                                  .arg(of, other->typed.kind == Kind::Date ? "日期" : "文字"));
    }

    /// A logical compared with a text that is no number: the files would find it unequal to every row, the server
    /// refuse it. Both refuse it alike. A number worked out or stored against a text: a text written as a number is
    /// that number on both stores; any other text the server cannot compare with a number, and the files would take
    /// every number for less than it, so both refuse it alike. A number written in the statement against a text
    /// that a field or an expression gives is compared as the text that it is written as.
    void comparedAlike(Expression& comparison) {
        if (comparison.type == Expression::Type::Like || comparison.type == Expression::Type::Glob)
            return;
        if (comparison.type == Expression::Type::In && comparison.query && !comparison.query->columns.empty())
            numberAgainstText(comparison.arguments[0], comparison.query->columns.front(), nullptr);
        if (comparison.arguments.size() < 2)
            return;
        Expression& left = comparison.arguments[0];
        for (std::size_t index = 1; index < comparison.arguments.size(); ++index) {
            Expression& right = comparison.arguments[index];
            for (const auto& [a, b] : {std::pair(&left, &right), std::pair(&right, &left)}) {
                if (a->typed.kind == Kind::Logical && b->type == Expression::Type::Text && !Decimal::parse(b->text))
                    throw SyntaxError(
                        QString("邏輯值只可以與 1、0、TRUE 或 FALSE 比較,不可與文字「%1」比較").arg(b->text));
                numberAgainstText(*a, b->typed, b);
            }
        }
    }

    /// `value`, a number, against a text that gives `text`, which is `literal` where it is one.
    static void numberAgainstText(const Expression& value, const Typed& text, Expression* literal) {
        if (value.typed.kind != Kind::Number || text.kind != Kind::Text)
            return;
        if (literal && literal->type == Expression::Type::Text) {
            const std::optional<Decimal> written = Decimal::parse(literal->text.trimmed());
            if (!written)
                throw SyntaxError(QString("數值不可與文字「%1」比較").arg(literal->text));
            literal->type = Expression::Type::Number;
            literal->text = written->toString();
            literal->typed =
                literal->text.contains('.') ? number(int(literal->text.section('.', 1).size())) : integer();
            return;
        }
        if (value.type != Expression::Type::Number)
            throw SyntaxError("數值不可與文字比較,可先以 CAST(... AS NUMERIC) 把文字換成數值");
    }

    void call(Expression& expression) {
        const Function* function = functionNamed(expression.text);
        auto& arguments = expression.arguments;
        const Typed first = arguments.empty() ? Typed{} : arguments[0].typed;
        switch (function->result) {
        case Function::Result::Text:
            expression.typed = text();
            break;
        case Function::Result::Integer:
            expression.typed = integer();
            break;
        case Function::Result::Number:
            expression.typed = number();
            break;
        case Function::Result::Logical:
            expression.typed = logical();
            break;
        case Function::Result::Date:
            expression.typed = made(Kind::Date, Field{{}, FieldType::Date});
            break;
        case Function::Result::FirstArgument:
            expression.typed = derived(first, function->isAggregate);
            break;
        case Function::Result::FirstKnown: {
            std::vector<const Expression*> given;
            for (const Expression& argument : arguments)
                given.push_back(&argument);
            choiceAlike(given, expression.text + "()");
            std::optional<Typed> found;
            for (const Expression& argument : arguments)
                if (!found && argument.typed.kind != Kind::Unknown && argument.typed.kind != Kind::Null)
                    found = argument.typed;
            expression.typed = derived(found.value_or(Typed{}), false);
            expression.typed.mayBeNull = std::ranges::all_of(arguments, [](const Expression& argument) {
                return argument.typed.mayBeNull || argument.typed.kind == Kind::Unknown;
            });
            std::vector<const Typed*> choices;
            for (const Expression& argument : arguments)
                choices.push_back(&argument.typed);
            noLogicalBesideText(choices);
            ofNumbers(expression.typed, choices);
            break;
        }
        case Function::Result::Key:
            break;
        case Function::Result::Sum:
            expression.typed = number(first.field.decimals);
            expression.typed.mayBeNull = true;
            break;
        }
        if (function->isAggregate && function->result != Function::Result::Integer)
            expression.typed.mayBeNull = true;
        else if (!function->isAggregate && function->result != Function::Result::FirstKnown)
            missingWithArguments(expression);
    }

    const Schema& schema_;
    std::vector<Scope::Named> named_;
    bool unknownStar_ = false;          ///< A star of the query being typed takes a table's fields.
    QHash<const Item*, int> positions_; ///< The result column that each item of a select list gives.
};

} // namespace

void type(tree::Statement& statement, const Schema& schema) {
    Typing(schema).statement(statement);
}

} // namespace nv::sql
