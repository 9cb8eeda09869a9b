/*
 * Works through keys with two numbers: left_ is the result so far, and the other is either being
 * typed in typed_ or held in shown_. An operation key first carries out the operation before it
 * and then waits as the next one, so 2 + 3 * 4 = gives 20. '=' counts as an operation whose result
 * is its right-hand number, which is how the first number of a sum gets into left_.
 */
#include "classes/dialogs/calculator.h"

#include "platform/values/error.h"

namespace nv {
namespace {

constexpr int longestEntry = 16;
constexpr int keptDecimals = 10;

QString grouped(Decimal number) {
    return number.toGroupedString(static_cast<int>(number.toString().section('.', 1).size()));
}

Decimal calculate(Decimal left, char operation, Decimal right) {
    switch (operation) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return (left * right).rounded(keptDecimals);
    case '/':
        if (right.isZero())
            throw Refusal("W除數不可為零");
        return left.dividedBy(right, keptDecimals);
    default:
        return right;
    }
}

} // namespace

void Calculator::press(char key) {
    switch (key) {
    case clearAll:
        *this = {};
        return;
    case clearEntry:
        return show(0);
    case backspace:
        // A minus sign does not count as a digit: "-52" becomes "-5", but "-5" becomes 0.
        if (typed_.size() > (typed_.startsWith('-') ? 2 : 1))
            typed_.chop(1);
        else if (!typed_.isEmpty())
            show(0);
        return;
    case changeSign:
        if (typed_.isEmpty())
            return show(-shown_);
        typed_ = typed_.startsWith('-') ? typed_.mid(1) : '-' + typed_;
        return;
    case '%': // 200 + 5 % adds five per cent of 200.
        // After * or / the number is only divided by 100: 200 * 5 % shows 0.05, and = then gives
        // 10.
        return show(calculate(operation_ == '+' || operation_ == '-' ? left_ * number() : number(), '/', 100));
    default:
        return key == '.' || (key >= '0' && key <= '9') ? type(key) : operate(key);
    }
}

void Calculator::type(char key) {
    if (typed_.size() >= longestEntry || (key == '.' && typed_.contains('.')))
        return;
    if (typed_.isEmpty())
        typed_ = "0";
    // A lone zero gives way to the digit, so "-0" and 7 make "-7", while a point keeps it, as in
    // "0.".
    if (key != '.' && (typed_ == "0" || typed_ == "-0"))
        typed_.chop(1);
    typed_ += key;
    hasOperand_ = true;
}

void Calculator::operate(char next) {
    // A second operation key takes the place of the first.
    if (hasOperand_)
        left_ = calculate(left_, operation_, number());
    show(left_);
    // Must follow show(), which sets the flag.
    hasOperand_ = false;
    operation_ = next;
}

void Calculator::show(Decimal number) {
    shown_ = number;
    typed_.clear();
    hasOperand_ = true;
}

Decimal Calculator::number() const {
    return typed_.isEmpty() ? shown_ : Decimal::leading(typed_);
}

QString Calculator::display() const {
    if (typed_.isEmpty())
        return grouped(shown_);
    // The sign and the decimals come from the typed text, since a number would lose the minus of
    // "-0.5" and the last zero of "1.50".
    const QString whole = grouped(number().abs().truncated());
    return (typed_.startsWith('-') ? "-" : "") + whole + (typed_.contains('.') ? '.' + typed_.section('.', 1) : "");
}

QString Calculator::pending() const {
    if (operation_ == '=')
        return {};
    return grouped(left_) + ' ' + QString(QChar(operation_)).replace('*', "×").replace('/', "÷");
}

} // namespace nv
