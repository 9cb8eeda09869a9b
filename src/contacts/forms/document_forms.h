#pragma once

namespace nv {

class Registry;

/// `docnote`, the document notes, and `faxbook`, the faxes, letters and mail, with their searches.
void registerDocumentWindows(Registry& registry);

} // namespace nv
