/*
 * Declares the single call that enters the caller-id windows in a registry.
 */
#pragma once

namespace nv {

class Registry;

void registerCallerIdWindows(Registry& registry);

} // namespace nv
