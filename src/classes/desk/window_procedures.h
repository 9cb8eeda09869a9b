#pragma once

namespace nv {

class Desk;

/// Gives site programs the shared procedures that need windows, for as long as the desk exists.
void offerWindowProcedures(Desk& desk);

} // namespace nv
