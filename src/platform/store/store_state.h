#pragma once

#include "platform/store/engine.h"
#include "platform/store/presence.h"
#include "platform/store/server_address.h"
#include "platform/store/store.h"

#include <map>
#include <set>

namespace nv {

/// What this station holds of one table.
struct TableHolding {
    std::set<RowId> rows; ///< Record locks, which share the table's own lock too.
    bool whole = false;   ///< The table's lock.
    int opens = 0;        ///< Marks of the opened table that live.
    bool alone = false;   ///< Opened alone.

    bool isEmpty() const { return rows.empty() && !whole && opens == 0 && !alone; }
};

/// The holdings of a station, which outlive the store's engine and are taken again by the next one.
struct Holdings {
    std::map<QString, TableHolding> tables;
    sql::Engine* engine = nullptr;
};

struct Store::State {
    const Catalogue& catalogue;
    QString folder;
    std::optional<ServerAddress> server;
    std::optional<Presence> presence; ///< Of a data folder; a server's presence is its engine's.
    sql::LockPolicy lockPolicy;
    std::unique_ptr<sql::Engine> engine; ///< Null while the files are closed.
    /// Shared with the marks of opened tables, which may outlive the store.
    std::shared_ptr<Holdings> holdings = std::make_shared<Holdings>();
    std::uint64_t commits = 0; ///< Outermost transactions committed, through every engine the store has had.
};

} // namespace nv
