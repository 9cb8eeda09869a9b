#pragma once

namespace nv {

class Registry;

/// `addredit`, the upkeep of the address tree, with its import `addrtran` and the conversion `addrtran2`.
void registerAddressTreeForms(Registry& registry);

} // namespace nv
