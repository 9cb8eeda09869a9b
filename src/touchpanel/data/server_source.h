#pragma once

#include "core/server/server_connection.h"
#include "core/station.h"
#include "touchpanel/data/source.h"

namespace nv::touch {

/// The ordering tables on a database server, under their server names. A query that fails throws ServerFailure; a
/// write that fails, a plain Refusal.
class ServerSource : public Source {
public:
    ServerSource(const Station& station, ServerConnection& connection) : station_(station), connection_(connection) {}

protected:
    QString nameOf(const OrderingTable& table) const override { return table.serverName; }
    QStringList storedOrder() const override { return {}; }
    Cursor select(const OrderingTable& table, const QString& sql, const Values& parameters) override;
    void execute(const OrderingTable& table, const QString& sql, const Values& parameters) override;
    void transact(const QString& lock, const Values& parameters, const std::function<void()>& work) override;

private:
    const Station& station_;
    ServerConnection& connection_;
};

} // namespace nv::touch
