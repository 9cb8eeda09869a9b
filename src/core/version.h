#pragma once

namespace nv {

/// `_xverno`. A settings file whose `_xoldverno` differs is due for a structure update.
inline constexpr char programVersion[] = "05.50.0090";
/// What `_xprogram` holds from its third character on in a settings file of this program.
inline constexpr char programIdentifier[] = "NV_QZV50";

} // namespace nv
