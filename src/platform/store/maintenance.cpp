// What a store does with its databases as wholes.

#include "platform/os/replace_file.h"
#include "platform/store/database_file.h"
#include "platform/store/engine.h"
#include "platform/store/pg/definitions.h"
#include "platform/store/pg/rows.h"
#include "platform/store/pg/server_engine.h"
#include "platform/store/store_copy.h"
#include "platform/store/store_state.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace nv {
namespace {

void requireNoTransaction(const Store& store) {
    if (store.inTransaction())
        throw StoreError("存檔作業尚未結束,無法維護資料檔");
}

} // namespace

void Store::probe(const ServerAddress& server) {
    pg::Link link(server);
    const pg::Rows found(link.command("SELECT current_setting('server_encoding') = 'UTF8', "
                                      "has_database_privilege(current_database(), 'CREATE')"));
    const Row checks = found.at(0);
    if (!checks.at(0).flag())
        throw StoreError(QString("資料庫 %1 的編碼必須是 UTF8").arg(link.subject()));
    if (!checks.at(1).flag())
        throw StoreError(QString("資料庫帳號沒有在 %1 建立資料表的權限").arg(link.subject()));
}

QString Store::generationOn(const Catalogue& catalogue, const ServerAddress& server) {
    pg::Link link(server);
    QStringList numbers;
    for (const DatabaseDefinition& database : catalogue.databases) {
        const pg::Rows found(link.run("SELECT coalesce(to_regnamespace(?)::oid::text, '')", {pg::schemaOf(database)}));
        numbers << found.at(0).at(0).text();
    }
    return numbers.join(',');
}

void Store::snapshot(const QString& folder) {
    requireNoTransaction(*this);
    if (os::isSamePlace(folder, this->folder()))
        throw StoreError("不能備份到資料所在的資料夾");
    os::intoFolder(folder, [&] { engine().snapshot(folder); });
}

void Store::replaceWithFiles(const QString& folder, const std::function<void(int tablesDone, int tables)>& progress) {
    requireNoTransaction(*this);
    if (state_->server) {
        checkCopies(catalogue(), folder);
        dynamic_cast<pg::ServerEngine&>(engine()).load(folder, progress);
        return;
    }
    if (os::isSamePlace(folder, this->folder()))
        throw StoreError("不能以資料夾自己的資料取代它");
    checkCopies(catalogue(), folder);
    whileClosed([&](const QString& data) { replaceDatabaseFiles(catalogue(), folder, data); });
    if (progress)
        progress(catalogue().tableCount(), catalogue().tableCount());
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
        // The work reads every row of the copy, and a copy of it that is kept is checked whole should it be restored.
        dynamic_cast<pg::ServerEngine&>(engine()).snapshot(files.path(), pg::ServerEngine::Sealing::Unsealed);
        // Closed to this station's own use meanwhile, as files would be; the connection keeps the others out.
        std::unique_ptr<sql::Engine> closed = std::move(state_->engine);
        const auto reopen = qScopeGuard([&] { state_->engine = std::move(closed); });
        work(files.path());
        dynamic_cast<pg::ServerEngine&>(*closed).load(files.path());
        return;
    }
    state_->holdings->engine = nullptr;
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
