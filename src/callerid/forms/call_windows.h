#pragma once

namespace nv {

class Registry;

/// The incoming-call pop-ups `opentel1` to `opentel4`, the window for callers who are not customers `tunknow`, and
/// the message window of the customer and member forms `addmsg`.
void registerCallWindows(Registry& registry);

} // namespace nv
