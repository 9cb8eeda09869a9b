#pragma once

namespace nv {

class Registry;

/// The maintenance console that the marker file opens in place of an ordinary start.
void registerConsoleWindow(Registry& registry);

} // namespace nv
