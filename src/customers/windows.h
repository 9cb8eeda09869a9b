/*
 * Declares the call that registers the windows of the customer side.
 */
#pragma once

namespace nv {

class Registry;

void registerCustomerWindows(Registry& registry);

} // namespace nv
