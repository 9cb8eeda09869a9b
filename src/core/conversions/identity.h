#pragma once

#include <QString>

namespace nv {

enum class IdKind {
    Company, ///< The unified business number.
    Person,  ///< The national identity card number.
};

/// Whether the check digit of a Taiwan number is right. Characters that are no digits count as 0.
bool chkid(IdKind kind, const QString& number);

} // namespace nv
