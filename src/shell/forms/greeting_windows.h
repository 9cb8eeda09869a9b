#pragma once

namespace nv {

class Registry;

/// The login `getpass`, the first run's choice `qzchoice` and the about window `versview`.
void registerGreetingWindows(Registry& registry);

} // namespace nv
