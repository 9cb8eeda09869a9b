#pragma once

#include <QString>

#include <compare>

namespace nv {

/// A function of the system: its pad and bar in the menu.
struct Address {
    int pad = 0;
    int bar = 0;
    friend auto operator<=>(const Address&, const Address&) = default;
};

/// A position in the rights string. Entry forms and print forms give positions 2 to 6 different meanings.
enum class Right {
    Open = 1,
    New = 2,
    Search = 3,
    Edit = 4,
    Delete = 5,
    Print = 6,
    Adjust = 7,
    ToPrinter = New,
    Preview = Search,
    Convert = Edit,
    PrinterSetup = Delete,
    Export = Print,
};

/// What a user may do in one function: ten characters, of which '0' denies.
struct Rights {
    QString marks = "1111111111";

    bool allows(Right right) const { return marks.trimmed().mid(static_cast<int>(right) - 1, 1) != "0"; }
};

} // namespace nv
