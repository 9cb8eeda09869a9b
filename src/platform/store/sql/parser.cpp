// A recursive-descent reader of the statements that both stores take.

#include "platform/store/sql/functions.h"
#include "platform/store/sql/syntax.h"

namespace nv::sql {
namespace {

using namespace tree;

// One token of the statement. Quoted texts and quoted names are kinds of their own, so a keyword
// in quotes is never taken for one: isWord() looks at Word alone.
struct Lexeme {
    enum class Kind { Word, Name, Text, Number, Parameter, Sign, End } kind;
    QString text; ///< A word in upper case; a name or text without its quotes; a sign as written.
    // Offset of its first character in the SQL text, from which items() cuts the source of a
    // result column and unexpected() the piece that its message shows.
    qsizetype at;
};

// Splits the whole statement before any of it is parsed, so an unusable sign near the end is
// reported even where the grammar would have failed earlier. Each turn of the loop tries blanks
// and comments, quotes, numbers, words, parameters, two-character signs and single signs, in that
// order. The list always ends in an End lexeme, which peek() and next() rely on.
std::vector<Lexeme> lexemesOf(const QString& sql) {
    std::vector<Lexeme> lexemes;
    qsizetype at = 0;
    const qsizetype size = sql.size();
    const auto refuse = [&](const QString& what) { throw SyntaxError(QString("SQL 指令無法解讀: %1").arg(what)); };
    while (at < size) {
        const QChar c = sql[at];
        if (c.isSpace()) {
            ++at;
            continue;
        }
        // Has to come before the signs, or two minus signs would be read: 5--3 is the number 5 and
        // a comment that runs to the end of the line.
        if (c == '-' && at + 1 < size && sql[at + 1] == '-') {
            while (at < size && sql[at] != '\n')
                ++at;
            continue;
        }
        if (c == '/' && at + 1 < size && sql[at + 1] == '*') {
            // The search begins after the opening pair, so that the star of that pair cannot serve
            // in the closing one too.
            const qsizetype close = sql.indexOf("*/", at + 2);
            if (close < 0)
                refuse("註解沒有結束");
            at = close + 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            QString text;
            qsizetype next = at + 1;
            for (;;) {
                if (next >= size)
                    refuse(c == '\'' ? QString("文字沒有結束") : QString("名稱沒有結束"));
                if (sql[next] == c) {
                    // A doubled quote stands for one, so 'it''s' gives it's, and next jumps over
                    // both. A single one ends the text with next still pointing at it, hence the
                    // next + 1 below.
                    if (next + 1 < size && sql[next + 1] == c) {
                        text += c;
                        next += 2;
                        continue;
                    }
                    break;
                }
                text += sql[next++];
            }
            lexemes.push_back({c == '\'' ? Lexeme::Kind::Text : Lexeme::Kind::Name, text, at});
            at = next + 1;
            continue;
        }
        // A number may begin with a point if a digit follows, as .5 does; otherwise the point is
        // the sign between a table and its field.
        if (c.isDigit() || (c == '.' && at + 1 < size && sql[at + 1].isDigit())) {
            qsizetype next = at;
            while (next < size && (sql[next].isDigit() || sql[next] == '.'))
                ++next;
            // Asked before the check for letters, which would report 1e5 as a name that begins
            // with a digit.
            if (next < size && (sql[next] == 'e' || sql[next] == 'E'))
                refuse("以指數寫的數值 " + sql.mid(at, next - at + 1));
            if (next < size && (sql[next].isLetter() || sql[next] == '_'))
                refuse("名稱不可以數字開頭: " + sql.mid(at, next - at + 1));
            lexemes.push_back({Lexeme::Kind::Number, sql.mid(at, next - at), at});
            at = next;
            continue;
        }
        if (c.isLetter() || c == '_') {
            qsizetype next = at + 1;
            while (next < size && (sql[next].isLetterOrNumber() || sql[next] == '_'))
                ++next;
            // The word keeps the case it was written in: isWord() compares without case and
            // identifier() lowers it, while items() passes an alias on as it stands.
            lexemes.push_back({Lexeme::Kind::Word, sql.mid(at, next - at), at});
            at = next;
            continue;
        }
        if (c == '?') {
            lexemes.push_back({Lexeme::Kind::Parameter, "?", at});
            ++at;
            continue;
        }
        static const QStringList pairs{"<=", ">=", "<>", "!=", "==", "||", "::"};
        // Two characters are tried first, or <= would become < and =. The sign :: has no place in
        // the grammar and is read only so that unary() can refuse it with advice on CAST.
        const QString two = sql.mid(at, 2);
        if (pairs.contains(two)) {
            lexemes.push_back({Lexeme::Kind::Sign, two, at});
            at += 2;
            continue;
        }
        if (QStringView(u"=<>+-*/%(),.;").contains(c)) {
            lexemes.push_back({Lexeme::Kind::Sign, QString(c), at});
            ++at;
            continue;
        }
        refuse(QString("不可使用的符號「%1」").arg(c));
    }
    // End stands at the size of the text, so a result column that runs to the end of the statement
    // is still cut out whole.
    lexemes.push_back({Lexeme::Kind::End, {}, size});
    return lexemes;
}

/// Words that end an expression or a name where an alias could stand.
bool isReserved(const QString& upper) {
    // Without LEFT here, FROM a LEFT JOIN b would give the table a the alias left and then meet a
    // plain JOIN. A word added to the list can no longer be an unquoted table name or table alias.
    static const QSet<QString> words{
        "SELECT", "FROM",    "WHERE",     "GROUP", "HAVING",  "ORDER",  "LIMIT",  "OFFSET",  "UNION", "INTERSECT",
        "EXCEPT", "JOIN",    "LEFT",      "INNER", "CROSS",   "OUTER",  "ON",     "USING",   "AND",   "OR",
        "NOT",    "AS",      "BY",        "ASC",   "DESC",    "SET",    "VALUES", "INTO",    "WHEN",  "THEN",
        "ELSE",   "END",     "CASE",      "IS",    "IN",      "LIKE",   "GLOB",   "BETWEEN", "NULL",  "DISTINCT",
        "ALL",    "EXISTS",  "RETURNING", "WITH",  "INSERT",  "UPDATE", "DELETE", "CAST",    "NULLS", "RIGHT",
        "FULL",   "NATURAL", "WINDOW",    "OVER",  "COLLATE", "ESCAPE", "FOR",    "FETCH",   "TRUE",  "FALSE"};
    return words.contains(upper);
}

// Reads the lexemes from left to right and never goes back. Each reading method starts at
// position_ and leaves it at the first lexeme that is not its own. The take methods move on only
// on a match and say whether they did; the expect methods throw SyntaxError instead. Choices are
// made by looking at most two lexemes ahead.
class Parser {
public:
    explicit Parser(const QString& sql) : sql_(sql), lexemes_(lexemesOf(sql)) {}

    // One statement, with or without a closing semicolon: SELECT 1; passes, SELECT 1; SELECT 2 is
    // refused. Whatever the grammar left unread is refused here too, so no tail of a statement is
    // silently dropped.
    std::shared_ptr<Statement> statement() {
        const auto body = statementBody();
        if (takeSign(";") && peek().kind != Lexeme::Kind::End)
            throw SyntaxError("一次只能執行一個 SQL 指令: " + sql_);
        if (peek().kind != Lexeme::Kind::End)
            unexpected();
        return body;
    }

private:
    const Lexeme& peek(int ahead = 0) const {
        // Looking past the end gives the End lexeme again, so callers need not ask how many are
        // left.
        const std::size_t at = std::min(position_ + ahead, lexemes_.size() - 1);
        return lexemes_[at];
    }
    const Lexeme& next() { return lexemes_[std::min(position_++, lexemes_.size() - 1)]; }
    bool isWord(const char* word, int ahead = 0) const {
        const Lexeme& lexeme = peek(ahead);
        return lexeme.kind == Lexeme::Kind::Word && lexeme.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSign(const char* sign, int ahead = 0) const {
        return peek(ahead).kind == Lexeme::Kind::Sign && peek(ahead).text == QLatin1String(sign);
    }
    bool takeWord(const char* word) {
        if (!isWord(word))
            return false;
        next();
        return true;
    }
    bool takeSign(const char* sign) {
        if (!isSign(sign))
            return false;
        next();
        return true;
    }
    [[noreturn]] void unexpected() const {
        const Lexeme& lexeme = peek();
        if (lexeme.kind == Lexeme::Kind::End)
            throw SyntaxError("SQL 指令不完整: " + sql_);
        // Shows at most 20 characters from the lexeme that did not fit, cut at the first space.
        throw SyntaxError(QString("SQL 指令中不可有「%1」: %2").arg(sql_.mid(lexeme.at, 20).section(' ', 0, 0), sql_));
    }
    void expectWord(const char* word) {
        if (!takeWord(word))
            unexpected();
    }
    void expectSign(const char* sign) {
        if (!takeSign(sign))
            unexpected();
    }
    /// A name of a table, field or alias, in lower case.
    QString identifier() {
        // Quoted or not, a name is lowered, so "Bill" and BILL are one. What quotes add is that a
        // reserved word may be a name.
        const Lexeme& lexeme = peek();
        if (lexeme.kind == Lexeme::Kind::Name ||
            (lexeme.kind == Lexeme::Kind::Word && !isReserved(lexeme.text.toUpper())))
            return next().text.toLower();
        unexpected();
    }
    bool isIdentifier(int ahead = 0) const {
        const Lexeme& lexeme = peek(ahead);
        return lexeme.kind == Lexeme::Kind::Name ||
               (lexeme.kind == Lexeme::Kind::Word && !isReserved(lexeme.text.toUpper()));
    }

    /// A table's name, and the database's that it is named with: `main.sqlite_schema`, `a.bill`.
    void tableName(QString& table, QString& schema) {
        // Only a point after the first name shows that it was the database's, so it is read as the
        // table and moved if one follows.
        table = identifier();
        if (takeSign(".")) {
            schema = table;
            table = identifier();
        }
    }

    std::shared_ptr<Statement> statementBody() {
        auto read = std::make_shared<Statement>();
        if (takeWord("EXPLAIN")) {
            read->explained = "EXPLAIN";
            // Both words are checked before either is taken. The statement after the prefix is
            // then read as it would be without it.
            if (isWord("QUERY") && isWord("PLAN", 1)) {
                next();
                next();
                read->explained += " QUERY PLAN";
            }
        }
        if (isWord("SELECT") || isWord("WITH")) {
            read->type = Statement::Type::Select;
            read->query = query();
        } else if (takeWord("INSERT")) {
            read->type = Statement::Type::Insert;
            expectWord("INTO");
            tableName(read->table, read->schema);
            // A bracket here opens the list of columns, so a SELECT that supplies the rows must
            // stand without brackets. Without a list, columns stays empty.
            if (takeSign("(")) {
                do
                    read->columns << identifier();
                while (takeSign(","));
                expectSign(")");
            }
            if (takeWord("VALUES")) {
                do {
                    expectSign("(");
                    std::vector<Expression> row;
                    do
                        row.push_back(expression());
                    while (takeSign(","));
                    expectSign(")");
                    read->values.push_back(std::move(row));
                } while (takeSign(","));
            } else {
                read->query = query();
            }
        } else if (takeWord("UPDATE")) {
            read->type = Statement::Type::Update;
            tableName(read->table, read->schema);
            read->alias = alias();
            expectWord("SET");
            do {
                // The two lists grow together: the value for columns[i] is assignments[i].
                read->columns << identifier();
                expectSign("=");
                read->assignments.push_back(expression());
            } while (takeSign(","));
            if (takeWord("WHERE"))
                read->where = expression();
        } else if (takeWord("DELETE")) {
            read->type = Statement::Type::Delete;
            expectWord("FROM");
            tableName(read->table, read->schema);
            read->alias = alias();
            if (takeWord("WHERE"))
                read->where = expression();
        } else {
            if (peek().kind == Lexeme::Kind::Word)
                throw SyntaxError(QString("SQL 指令只可以是 SELECT、INSERT、UPDATE 或 DELETE,不可以是 %1: %2")
                                      .arg(peek().text.toUpper(), sql_));
            unexpected();
        }
        // RETURNING is reserved, so after INSERT ... SELECT ... FROM b it is not taken as the
        // alias of b. After a plain SELECT it stays unread, and statement() refuses it.
        if (read->type != Statement::Type::Select && takeWord("RETURNING"))
            read->returning = items();
        return read;
    }

    QString alias() {
        // After AS a name must follow. Without AS, a reserved word or a sign means that there is
        // no alias, which gives a null text.
        if (takeWord("AS"))
            return identifier();
        return isIdentifier() ? identifier() : QString();
    }

    // Serves whole statements, named queries and subqueries alike; inside brackets it stops at the
    // closing one, which the caller takes. ORDER BY, LIMIT and OFFSET are read once, after all the
    // cores, so they belong to the whole compound and not to its last SELECT.
    std::shared_ptr<Query> query() {
        auto read = std::make_shared<Query>();
        if (takeWord("WITH")) {
            read->recursive = takeWord("RECURSIVE");
            do {
                Query::Named named{identifier()};
                if (takeSign("(")) {
                    do
                        named.columns << identifier();
                    while (takeSign(","));
                    expectSign(")");
                }
                expectWord("AS");
                expectSign("(");
                named.query = query();
                expectSign(")");
                read->with.push_back(std::move(named));
            } while (takeSign(","));
        }
        read->cores.push_back(core());
        // There is one compound fewer than cores: in A UNION B EXCEPT C, compounds[0] stands
        // between cores 0 and 1 and compounds[1] between cores 1 and 2. They are kept in written
        // order, without nesting.
        for (;;) {
            QString compound;
            if (takeWord("UNION"))
                compound = takeWord("ALL") ? "UNION ALL" : "UNION";
            else if (takeWord("INTERSECT"))
                compound = "INTERSECT";
            else if (takeWord("EXCEPT"))
                compound = "EXCEPT";
            else
                break;
            read->compounds << compound;
            read->cores.push_back(core());
        }
        if (takeWord("ORDER")) {
            expectWord("BY");
            do {
                OrderTerm term{expression()};
                if (takeWord("DESC"))
                    term.descending = true;
                else
                    takeWord("ASC");
                if (takeWord("NULLS")) {
                    if (takeWord("LAST"))
                        term.nulls = OrderTerm::Nulls::Last;
                    else if (takeWord("FIRST"))
                        term.nulls = OrderTerm::Nulls::First;
                    else
                        unexpected();
                }
                read->orderBy.push_back(std::move(term));
            } while (takeSign(","));
        }
        if (takeWord("LIMIT")) {
            read->limit = expression();
            // In SQLite, LIMIT 5, 10 skips 5 rows and gives 10, the reverse of the order in LIMIT
            // 10 OFFSET 5. Only the form with OFFSET is read.
            if (takeSign(","))
                throw SyntaxError("LIMIT 請寫成 LIMIT 筆數 OFFSET 略過筆數: " + sql_);
        }
        if (takeWord("OFFSET"))
            read->offset = expression();
        return read;
    }

    Core core() {
        Core read;
        // Each part of a compound must begin with the word itself, so a SELECT in brackets after
        // UNION is refused.
        expectWord("SELECT");
        if (takeWord("DISTINCT"))
            read.distinct = true;
        else
            takeWord("ALL");
        read.items = items();
        if (takeWord("FROM"))
            read.from = sources();
        if (takeWord("WHERE"))
            read.where = expression();
        if (takeWord("GROUP")) {
            expectWord("BY");
            do
                read.groupBy.push_back(expression());
            while (takeSign(","));
        }
        if (takeWord("HAVING"))
            read.having = expression();
        return read;
    }

    std::vector<Item> items() {
        std::vector<Item> read;
        do {
            if (takeSign("*")) {
                read.push_back({Expression{Expression::Type::Star}, {}});
                // In a do loop this goes to the condition, so the comma after the star is still
                // taken.
                continue;
            }
            // Has to be settled before expression() is tried, since column() refuses a star after
            // the point.
            if (isIdentifier() && isSign(".", 1) && isSign("*", 2)) {
                Expression star{Expression::Type::Star};
                star.table = identifier();
                next();
                next();
                read.push_back({std::move(star), {}});
                continue;
            }
            const qsizetype start = peek().at;
            Item item{expression()};
            // The text as written, up to the next lexeme: for sum( amount ) AS total it is sum(
            // amount ), inner blanks included.
            item.source = sql_.mid(start, peek().at - start).trimmed();
            if (takeWord("AS")) {
                // After AS even a reserved word will do. The alias keeps its case, unlike the
                // names that identifier() reads. The comma after unexpected(), which does not
                // return, only gives that branch a value.
                item.alias = peek().kind == Lexeme::Kind::Word || peek().kind == Lexeme::Kind::Name
                                 ? next().text
                                 : (unexpected(), "");
            } else if (isIdentifier()) {
                item.alias = next().text;
            }
            read.push_back(std::move(item));
        } while (takeSign(","));
        return read;
    }

    std::vector<Source> sources() {
        std::vector<Source> read;
        read.push_back(source(Source::Join::First));
        for (;;) {
            Source::Join join;
            if (takeSign(","))
                join = Source::Join::Comma;
            else if (takeWord("LEFT")) {
                takeWord("OUTER");
                expectWord("JOIN");
                join = Source::Join::Left;
            } else if (takeWord("INNER")) {
                expectWord("JOIN");
                join = Source::Join::Inner;
            } else if (takeWord("CROSS")) {
                expectWord("JOIN");
                join = Source::Join::Cross;
            } else if (takeWord("JOIN")) {
                join = Source::Join::Inner;
            } else if (isWord("RIGHT") || isWord("FULL") || isWord("NATURAL")) {
                throw SyntaxError(QString("SQL 指令中不可使用 %1 JOIN,只可以用 JOIN 或 LEFT JOIN: %2")
                                      .arg(peek().text.toUpper(), sql_));
            } else {
                break;
            }
            Source joined = source(join);
            // JOIN and LEFT JOIN must have ON or USING. A comma or CROSS JOIN takes neither, so an
            // ON after one of those stays unread and is refused.
            if (join == Source::Join::Inner || join == Source::Join::Left) {
                if (takeWord("ON")) {
                    joined.on = expression();
                } else if (takeWord("USING")) {
                    expectSign("(");
                    do
                        joined.using_ << identifier();
                    while (takeSign(","));
                    expectSign(")");
                } else {
                    unexpected();
                }
            }
            read.push_back(std::move(joined));
        }
        return read;
    }

    Source source(Source::Join join) {
        Source read{join};
        // A bracket holds a query and nothing else: FROM (a JOIN b) fails in core(), which wants
        // SELECT.
        if (takeSign("(")) {
            read.query = query();
            expectSign(")");
        } else {
            tableName(read.table, read.schema);
        }
        read.alias = alias();
        return read;
    }

    // Expressions, from the loosest binding to the tightest. Each binary expression is written back in
    // parentheses, so both stores read it as it was read here.
    Expression expression() { return disjunction(); }

    // The loops below pass the tree read so far as left, so operators of one rank group from the
    // left: 10 - 3 - 2 becomes (10 - 3) - 2, which is 5.
    Expression binary(const QString& sign, Expression left, Expression right) {
        Expression made{Expression::Type::Binary, sign};
        made.arguments.push_back(std::move(left));
        made.arguments.push_back(std::move(right));
        return made;
    }

    Expression disjunction() {
        Expression left = conjunction();
        while (takeWord("OR"))
            left = binary("OR", std::move(left), conjunction());
        return left;
    }

    Expression conjunction() {
        Expression left = negation();
        while (takeWord("AND"))
            left = binary("AND", std::move(left), negation());
        return left;
    }

    // NOT takes a whole comparison, so NOT a = b is NOT (a = b). It calls itself for NOT NOT a.
    Expression negation() {
        if (takeWord("NOT")) {
            Expression made{Expression::Type::Unary, "NOT"};
            made.arguments.push_back(negation());
            return made;
        }
        return comparison();
    }

    // All comparisons have one rank and group from the left: a = b IS NULL asks whether a = b is
    // null. Their right sides are read by concatenation(), so an AND or OR ends them.
    Expression comparison() {
        Expression left = concatenation();
        for (;;) {
            static const QStringList signs{"=", "==", "<>", "!=", "<", "<=", ">", ">="};
            if (peek().kind == Lexeme::Kind::Sign && signs.contains(peek().text)) {
                QString sign = next().text;
                // One spelling for each meaning goes into the tree: == is kept as = and != as <>.
                sign = sign == "==" ? "=" : sign == "!=" ? "<>" : sign;
                left = binary(sign, std::move(left), concatenation());
                continue;
            }
            if (takeWord("IS")) {
                // NOT is taken here, before the right side is read, so it belongs to IS and is
                // kept in negated.
                const bool negated = takeWord("NOT");
                if (takeWord("NULL")) {
                    Expression made{Expression::Type::IsNull};
                    made.negated = negated;
                    made.arguments.push_back(std::move(left));
                    left = std::move(made);
                    continue;
                }
                if (isWord("DISTINCT"))
                    throw SyntaxError("SQL 指令中不可使用 IS DISTINCT FROM: " + sql_);
                Expression made{Expression::Type::Is};
                made.negated = negated;
                made.arguments.push_back(std::move(left));
                made.arguments.push_back(concatenation());
                left = std::move(made);
                continue;
            }
            // NOT after an operand is taken only if one of these four words follows. Otherwise it
            // stays unread and the comparison ends before it.
            const bool negated =
                isWord("NOT") && (isWord("IN", 1) || isWord("LIKE", 1) || isWord("GLOB", 1) || isWord("BETWEEN", 1));
            if (negated)
                next();
            if (takeWord("IN")) {
                Expression made{Expression::Type::In};
                made.negated = negated;
                made.arguments.push_back(std::move(left));
                expectSign("(");
                // arguments[0] is the value looked for in both forms; what it is compared with is
                // either query or the arguments after it. IN () is accepted and leaves that one
                // argument alone.
                if (isWord("SELECT")) {
                    made.query = query();
                } else if (!isSign(")")) {
                    do
                        made.arguments.push_back(expression());
                    while (takeSign(","));
                }
                expectSign(")");
                left = std::move(made);
                continue;
            }
            if (takeWord("BETWEEN")) {
                Expression made{Expression::Type::Between};
                made.negated = negated;
                made.arguments.push_back(std::move(left));
                // The limits are read by concatenation(), because expression() would swallow the
                // AND between them. So a BETWEEN 1 AND 2 AND b is (a BETWEEN 1 AND 2) AND b, and
                // the arguments are value, lower and upper limit.
                made.arguments.push_back(concatenation());
                expectWord("AND");
                made.arguments.push_back(concatenation());
                left = std::move(made);
                continue;
            }
            if (isWord("LIKE") || isWord("GLOB")) {
                const bool like = isWord("LIKE");
                next();
                Expression made{like ? Expression::Type::Like : Expression::Type::Glob};
                made.negated = negated;
                made.arguments.push_back(std::move(left));
                made.arguments.push_back(concatenation());
                // A third argument is there only if ESCAPE was written. After GLOB the word stays
                // unread.
                if (like && takeWord("ESCAPE"))
                    made.arguments.push_back(concatenation());
                left = std::move(made);
                continue;
            }
            if (negated)
                unexpected();
            return left;
        }
    }

    // Ranks below + and -, so a || 1 + 2 joins a with 3. SQLite by itself binds || tighter than +,
    // so there the outcome rests on the parentheses that are written back.
    Expression concatenation() {
        Expression left = sum();
        while (takeSign("||"))
            left = binary("||", std::move(left), sum());
        return left;
    }

    Expression sum() {
        Expression left = product();
        while (isSign("+") || isSign("-")) {
            const QString sign = next().text;
            left = binary(sign, std::move(left), product());
        }
        return left;
    }

    Expression product() {
        Expression left = unary();
        while (isSign("*") || isSign("/") || isSign("%")) {
            const QString sign = next().text;
            left = binary(sign, std::move(left), unary());
        }
        return left;
    }

    // A sign binds tighter than the operators with two sides: -a * b is (-a) * b.
    Expression unary() {
        if (isSign("-") || isSign("+")) {
            const QString sign = next().text;
            Expression operand = unary();
            // A sign before a number becomes part of its text, through nesting and brackets too:
            // -(5) is the number -5, while - -5 and +5 are both 5. Other operands get a Unary
            // node.
            if (operand.type == Expression::Type::Number) {
                if (sign == "-")
                    operand.text = operand.text.startsWith('-') ? operand.text.mid(1) : '-' + operand.text;
                return operand;
            }
            Expression made{Expression::Type::Unary, sign};
            made.arguments.push_back(std::move(operand));
            return made;
        }
        Expression read = primary();
        if (isSign("::"))
            throw SyntaxError("SQL 指令中不可使用 ::,請寫 CAST(值 AS 型別): " + sql_);
        // Texts compare and sort in Big5 order on both stores: a collation named so says what is done anyway.
        if (takeWord("COLLATE") && !takeWord("BIG5"))
            throw SyntaxError("SQL 指令中不可指定 COLLATE BIG5 以外的順序: " + sql_);
        return read;
    }

    Expression primary() {
        // The reference stays good while next() moves on, as lexemes_ does not change after the
        // constructor.
        const Lexeme& lexeme = peek();
        switch (lexeme.kind) {
        case Lexeme::Kind::Number:
            return Expression{Expression::Type::Number, next().text};
        case Lexeme::Kind::Text:
            return Expression{Expression::Type::Text, next().text};
        case Lexeme::Kind::Parameter:
            next();
            return Expression{Expression::Type::Parameter};
        case Lexeme::Kind::Name:
            // A quoted name is a column even before a bracket, so a function can only be called by
            // its unquoted name.
            return column();
        case Lexeme::Kind::Sign:
            if (takeSign("(")) {
                if (isWord("SELECT")) {
                    Expression made{Expression::Type::Subquery};
                    made.query = query();
                    expectSign(")");
                    return made;
                }
                // Brackets leave no node of their own, as the shape of the tree holds the
                // grouping: (a + b) * c becomes a product whose left argument is the sum.
                Expression inner = expression();
                if (isSign(","))
                    throw SyntaxError("SQL 指令中不可使用多值的括號 (a, b): " + sql_);
                expectSign(")");
                return inner;
            }
            unexpected();
        case Lexeme::Kind::Word:
            break;
        case Lexeme::Kind::End:
            unexpected();
        }
        const QString word = lexeme.text.toUpper();
        if (word == "NULL") {
            next();
            return Expression{Expression::Type::Null};
        }
        if (word == "TRUE" || word == "FALSE") {
            next();
            return Expression{Expression::Type::Boolean, word};
        }
        if (word == "CASE")
            return caseExpression();
        if (word == "CAST") {
            next();
            expectSign("(");
            Expression made{Expression::Type::Cast};
            made.arguments.push_back(expression());
            expectWord("AS");
            // Anything but a word gives an empty type, which the list below refuses. The bracket
            // must close right after the type, so NUMERIC(10, 2) is refused as well.
            const QString type = peek().kind == Lexeme::Kind::Word ? next().text.toUpper() : QString();
            static const QStringList types{"TEXT", "INTEGER", "NUMERIC"};
            if (!types.contains(type))
                throw SyntaxError("CAST 只可以轉成 TEXT、INTEGER 或 NUMERIC: " + sql_);
            made.text = type;
            expectSign(")");
            return made;
        }
        if (word == "EXISTS") {
            next();
            expectSign("(");
            Expression made{Expression::Type::Exists};
            made.query = query();
            expectSign(")");
            return made;
        }
        // Comes after CASE, CAST and EXISTS, which may have a bracket behind them too, and before
        // the check for reserved words, since glob is both reserved and a function: glob('a*',
        // rem) is a call, rem GLOB 'a*' a comparison.
        if (isSign("(", 1))
            return call();
        if (isReserved(word))
            unexpected();
        return column();
    }

    Expression column() {
        Expression made{Expression::Type::Column, next().text.toLower()};
        // The first name was read as the field; a point shows that it was the table. After the
        // point a reserved word will do, as in a.order.
        if (isSign(".")) {
            next();
            made.table = made.text;
            const Lexeme& field = peek();
            if (field.kind != Lexeme::Kind::Word && field.kind != Lexeme::Kind::Name)
                unexpected();
            made.text = next().text.toLower();
        }
        return made;
    }

    Expression call() {
        const QString name = next().text.toLower();
        const Function* function = functionNamed(name);
        if (!function)
            throw SyntaxError(QString("SQL 指令中不可使用函數 %1: %2").arg(name, sql_));
        expectSign("(");
        Expression made{Expression::Type::Call, name};
        // Only an aggregate reads DISTINCT. In abs(DISTINCT a) the word reaches expression(),
        // which refuses it as reserved.
        if (function->isAggregate && takeWord("DISTINCT"))
            made.distinct = true;
        // The star goes in as one argument, so count(*) meets the minimum of one that is checked
        // below.
        if (name == "count" && takeSign("*")) {
            made.arguments.push_back(Expression{Expression::Type::Star});
        } else if (!isSign(")")) {
            do
                made.arguments.push_back(expression());
            while (takeSign(","));
        }
        expectSign(")");
        const int count = static_cast<int>(made.arguments.size());
        // A most of -1 sets no upper limit: coalesce takes two or more, while min(a, b) is refused
        // because min is declared with exactly one.
        if (count < function->fewestArguments || (function->mostArguments >= 0 && count > function->mostArguments))
            throw SyntaxError(QString("函數 %1 的參數個數不對: %2").arg(name, sql_));
        // FILTER is not reserved, so without this check items() would take it as the alias of the
        // column.
        if (isWord("OVER") || isWord("FILTER"))
            throw SyntaxError(QString("SQL 指令中不可使用 %1: %2").arg(peek().text.toUpper(), sql_));
        return made;
    }

    // The arguments are the operand if there is one, then WHEN and THEN in pairs, then the ELSE
    // value: CASE a WHEN 1 THEN 'x' ELSE 'y' END gives a, 1, 'x', 'y'. The two flags are needed
    // because three arguments may be an operand and a pair, or a pair and an ELSE value.
    Expression caseExpression() {
        next();
        Expression made{Expression::Type::Case};
        if (!isWord("WHEN")) {
            made.hasOperand = true;
            made.arguments.push_back(expression());
        }
        if (!isWord("WHEN"))
            unexpected();
        while (takeWord("WHEN")) {
            made.arguments.push_back(expression());
            expectWord("THEN");
            made.arguments.push_back(expression());
        }
        if (takeWord("ELSE")) {
            made.hasElse = true;
            made.arguments.push_back(expression());
        }
        expectWord("END");
        return made;
    }

    // The caller's text and not a copy, so it must outlive the parser. In parse() the parser lasts
    // for a single expression.
    const QString& sql_;
    std::vector<Lexeme> lexemes_;
    std::size_t position_ = 0;
};

} // namespace

// Throws SyntaxError for what the grammar does not hold, and otherwise gives a statement, never a
// null pointer. Functions are checked by name and number of arguments; whether tables and fields
// exist is not asked here.
std::shared_ptr<tree::Statement> parse(const QString& sql) {
    return Parser(sql).statement();
}

} // namespace nv::sql
