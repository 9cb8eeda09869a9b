#pragma once

#include "platform/store/store.h"

namespace nv {

/// Puts a copy of every database of `from`, as they all stood at one moment, in place of the same databases at another
/// place: the files in `folder`, or the schemas on `server`, which are made there when absent. The copy is whole
/// before it replaces anything, and replaces them all at once. Throws StoreError while another station uses the
/// server's schemas; nobody may use the files meanwhile.
void copyStore(Store& from, const QString& folder, const std::optional<ServerAddress>& server);

} // namespace nv
