#pragma once

namespace nv {

class Registry;

/// `ctmout`, which writes a customer transfer set, and `ctmin`, which reads one into this installation.
void registerTransferWindows(Registry& registry);

} // namespace nv
