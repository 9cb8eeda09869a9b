#pragma once

namespace nv {

class Registry;

/// `serve`, the service cases with their logs, and `devent`, the appointment diary, with their searches.
void registerCaseWindows(Registry& registry);

} // namespace nv
