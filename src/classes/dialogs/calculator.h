#pragma once

#include "platform/values/decimal.h"

namespace nv {

/// The arithmetic of a desk calculator: exact decimals, worked from left to right.
class Calculator {
public:
    static constexpr char clearAll = 'C';
    static constexpr char clearEntry = 'E';
    static constexpr char backspace = '<';
    static constexpr char changeSign = 'N';

    /// A digit, one of ".+-*/%=", or one of the keys above. A sum that cannot be done throws and changes nothing.
    void press(char key);

    Decimal number() const;
    /// The number being typed, or else the last result.
    QString display() const;
    /// "1,200 ×" while the second number is awaited.
    QString pending() const;

private:
    void type(char key);
    void operate(char next);
    void show(Decimal number);

    Decimal left_;
    char operation_ = '=';
    Decimal shown_;
    QString typed_;           ///< Empty while a result is shown.
    bool hasOperand_ = false; ///< A number has been given since the last operation key.
};

} // namespace nv
