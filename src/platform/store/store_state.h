#pragma once

#include "platform/store/engine.h"
#include "platform/store/presence.h"
#include "platform/store/server_address.h"
#include "platform/store/store.h"

namespace nv {

struct Store::State {
    const Catalogue& catalogue;
    QString folder;
    std::optional<ServerAddress> server;
    std::optional<Presence> presence; ///< Of a data folder; a server's presence is its engine's.
    sql::LockPolicy lockPolicy;
    std::unique_ptr<sql::Engine> engine; ///< Null while the files are closed.
};

} // namespace nv
