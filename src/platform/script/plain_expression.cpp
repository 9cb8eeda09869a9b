/*
 * Works out simple JavaScript expressions without the engine. Parser turns the text into a tree of
 * nodes by recursive descent, and valueBy walks the tree, asking the caller's function for each
 * variable it needs. Both steps give up rather than guess: parse returns null for syntax it does
 * not cover, and valueBy returns nothing where the result could differ from JavaScript's.
 */
#include "platform/script/plain_expression.h"

#include <QSet>

#include <cmath>

namespace nv {

// Not has one operand, And, Or and Compare have two, and Choice has three: condition, yes, no.
// valueOf relies on these counts without checking them.
struct Expression::Plain::Node {
    enum class Kind { Name, Literal, Not, And, Or, Compare, Choice } kind = Kind::Literal;
    QString name;    ///< Of a name, in lower case, or the sign of a comparison.
    Value literal;   ///< Of a literal.
    double number{}; ///< Of a number literal, as JavaScript holds it.
    std::vector<std::shared_ptr<const Node>> operands;
};

namespace {

using Node = Expression::Plain::Node;
using NodePointer = std::shared_ptr<const Node>;
using Variable = std::function<std::optional<Value>(const QString&)>;

/// Words that JavaScript reads otherwise than as a variable, or that name one of its own.
bool isReserved(const QString& word) {
    // Compared as written, before names are put in lower case: `Date` is refused, while `date` is
    // a variable.
    static const QSet<QString> words{"null",   "undefined", "NaN",    "Infinity",   "this",     "new",      "typeof",
                                     "void",   "delete",    "in",     "instanceof", "function", "var",      "let",
                                     "const",  "return",    "if",     "else",       "Math",     "Date",     "String",
                                     "Number", "Boolean",   "Object", "Array",      "JSON",     "arguments"};
    return words.contains(word);
}

// One method for each level of precedence, from choice, which binds loosest, to primary. A null
// pointer means failure and is handed up through all levels; the position is not turned back,
// since the whole parse is then given up. The text is kept by reference and must outlive the
// parser.
class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    NodePointer parse() {
        // Whatever is left over makes the parse fail: `a + b` is read as `a`, stops at the plus
        // sign and gives null.
        NodePointer node = choice();
        skipBlanks();
        return node && at_ == text_.size() ? node : nullptr;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }

    // Matches a mere beginning, so callers must try a longer sign before a shorter one that starts
    // it.
    bool take(QStringView sign) {
        skipBlanks();
        if (!QStringView(text_).mid(at_).startsWith(sign))
            return false;
        at_ += sign.size();
        return true;
    }

    static NodePointer made(Node::Kind kind, std::vector<NodePointer> operands, const QString& name = {}) {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->name = name;
        node->operands = std::move(operands);
        return node;
    }

    NodePointer choice() {
        NodePointer condition = either();
        if (!condition || !take(u"?"))
            return condition;
        // Both branches may be choices themselves, so `a ? b : c ? d : e` groups as `a ? b : (c ?
        // d : e)`.
        NodePointer yes = choice();
        if (!yes || !take(u":"))
            return nullptr;
        NodePointer no = choice();
        return no ? made(Node::Kind::Choice, {condition, yes, no}) : nullptr;
    }

    NodePointer either() { return joined(&Parser::both, {"||"}, Node::Kind::Or); }
    NodePointer both() { return joined(&Parser::equality, {"&&"}, Node::Kind::And); }
    // With "==" tried first, `a === b` would leave a "=" behind and fail.
    NodePointer equality() { return joined(&Parser::relation, {"===", "!==", "==", "!="}, Node::Kind::Compare); }
    NodePointer relation() { return joined(&Parser::unary, {"<=", ">=", "<", ">"}, Node::Kind::Compare); }

    /// Operands that `next` reads, joined left to right by any of `signs`; a comparison keeps its sign, `===` as
    /// `==`, which is the same between values of one kind.
    NodePointer joined(NodePointer (Parser::*next)(), std::initializer_list<const char*> signs, Node::Kind kind) {
        // `a == b == c` becomes `(a == b) == c`. A missing right operand sets `left` to null,
        // which ends the loop and reports the failure.
        NodePointer left = (this->*next)();
        while (left) {
            const auto sign = std::ranges::find_if(signs, [&](const char* each) { return take(QString(each)); });
            if (sign == signs.end())
                break;
            NodePointer right = (this->*next)();
            // Two characters are enough to tell the signs apart: "!==" becomes "!=", and "<" stays
            // as it is.
            left = right ? made(kind, {left, right}, QString(*sign).left(2)) : nullptr;
        }
        return left;
    }

    NodePointer unary() {
        skipBlanks();
        // "!=" is a comparison, taken above.
        if (at_ < text_.size() && text_[at_] == '!' && !QStringView(text_).mid(at_).startsWith(u"!=")) {
            ++at_;
            // Reads only another unary, so `!a == b` means `(!a) == b`, as in JavaScript.
            NodePointer operand = unary();
            return operand ? made(Node::Kind::Not, {operand}) : nullptr;
        }
        return primary();
    }

    NodePointer primary() {
        skipBlanks();
        if (at_ >= text_.size())
            return nullptr;
        const QChar first = text_[at_];
        if (first == '(') {
            ++at_;
            // The brackets need no node of their own, as the shape of the tree already holds the
            // grouping.
            NodePointer inner = choice();
            return inner && take(u")") ? inner : nullptr;
        }
        if (first == '"' || first == '\'') {
            // Stops at the first such quote, even an escaped one: in 'it\'s' the part before it
            // holds a backslash, so the text is refused below instead of being cut short.
            const qsizetype end = text_.indexOf(first, at_ + 1);
            if (end < 0)
                return nullptr;
            const QString quoted = text_.mid(at_ + 1, end - at_ - 1);
            // An escape or a line end is JavaScript's to read.
            if (quoted.contains('\\') || quoted.contains('\n') || quoted.contains('\r'))
                return nullptr;
            at_ = end + 1;
            auto node = std::make_shared<Node>();
            node->literal = quoted;
            return node;
        }
        if (first.isDigit()) {
            const qsizetype begun = at_;
            while (at_ < text_.size() && text_[at_].isDigit())
                ++at_;
            if (at_ < text_.size() && text_[at_] == '.') {
                ++at_;
                if (at_ >= text_.size() || !text_[at_].isDigit())
                    return nullptr;
                while (at_ < text_.size() && text_[at_].isDigit())
                    ++at_;
            }
            // Exponents, other bases and a leading zero, which JavaScript may read as octal, are its own.
            const QString digits = text_.mid(begun, at_ - begun);
            // 0, 10 and 0.5 pass; 007, 1e3, 0x10 and 12px do not.
            if ((at_ < text_.size() && (text_[at_].isLetterOrNumber() || text_[at_] == '_' || text_[at_] == '$')) ||
                (digits.size() > 1 && digits[0] == '0' && digits[1] != '.'))
                return nullptr;
            auto node = std::make_shared<Node>();
            node->number = digits.toDouble();
            node->literal = Decimal::fromDouble(node->number);
            return node;
        }
        if (first.isLetter() || first == '_' || first == '$') {
            const qsizetype begun = at_;
            // Only ASCII goes into a name. A first letter beyond it leaves the word empty and is
            // refused below; a later one ends the word and remains as a rest that fails the parse.
            while (at_ < text_.size() && text_[at_].unicode() < 0x80 &&
                   (text_[at_].isLetterOrNumber() || text_[at_] == '_' || text_[at_] == '$'))
                ++at_;
            const QString word = text_.mid(begun, at_ - begun);
            if (word.isEmpty() || isReserved(word))
                return nullptr;
            auto node = std::make_shared<Node>();
            // Only this spelling is the logical value; `True` would be a variable.
            if (word == "true" || word == "false") {
                node->literal = word == "true";
                return node;
            }
            // A call or a member, such as `f(x)` or `a.b`, is read as far as the name, and the
            // rest then fails the parse.
            node->kind = Node::Kind::Name;
            node->name = word.toLower();
            return node;
        }
        return nullptr;
    }

    const QString& text_;
    qsizetype at_ = 0;
};

/// What JavaScript makes of a value as a condition; a date is an object unless it is empty, which is null.
bool isTrue(const Value& value) {
    // Any text that is not empty counts as true, even "0".
    switch (value.kind()) {
    case Value::Kind::Text:
        return !value.text().isEmpty();
    case Value::Kind::Number:
        return !value.number().isZero();
    case Value::Kind::Logical:
        return value.flag();
    case Value::Kind::Date:
        break;
    }
    return !value.date().isEmpty();
}

/// A comparison of two values of one kind, texts, numbers or logical values, as JavaScript compares them. Nothing
/// for any other pair.
std::optional<bool> compared(const QString& sign, const Value& left, const Value& right, const Node& leftNode,
                             const Node& rightNode) {
    // JavaScript would convert one side of `"5" == 5`, but find `"5" === 5` false. The node no
    // longer knows which of the two was written, so neither is answered.
    if (left.kind() != right.kind() || left.kind() == Value::Kind::Date)
        return std::nullopt;
    int order = 0;
    switch (left.kind()) {
    case Value::Kind::Text:
        // Goes by UTF-16 code units and by case, which is also JavaScript's order for strings.
        order = left.text().compare(right.text());
        break;
    case Value::Kind::Number: {
        // As doubles, which is what JavaScript holds.
        const auto asDouble = [](const Value& value, const Node& node) {
            // A literal brings the double it was read as; any other value is converted from its
            // decimal.
            return node.kind == Node::Kind::Literal ? node.number : value.number().toDouble();
        };
        const double one = asDouble(left, leftNode);
        const double other = asDouble(right, rightNode);
        order = one < other ? -1 : one > other ? 1 : 0;
        break;
    }
    case Value::Kind::Logical:
        // The order below tells only equal from different, so it cannot answer "<" and the like.
        if (sign != "==" && sign != "!=")
            return std::nullopt;
        order = left.flag() == right.flag() ? 0 : 1;
        break;
    case Value::Kind::Date:
        return std::nullopt;
    }
    if (sign == "==")
        return order == 0;
    if (sign == "!=")
        return order != 0;
    if (sign == "<")
        return order < 0;
    if (sign == "<=")
        return order <= 0;
    if (sign == ">")
        return order > 0;
    return order >= 0;
}

// Nothing from an operand that is needed makes the whole result nothing. Operands that are not
// needed are never asked for, so an unknown variable among them does no harm.
std::optional<Value> valueOf(const Node& node, const Variable& variable) {
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Name:
        return variable(node.name);
    case Node::Kind::Not: {
        const auto operand = valueOf(*node.operands[0], variable);
        return operand ? std::optional<Value>(!isTrue(*operand)) : std::nullopt;
    }
    case Node::Kind::And:
    case Node::Kind::Or: {
        // The operand that decides, as it is: `line_no || ""`.
        const auto left = valueOf(*node.operands[0], variable);
        if (!left)
            return std::nullopt;
        // Or stops at a true left side and And at a false one. With qty at 0, `qty || 1` goes on
        // to the right and gives 1, while `qty && 1` gives the 0 itself, not false.
        return isTrue(*left) == (node.kind == Node::Kind::Or) ? left : valueOf(*node.operands[1], variable);
    }
    case Node::Kind::Compare: {
        const auto left = valueOf(*node.operands[0], variable);
        const auto right = left ? valueOf(*node.operands[1], variable) : std::nullopt;
        if (!right)
            return std::nullopt;
        const auto result = compared(node.name, *left, *right, *node.operands[0], *node.operands[1]);
        return result ? std::optional<Value>(*result) : std::nullopt;
    }
    case Node::Kind::Choice: {
        const auto condition = valueOf(*node.operands[0], variable);
        if (!condition)
            return std::nullopt;
        // Only the chosen branch is worked out.
        return valueOf(*node.operands[isTrue(*condition) ? 1 : 2], variable);
    }
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<const Expression::Plain> Expression::Plain::parse(const QString& text) {
    NodePointer root = Parser(text).parse();
    // A bare literal or name is no gain, and a name alone has its own way.
    if (!root || root->kind == Node::Kind::Name)
        return nullptr;
    auto plain = std::make_shared<Plain>();
    plain->root = std::move(root);
    return plain;
}

// The checks on numbers and dates concern the final result alone: 2.5 or a date may still take
// part inside, as in `rate > 2.5`, whose result is logical.
std::optional<Value> Expression::Plain::valueBy(const Variable& variable) const {
    std::optional<Value> value = valueOf(*root, variable);
    if (!value)
        return std::nullopt;
    // The engine hands back a number as a double: only a whole one comes back exactly as it went.
    if (value->kind() == Value::Kind::Number) {
        const double number = value->number().toDouble();
        // 3 passes and 2.5 does not. The limit of 9e15 lies just below 2^53, up to which a double
        // holds every whole number exactly.
        if (number != std::trunc(number) || std::abs(number) > 9e15)
            return std::nullopt;
        // Made anew from the double, so that the result is what a trip through the engine's number
        // would give.
        return Value(Decimal::fromDouble(number));
    }
    if (value->kind() == Value::Kind::Date)
        return std::nullopt;
    return value;
}

} // namespace nv
