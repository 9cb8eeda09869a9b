#pragma once

#include "platform/store/store.h"

namespace nv {

/// Puts a copy of every database of `from`, as they all stood at one moment, in place of the same databases at another
/// place: the files in `folder`, or the schemas on `server`, which are made there when absent. The copy is whole
/// before it replaces anything, and replaces them all at once. Throws StoreError while another station uses the
/// server's schemas; nobody may use the files meanwhile.
void copyStore(Store& from, const QString& folder, const std::optional<ServerAddress>& server);

/// Puts the database files in `copies` in place of those in `folder`, all of them or none, and a journal left beside
/// an old one goes. A folder that is absent is made, and goes again when the copy fails. Nobody may use the files
/// meanwhile. Throws StoreError.
void replaceDatabaseFiles(const Catalogue& catalogue, const QString& copies, const QString& folder);

/// Puts the database files in `copies` in place of the same databases on `server`, made there when absent, at once.
/// Throws StoreError while another station uses them.
void replaceOnServer(const Catalogue& catalogue, const QString& copies, const QString& folder,
                     const ServerAddress& server);

} // namespace nv
