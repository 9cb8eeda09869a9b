#pragma once

#include "platform/store/store.h"

namespace nv::touch {

/// The highest table key for which an area row of `tstable` has columns.
inline constexpr int highestAreaColumn = 60;

/// A table as the panel reads it, whichever source holds it.
struct OrderingTable {
    QString localName;
    QString serverName;                     ///< Empty when the table has no server branch.
    std::shared_ptr<const Columns> columns; ///< Rows of either source are given these columns.
    QStringList key;                        ///< The fields by which it is searched.
    bool inMainDatabase = false;            ///< Kept by the office, not by the panel's own database.
};

const std::vector<OrderingTable>& orderingTables();
/// Throws Error for a name that is not there, which makes it the check for names bound for SQL.
const OrderingTable& orderingTable(const QString& localName);

/// Opens the panel's own database `TS` in `folder`, building it on first use; with a server, the schema `ts` there.
std::unique_ptr<Store> openOrderingStore(const QString& folder, const std::optional<ServerAddress>& server);
/// For the move of an office's data: puts a copy of the panel's own database, kept at `from` (the server, or the file
/// in `folder` when nothing), in place of the one at `to`. Nothing when its file was never made. Throws StoreError.
void copyOrderingStore(const QString& folder, const std::optional<ServerAddress>& from,
                       const std::optional<ServerAddress>& to);

} // namespace nv::touch
