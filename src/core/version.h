#pragma once

namespace nv {

/// `_xverno`. A settings file whose `_xoldverno` differs is due for a structure update.
inline constexpr char programVersion[] = "05.50.0090";
/// What `_xprogram` holds from its third character on in a settings file of this program.
inline constexpr char programIdentifier[] = "NV_QZV50";
/// What it held under the program's former name: the start takes that as its own and writes programIdentifier.
inline constexpr char formerIdentifier[] = "NVERP_QZV50";

/// Whether a settings file whose `_xprogram` holds `identifier` from its third character on, trimmed, is one that
/// this program starts with.
template <typename Text>
bool isOfThisProgram(const Text& identifier) {
    return identifier == programIdentifier || identifier == formerIdentifier;
}

} // namespace nv
