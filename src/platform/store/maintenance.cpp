// What a store does with its databases as wholes.

#include "platform/store/engine.h"
#include "platform/store/pg/server_engine.h"
#include "platform/store/store_state.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace nv {
namespace {

void requireNoTransaction(const Store& store) {
    if (store.inTransaction())
        throw StoreError("存檔作業尚未結束,無法維護資料檔");
}

} // namespace

void Store::snapshot(const QString& folder) {
    requireNoTransaction(*this);
    if (QFileInfo(folder) == QFileInfo(this->folder()))
        throw StoreError("不能備份到資料所在的資料夾");
    engine().snapshot(folder);
}

void Store::reindex() {
    Transaction transaction(*this);
    engine().reindex();
    transaction.commit();
}

void Store::pack() {
    requireNoTransaction(*this);
    engine().pack();
}

bool Store::isAlone() const {
    return const_cast<Store*>(this)->occupancy().isAlone();
}

void Store::whileClosed(const std::function<void(const QString& folder)>& work) {
    requireNoTransaction(*this);
    if (state_->server) {
        // The files are local and private: the databases stay the server's, and only the load below changes them.
        QTemporaryDir files;
        if (!files.isValid())
            throw StoreError("無法建立暫存資料夾: " + files.errorString());
        engine().snapshot(files.path());
        work(files.path());
        dynamic_cast<pg::ServerEngine&>(engine()).load(files.path());
        return;
    }
    state_->engine.reset();
    try {
        work(folder());
    } catch (...) {
        open();
        throw;
    }
    open();
}

} // namespace nv
