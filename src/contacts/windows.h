/*
 * Declares the single call that registers all the contact windows.
 */
#pragma once

namespace nv {

class Registry;

void registerContactWindows(Registry& registry);

} // namespace nv
