#pragma once

#include "platform/store/presence.h"
#include "platform/store/sql/connection.h"
#include "platform/store/store.h"

namespace nv {

struct Store::State {
    const Catalogue& catalogue;
    QString folder;
    Presence presence;
    sql::LockPolicy lockPolicy;
    std::unique_ptr<sql::Connection> connection; ///< Null while the files are closed.
    std::unordered_map<const TableDefinition*, QString> insertions;

    /// The name under which the connection knows one of the catalogue's databases.
    QString schemaOf(const DatabaseDefinition& database) const {
        return &database == &catalogue.databases.front() ? "main" : database.name;
    }
};

} // namespace nv
