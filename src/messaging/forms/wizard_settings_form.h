#pragma once

namespace nv {

class Registry;

/// `advmark`, the settings of the optional wizards, opened on the page that its argument names (1 to 6).
void registerWizardSettings(Registry& registry);

} // namespace nv
