#include "shell/rules/store_server.h"

#include "core/change_log.h"
#include "core/station.h"
#include "platform/os/paths.h"
#include "platform/store/presence.h"
#include "schema/schema.h"
#include "schema/staged_databases.h"
#include "shell/rules/data_copies.h"
#include "touchpanel/data/ordering_tables.h"

#include <QDir>
#include <QTemporaryDir>

namespace nv {
namespace {

bool holdsRows(Store& store) {
    for (const DatabaseDefinition& database : store.catalogue().databases)
        for (const TableDefinition& table : database.tables)
            if (store.selectValue("SELECT count(*) FROM " + table.name).integer() > 0)
                return true;
    return false;
}

QTemporaryDir temporaryFolder() {
    QTemporaryDir folder;
    if (!folder.isValid())
        throw StoreError("無法建立暫存資料夾: " + folder.errorString());
    return folder;
}

/// Names `server` in the settings, or nothing for files; when the file cannot be written, the settings held in memory
/// go back to what they were, so that no later save writes the other place.
void nameInSettings(Settings& settings, const std::optional<ServerAddress>& server) {
    const std::optional<ServerAddress> before = settings.server();
    settings.setServer(server);
    try {
        settings.saveServer();
    } catch (...) {
        settings.setServer(before);
        throw;
    }
}

/// Empties every table of the server's databases, as they were before a move onto it.
void emptyAgain(Store& server) {
    const QTemporaryDir empty = temporaryFolder();
    for (const DatabaseDefinition& database : server.catalogue().databases)
        Store::create(database, Store::fileOf(database, empty.path()));
    server.replaceWithFiles(empty.path());
}

void copyOntoServer(Station& station, const ServerAddress& server, const std::function<ServerCopy()>& whenHeld) {
    Store& files = station.store();
    const ExclusiveUse alone(files);
    Store::probe(server);
    Store target(files.catalogue(), files.folder(), server);
    const ExclusiveUse targetAlone(target);
    QString formerCopy;
    if (holdsRows(target)) {
        switch (whenHeld ? whenHeld() : ServerCopy::Keep) {
        case ServerCopy::Keep:
            throw Refusal("W資料庫伺服器上已有這個事務所的資料,未搬移");
        case ServerCopy::Use:
            nameInSettings(station.settings(), server);
            return;
        case ServerCopy::Replace:
            // The server's copy may hold what the files lack: it stays in `bak`, as a structure update's would.
            formerCopy = datedBackupFolder(station);
            target.snapshot(formerCopy);
            break;
        }
    }
    // Before the data: what they leave on the server is replaced again by the next try.
    copyChangeLog(station, server);
    touch::copyOrderingStore(files.folder(), std::nullopt, server);
    const QTemporaryDir copy = temporaryFolder();
    files.snapshot(copy.path());
    target.replaceWithFiles(copy.path());
    try {
        nameInSettings(station.settings(), server);
    } catch (...) {
        // Left full, the server would refuse the next try; a copy that it held comes back.
        if (formerCopy.isEmpty())
            emptyAgain(target);
        else
            target.replaceWithFiles(formerCopy);
        throw;
    }
}

void copyIntoFiles(Station& station) {
    Store& server = station.store();
    const ExclusiveUse alone(server);
    StagedDatabases staged(server.folder());
    server.snapshot(staged.folder());
    // The server's log began with the rows of the file, so a failure after it loses none.
    copyChangeLog(station, std::nullopt);
    touch::copyOrderingStore(server.folder(), server.server(), std::nullopt);
    staged.commit();
    // Should this fail, the files hold a copy that nothing uses, as they did before, and the next try replaces it.
    nameInSettings(station.settings(), std::nullopt);
}

} // namespace

void moveToServer(Station& station, const ServerAddress& server, const std::function<ServerCopy()>& whenHeld) {
    if (station.store().server())
        throw Refusal("W資料已在資料庫伺服器上");
    copyOntoServer(station, server, whenHeld);
    // Out of its exclusive use first: the station's presence moves with it.
    station.reopenStore();
}

void moveToFiles(Station& station) {
    if (!station.store().server())
        throw Refusal("W資料不在資料庫伺服器上");
    // Files there would be refused at every station's next start, leaving the office with no way back.
    station.refuseNetworkDatabases();
    copyIntoFiles(station);
    station.reopenStore();
}

QString storePlace(Station& station) {
    const std::optional<ServerAddress>& server = station.store().server();
    if (!server)
        return station.text("資料檔 ", "Files in ") + os::shownPath(station.store().folder());
    // Without a host the client library reaches the server on this machine.
    QString place = server->host.isEmpty() ? station.text("本機", "this machine") : server->host;
    if (!server->port.isEmpty())
        place += ':' + server->port;
    QString shown = station.text("資料庫伺服器 ", "Database server ") + place;
    if (!server->database.isEmpty())
        shown += station.text(",資料庫 ", ", database ") + server->database;
    if (!server->user.isEmpty())
        shown += station.text(",帳號 ", ", user ") + server->user;
    return shown;
}

} // namespace nv
