/*
 * Copies a store in two stages: copyStore() has the source write a snapshot into a temporary
 * folder, then hands that folder to the replacer for files or for a server. Both replacers take
 * their input as database files in a folder, so neither touches the source store.
 */
#include "platform/store/store_copy.h"

#include "platform/os/replace_file.h"
#include "platform/store/presence.h"

#include <QFile>
#include <QTemporaryDir>

namespace nv {

void replaceDatabaseFiles(const Catalogue& catalogue, const QString& copies, const QString& folder) {
    os::intoFolder(folder, [&] {
        os::Replacement replacement;
        for (const DatabaseDefinition& database : catalogue.databases) {
            const QString target = Store::fileOf(database, folder);
            // A journal left by the old file would be played into the new one.
            replacement.remove(target + "-journal");
            // QFile::copy() never overwrites, so it fails where a file already has the name set
            // aside.
            if (QFile copy(Store::fileOf(database, copies)); !copy.copy(replacement.aside(target)))
                throw StoreError(QString("無法複製資料檔 %1: %2").arg(copy.fileName(), copy.errorString()));
        }
        // A throw in the loop leaves before this step.
        replacement.commit();
    });
}

void copyStore(Store& from, const QString& folder, const std::optional<ServerAddress>& server) {
    // Removed with its contents on every way out, so it has to live until the replacer has
    // returned.
    QTemporaryDir copies;
    if (!copies.isValid())
        throw StoreError("無法建立暫存資料夾: " + copies.errorString());
    from.snapshot(copies.path());
    if (!server)
        return replaceDatabaseFiles(from.catalogue(), copies.path(), folder);
    replaceOnServer(from.catalogue(), copies.path(), folder, *server);
}

void replaceOnServer(const Catalogue& catalogue, const QString& copies, const QString& folder,
                     const ServerAddress& server) {
    Store target(catalogue, folder, server);
    // Declared after the target, so the exclusive use ends before the store it refers to is
    // destroyed.
    const ExclusiveUse alone(target);
    target.replaceWithFiles(copies);
}

} // namespace nv
