/*
 * Runs the statements that Source builds on a server connection owned elsewhere, and turns each
 * ServerError into a refusal that the panel can show.
 */
#include "touchpanel/data/server_source.h"

namespace nv::touch {

Cursor ServerSource::select(const OrderingTable& /*table*/, const QString& sql, const Values& parameters) {
    try {
        return connection_.select(sql, parameters);
    } catch (const ServerError&) {
        throw ServerFailure();
    }
}

void ServerSource::execute(const OrderingTable& /*table*/, const QString& sql, const Values& parameters) {
    try {
        connection_.execute(sql, parameters);
    } catch (const ServerError&) {
        throw Refusal(
            station_.text("W通道無法建立,請重新進入", "WConnection can not be established, please re-enter the"));
    }
}

void ServerSource::transact(const QString& lock, const Values& parameters, const std::function<void()>& work) {
    try {
        // The lock is taken inside the transaction and before `work`, so the rows that `work`
        // reads cannot change under it. An exception from either skips the commit.
        ServerTransaction transaction(connection_);
        connection_.execute(lock, parameters);
        work();
        transaction.commit();
    } catch (const ServerError&) {
        throw ServerFailure();
    }
}

} // namespace nv::touch
