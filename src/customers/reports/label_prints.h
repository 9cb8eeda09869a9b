#pragma once

namespace nv {

class Registry;

/// `plabelc`, customers' mailing labels; `plabelp`, prospects' labels; `plabelp1`, the list of prospects and their
/// SMS file; with their copies editors `plabbroc` and `plabbrocc`.
void registerLabelPrints(Registry& registry);

} // namespace nv
