// What a store does with its files as wholes.

#include "platform/os/replace_file.h"
#include "platform/store/database_file.h"
#include "platform/store/sql/statement.h"
#include "platform/store/sql/text.h"
#include "platform/store/store_state.h"

#include <QFileInfo>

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

    QStringList counts;
    for (const DatabaseDefinition& database : catalogue().databases)
        counts << "(SELECT count(*) FROM " + sql::quoted(state_->schemaOf(database)) + ".sqlite_schema)";

    os::Replacement replacement;
    QStringList copies;
    {
        // While this statement stands on its row it holds the read lock of every database.
        sql::Statement readLock(connection(), "SELECT " + counts.join(", "));
        readLock.step();
        for (const DatabaseDefinition& database : catalogue().databases) {
            const QString target = fileOf(database, folder);
            // A journal left by the old file would be played into the new one.
            replacement.remove(target + "-journal");
            copies << replacement.aside(target);
            connection().copyTo(state_->schemaOf(database), copies.last());
        }
    }
    for (const QString& copy : copies)
        DatabaseFile(copy).checkIntegrity();
    replacement.commit();
}

void Store::reindex() {
    Transaction transaction(*this);
    execute("REINDEX");
    transaction.commit();
}

void Store::pack() {
    requireNoTransaction(*this);
    for (const DatabaseDefinition& database : catalogue().databases)
        execute("VACUUM " + sql::quoted(state_->schemaOf(database)));
}

bool Store::isAlone() const {
    return state_->presence.isAlone();
}

void Store::whileClosed(const std::function<void()>& work) {
    requireNoTransaction(*this);
    state_->connection.reset();
    try {
        work();
    } catch (...) {
        open();
        throw;
    }
    open();
}

} // namespace nv
