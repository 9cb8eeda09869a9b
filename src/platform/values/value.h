#pragma once

#include "platform/values/date.h"
#include "platform/values/decimal.h"

#include <QString>

#include <variant>
#include <vector>

namespace nv {

/// What a field or variable holds: text, a number, a date or a truth value. There is no null.
class Value {
public:
    enum class Kind { Text, Number, Date, Logical };

    Value() = default;
    Value(QString text) : held_(std::move(text)) {}
    Value(const char* text) : held_(QString::fromUtf8(text)) {}
    Value(Decimal number) : held_(number) {}
    Value(Date date) : held_(date) {}
    Value(bool flag) : held_(flag) {}
    template <std::integral Integer>
    Value(Integer whole) : held_(Decimal(whole)) {}
    Value(double) = delete;

    Kind kind() const { return static_cast<Kind>(held_.index()); }
    /// Blank text, 0, the empty date or false.
    bool isEmpty() const;

    /// Text as it is; other kinds in their plain form: "12.5", "2005-02-22", "true".
    QString text() const;
    /// The text that it holds, without a copy; null for the other kinds, whose text() is made anew.
    const QString* heldText() const { return std::get_if<QString>(&held_); }
    /// Text gives the number with which it begins, true gives 1.
    Decimal number() const;
    int integer() const;
    /// Text is read as "2005-02-22"; other kinds give the empty date.
    Date date() const;
    bool flag() const { return !isEmpty(); }

    /// Texts compare by their Big5 bytes without trailing blanks; values of different kinds, by kind.
    friend std::weak_ordering operator<=>(const Value& left, const Value& right);
    friend bool operator==(const Value& left, const Value& right) { return (left <=> right) == 0; }

private:
    std::variant<QString, Decimal, Date, bool> held_;
};

using Values = std::vector<Value>;

/// Whether the text holds a control character other than white space. None is text that a clerk could type, and
/// NUL is one that the stores cannot hold alike: the files keep it, the server ends the text there.
bool holdsControlCharacter(QStringView text);

} // namespace nv
