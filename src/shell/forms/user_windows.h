#pragma once

namespace nv {

class Registry;

/// The users and their rights, and the print of one user's account.
void registerUserWindows(Registry& registry);

} // namespace nv
