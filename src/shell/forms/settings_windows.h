#pragma once

namespace nv {

class Registry;

/// The system settings with the document numbering, the single login and the company title.
void registerSettingsWindows(Registry& registry);

} // namespace nv
