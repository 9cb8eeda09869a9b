/*
 * Creates the databases of the office catalogue in a staging folder and puts them in place with a
 * commit. Each route that owns a StagedDatabases commits as its last step, so an exception during
 * building leaves before that call. buildInto() works on the caller's object and leaves the commit
 * to the caller.
 */
#include "schema/builders.h"

#include "platform/store/store.h"
#include "schema/schema.h"
#include "schema/staged_databases.h"

#include <QFileInfo>

namespace nv {
namespace {

// `status` may be empty, as buildAbsentDatabases() passes it, so it is tested before each call.
void build(const DatabaseDefinition& database, StagedDatabases& staged, const BuildStatus& status) {
    const auto show = [&](const QString& text) {
        if (status)
            status(text);
    };
    show("Creating database...");
    Store::create(database, Store::fileOf(database, staged.folder()), [&](const QString& kind, const QString& name) {
        show("Creating " + kind + ' ' + name.toUpper() + "...");
    });
    show("Finished.");
}

void replace(const DatabaseDefinition& database, const QString& dataFolder, const BuildStatus& status) {
    StagedDatabases staged(dataFolder);
    build(database, staged, status);
    staged.commit();
}

} // namespace

void _indexzv(const QString& dataFolder, const BuildStatus& status) {
    // The database is picked by its place in the catalogue, first here and last in _indexcr(), so
    // reordering the catalogue changes what these two rebuild.
    replace(officeCatalogue().databases.front(), dataFolder, status);
}

void _indexcr(const QString& dataFolder, const BuildStatus& status) {
    replace(officeCatalogue().databases.back(), dataFolder, status);
}

void _index(const QString& dataFolder, const BuildStatus& status) {
    // One staging object serves all databases, so they share a single commit.
    StagedDatabases staged(dataFolder);
    buildInto(staged, status);
    staged.commit();
}

void buildInto(StagedDatabases& staged, const BuildStatus& status) {
    for (const DatabaseDefinition& database : officeCatalogue().databases)
        build(database, staged, status);
}

void buildAbsentDatabases(const QString& dataFolder) {
    const auto isAbsent = [&](const DatabaseDefinition& database) {
        // A link that leads nowhere stands for a drive that is not mounted, not for a new office.
        const QFileInfo file(Store::fileOf(database, dataFolder));
        // exists() follows a link and is false when the target is missing, so the link itself has
        // to be asked about.
        return !file.exists() && !file.isSymLink();
    };
    const auto& databases = officeCatalogue().databases;
    // A pending swap is reason enough to go on: the loop may then build nothing, but commit()
    // still runs.
    if (std::ranges::none_of(databases, isAbsent) && !StagedDatabases::isSwapPending(dataFolder))
        return;

    // Asked again under the lock: another station may have been first.
    StagedDatabases staged(dataFolder);
    for (const DatabaseDefinition& database : databases)
        if (isAbsent(database))
            build(database, staged, {});
    staged.commit();
}

} // namespace nv
