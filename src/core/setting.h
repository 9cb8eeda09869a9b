#pragma once

namespace nv {

/// A place in one of the twenty parameter strings. Positions and widths count Big5 bytes, from 1.
struct Setting {
    char string; ///< '1' to '9', '0', or 'a' to 'j'.
    int position;
    int width = 1;
    char on = '1';            ///< For a switch: the one character that makes its name true.
    const char* initial = ""; ///< What a new working folder starts with; empty leaves the string's filler.
};

} // namespace nv
