/*
 * Runs each statement on the office's store or on the panel's own ordering store, whichever holds
 * the table.
 */
#include "touchpanel/data/local_source.h"

namespace nv::touch {

LocalSource::LocalSource(Store& office)
    : office_(office), ordering_(openOrderingStore(office.folder(), office.server())) {}

Cursor LocalSource::select(const OrderingTable& table, const QString& sql, const Values& parameters) {
    return storeOf(table).select(sql, parameters);
}

void LocalSource::execute(const OrderingTable& table, const QString& sql, const Values& parameters) {
    storeOf(table).execute(sql, parameters);
}

void LocalSource::transact(const QString& /*lock*/, const Values& /*parameters*/, const std::function<void()>& work) {
    // The transaction spans the ordering store only, and the lock arguments are not used. When
    // `work` throws, the commit is not reached.
    Transaction transaction(*ordering_);
    work();
    transaction.commit();
}

} // namespace nv::touch
