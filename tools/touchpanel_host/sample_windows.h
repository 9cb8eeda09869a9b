#pragma once

namespace nv {

class Registry;

/// The ordering panel's test hosts at work in a sample restaurant, for the gallery.
void registerTouchPanelWindows(Registry& registry);

} // namespace nv
