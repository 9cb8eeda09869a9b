#pragma once

// Lets GoogleTest show our values in its failure messages.

#include "platform/values/value.h"

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace nv {

inline void PrintTo(const Decimal& number, std::ostream* out) {
    *out << number.toString().toStdString();
}

inline void PrintTo(const Date& date, std::ostream* out) {
    *out << '{' << date.toIso().toStdString() << '}';
}

inline void PrintTo(const Value& value, std::ostream* out) {
    *out << '<' << value.text().toStdString() << '>';
}

} // namespace nv
