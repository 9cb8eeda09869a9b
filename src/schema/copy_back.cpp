#include "schema/copy_back.h"

#include "platform/dbf/dbf.h"
#include "platform/os/paths.h"
#include "platform/store/database_file.h"
#include "platform/store/sql/text.h"
#include "schema/schema.h"
#include "schema/staged_databases.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace nv {
namespace {

/// The tables of one database as a folder holds them: in a database file of ours, or else as DBF files.
class OldTables {
public:
    OldTables(const DatabaseDefinition& database, const QString& folder) : folder_(folder) {
        if (const auto path = os::existingPath(Store::fileOf(database, "."), folder)) {
            fileName_ = QFileInfo(*path).fileName();
            named([&] {
                database_.emplace(*path);
                return true;
            });
        }
    }

    bool has(const QString& table) {
        return database_ ? named([&] { return database_->hasTable(table); }) : dbfPath(table).has_value();
    }

    /// In stored order.
    void forEachRow(const QString& table, const std::function<void(const Row&)>& visit) {
        if (!has(table))
            return;
        if (database_) {
            named([&] {
                database_->scan(table, [&](const Row& row) {
                    visit(row);
                    return true;
                });
                return true;
            });
        } else {
            DbfReader reader(dbfPath(table).value());
            while (const auto row = reader.next())
                visit(*row);
        }
    }

private:
    std::optional<QString> dbfPath(const QString& table) const { return os::existingPath(table + ".dbf", folder_); }

    /// The store's message does not say which file it read; the one who typed the folder must know.
    bool named(const std::function<bool()>& reading) {
        try {
            return reading();
        } catch (const StoreError& error) {
            throw Error(fileName_ + ": " + error.message());
        }
    }

    QString folder_;
    QString fileName_;
    std::optional<DatabaseFile> database_;
};

void copyTable(OldTables& source, Store& store, const QString& table, const CopyBackHooks& hooks) {
    int number = 0;
    source.forEachRow(table, [&](const Row& old) {
        ++number;
        try {
            Row row = store.newRow(table);
            store.assign(table, row, old);
            if (hooks.adjustRow)
                hooks.adjustRow(table, row);
            store.insert(table, row);
        } catch (const Error& error) {
            throw incomingRowError(table, number, error);
        }
    });
}

/// Takes out the indexes of the new databases that no row needs while they fill, and gives their definitions: all
/// but the unique ones, which refuse a row whose key is taken as it comes. Built again from the filled tables, each
/// is one sort, where an index kept through the filling takes every row into its place in a tree that soon outgrows
/// the cache, and the copy grew faster than the data.
QStringList takeOutIndexes(Store& store) {
    QStringList creations;
    for (const DatabaseDefinition& database : officeCatalogue().databases) {
        const QString schema =
            sql::quoted(&database == &officeCatalogue().databases.front() ? QString("main") : database.name);
        const Cursor indexes = store.selectAsItStands("SELECT name, sql FROM " + schema +
                                                      ".sqlite_schema WHERE type = 'index' AND sql IS NOT NULL AND "
                                                      "sql NOT LIKE 'CREATE UNIQUE %' ORDER BY rowid");
        const QString creation = "CREATE INDEX ";
        for (const Row& index : indexes) {
            store.execute("DROP INDEX " + schema + '.' + sql::quoted(index.text("name")));
            // In its own database: SQLite keeps the statement without the name of the database.
            QString again = index.text("sql");
            if (!again.startsWith(creation, Qt::CaseInsensitive))
                throw StoreError("無法重建索引: " + again);
            creations << creation + schema + '.' + again.mid(creation.size());
        }
    }
    return creations;
}

void fill(const QString& stagedFolder, const QString& sourceFolder, const CopyBackHooks& hooks) {
    int tables = 0;
    for (const DatabaseDefinition& database : officeCatalogue().databases)
        tables += std::ssize(database.tables);
    int done = 0;
    const auto showProgress = [&] {
        if (hooks.progress)
            hooks.progress(done, tables);
    };

    Store store(officeCatalogue(), stagedFolder);
    // Nobody else knows these files, so their write lock may be held while the hooks show something.
    Transaction transaction(store);
    const QStringList indexes = takeOutIndexes(store);
    showProgress();
    for (const DatabaseDefinition& database : officeCatalogue().databases) {
        OldTables source(database, sourceFolder);
        for (const TableDefinition& table : database.tables) {
            copyTable(source, store, table.name, hooks);
            ++done;
            showProgress();
        }
    }
    // Made again by the same statements, so that the files declare what new ones do.
    for (const QString& creation : indexes)
        store.execute(creation);
    transaction.commit();
}

} // namespace

void requireOldTables(const QString& folder) {
    for (const DatabaseDefinition& database : officeCatalogue().databases) {
        OldTables source(database, folder);
        if (std::ranges::any_of(database.tables, [&](const TableDefinition& table) { return source.has(table.name); }))
            return;
    }
    throw Error(QString("資料夾 %1 內沒有可回覆的資料表").arg(folder));
}

QStringList tablesLackingIn(const QString& folder) {
    QStringList lacking;
    for (const DatabaseDefinition& database : officeCatalogue().databases) {
        OldTables source(database, folder);
        for (const TableDefinition& table : database.tables)
            if (!source.has(table.name))
                lacking << table.name.toUpper();
    }
    return lacking;
}

bool hasPresentStructure(const QString& folder) {
    const QTemporaryDir present;
    if (!present.isValid())
        throw FileError("無法建立暫存資料夾", present.path(), present.errorString());
    for (const DatabaseDefinition& database : officeCatalogue().databases) {
        const QString made = Store::fileOf(database, present.path());
        Store::create(database, made);
        if (DatabaseFile(Store::fileOf(database, folder)).structure() != DatabaseFile(made).structure())
            return false;
    }
    return true;
}

void copyBack(const QString& dataFolder, const QString& sourceFolder, const CopyBackHooks& hooks) {
    requireOldTables(sourceFolder);
    StagedDatabases staged(dataFolder);
    buildInto(staged, hooks.status);
    fill(staged.folder(), sourceFolder, hooks);
    staged.commit();
}

} // namespace nv
