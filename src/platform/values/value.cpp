/*
 * Converts and compares values of four kinds by switching on kind(), which is the variant's index
 * cast to the enum. The variant's alternatives and the enumerators must therefore stay in the same
 * order. Conversions fall back to 0, empty text or the empty date where a kind has no meaning, and
 * only a number too large for an integer throws.
 */
#include "platform/values/value.h"

#include "platform/values/big5.h"
#include "platform/values/error.h"

#include <algorithm>
#include <utility>

namespace nv {

// flag() is the opposite of this, so the texts "0" and "false" count as true.
bool Value::isEmpty() const {
    switch (kind()) {
    case Kind::Text:
        return QStringView(std::get<QString>(held_)).trimmed().isEmpty();
    case Kind::Number:
        return std::get<Decimal>(held_).isZero();
    case Kind::Date:
        return std::get<Date>(held_).isEmpty();
    case Kind::Logical:
        return !std::get<bool>(held_);
    }
    return true;
}

QString Value::text() const {
    switch (kind()) {
    case Kind::Text:
        return std::get<QString>(held_);
    case Kind::Number:
        return std::get<Decimal>(held_).toString();
    case Kind::Date:
        return std::get<Date>(held_).toIso();
    case Kind::Logical:
        return std::get<bool>(held_) ? "true" : "false";
    }
    return {};
}

Decimal Value::number() const {
    switch (kind()) {
    case Kind::Text:
        return Decimal::leading(std::get<QString>(held_));
    case Kind::Number:
        return std::get<Decimal>(held_);
    case Kind::Date:
        return {};
    case Kind::Logical:
        return std::get<bool>(held_) ? 1 : 0;
    }
    return {};
}

int Value::integer() const {
    // The fraction is cut first, so 12.9 gives 12. Both range checks, for 64 bits and then for
    // int, throw ValueError.
    const qint64 whole = number().toInteger();
    if (!std::in_range<int>(whole))
        throw ValueError(QString("數值 %1 太大").arg(whole));
    return static_cast<int>(whole);
}

Date Value::date() const {
    if (const auto* text = std::get_if<QString>(&held_))
        return Date::fromIso(*text);
    // A number is not taken for a date: 20050222 gives the empty date, though the same digits as
    // text are read.
    return kind() == Kind::Date ? std::get<Date>(held_) : Date();
}

std::weak_ordering operator<=>(const Value& left, const Value& right) {
    // The text "5" and the number 5 are thus unequal, and any text sorts before any number.
    if (left.kind() != right.kind())
        return left.kind() <=> right.kind();
    switch (left.kind()) {
    case Value::Kind::Text:
        // Texts that differ only in trailing blanks are equivalent without being identical, hence
        // the weak ordering.
        return big5::compare(std::get<QString>(left.held_), std::get<QString>(right.held_)) <=> 0;
    case Value::Kind::Number:
        return std::get<Decimal>(left.held_) <=> std::get<Decimal>(right.held_);
    case Value::Kind::Date:
        return std::get<Date>(left.held_) <=> std::get<Date>(right.held_);
    case Value::Kind::Logical:
        return std::get<bool>(left.held_) <=> std::get<bool>(right.held_);
    }
    return std::weak_ordering::equivalent;
}

bool holdsControlCharacter(QStringView text) {
    // Tab, line feed and carriage return pass as white space. Empty text gives false.
    return std::ranges::any_of(text, [](QChar character) { return character < ' ' && !character.isSpace(); });
}

} // namespace nv
