#pragma once

namespace nv {

class Registry;

/// `pdocnote`, the document notes, and `pfaxbook`, a fax on its paper.
void registerDocumentPrints(Registry& registry);

} // namespace nv
