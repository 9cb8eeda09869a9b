#pragma once

namespace nv {

class Registry;

/// The dial window `phonecall` and the dial group window `callout`, which ask the call server to dial.
void registerDialWindows(Registry& registry);

} // namespace nv
