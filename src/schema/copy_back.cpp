#include "schema/copy_back.h"

#include "platform/dbf/dbf.h"
#include "platform/os/paths.h"
#include "platform/store/database_file.h"
#include "platform/store/sql/text.h"
#include "schema/schema.h"
#include "schema/staged_databases.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>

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

    /// The database file of ours that holds the tables; nothing where they are DBF files.
    std::optional<QString> databasePath() const {
        return database_ ? std::optional(QDir(folder_).filePath(fileName_)) : std::nullopt;
    }

    /// The fields of the file's table, each as the file declares it, in lower case.
    std::vector<Field> fieldsOf(const QString& table) {
        return named([&] { return database_->declaredFields(table); });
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
    template <typename Reading>
    std::invoke_result_t<const Reading&> named(const Reading& reading) {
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

void copyRows(OldTables& source, Store& store, const QString& table, const CopyBackHooks& hooks) {
    const bool adjusted = hooks.adjustRow && hooks.adjustedTables.contains(table, Qt::CaseInsensitive);
    int number = 0;
    source.forEachRow(table, [&](const Row& old) {
        ++number;
        try {
            Row row = store.newRow(table);
            store.assign(table, row, old);
            if (adjusted)
                hooks.adjustRow(table, row);
            store.insert(table, row);
        } catch (const Error& error) {
            throw incomingRowError(table, number, error);
        }
    });
}

/// "INSERT INTO t (...) SELECT ... FROM schema.t": the table's rows from the file attached as `schema`, in their
/// order, each value converted as copyRows() converts it, and a field that the file lacks empty. Where every field is
/// in the file with its type, and `asItStands`, the values are taken as the file holds them, and the statement fails
/// at a value that copyRows() would store otherwise.
QString wholeCopy(OldTables& source, const TableDefinition& table, const QString& schema, bool asItStands) {
    std::map<QString, Field> own;
    for (const Field& field : source.fieldsOf(table.name))
        own.emplace(field.name, field);
    QStringList names;
    QStringList carried;
    QStringList types;
    bool isSame = true;
    for (const Field& field : *table.columns) {
        const auto found = own.find(field.name);
        const Field& from = found == own.end() ? field : found->second;
        isSame = isSame && found != own.end() && from == field;
        names << sql::quoted(field.name);
        types << field.typeNotation();
        carried << QString("carried(%1, %2, %3, %4, %5, %6, %7, %8)")
                       .arg(found == own.end() ? QString("NULL") : sql::quoted(field.name))
                       .arg(static_cast<int>(from.type))
                       .arg(from.width)
                       .arg(from.decimals)
                       .arg(static_cast<int>(field.type))
                       .arg(field.width)
                       .arg(field.decimals)
                       .arg(table.isKey(field.name) ? 1 : 0);
    }
    const QString insertion = "INSERT INTO %1 (%2) SELECT %3 FROM %4.%1 %5 ORDER BY rowid";
    if (asItStands && isSame)
        // The types are of the catalogue's, and so no quote is in them.
        return insertion.arg(sql::quoted(table.name), names.join(", "), names.join(", "), sql::quoted(schema),
                             QString("WHERE asitstands('%1', %2)").arg(types.join(' '), names.join(", ")));
    return insertion.arg(sql::quoted(table.name), names.join(", "), carried.join(", "), sql::quoted(schema), QString());
}

/// Copies a table's rows from the source into the store. From a database file of ours, attached as `schema`, they go
/// by one statement; a value that would not be stored stops it, and then the rows go one by one, so that the message
/// names the row at fault. Rows that the hooks adjust, and rows of DBF files, always go one by one.
void copyTable(OldTables& source, Store& store, const TableDefinition& table, const QString& schema,
               const CopyBackHooks& hooks) {
    const bool adjusted = hooks.adjustRow && hooks.adjustedTables.contains(table.name, Qt::CaseInsensitive);
    if (!schema.isEmpty() && !adjusted && source.has(table.name)) {
        // Most tables hold every value as they store it; the others have each value converted. A value that is not,
        // or would not be stored, is no failure yet: the next way tries again.
        for (const bool asItStands : {true, false}) {
            Transaction whole(store);
            if (store.tryExecuteAsItStands(wholeCopy(source, table, schema, asItStands))) {
                whole.commit();
                return;
            }
        }
    }
    copyRows(source, store, table.name, hooks);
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
    const int tables = officeCatalogue().tableCount();
    int done = 0;
    const auto showProgress = [&] {
        if (hooks.progress)
            hooks.progress(done, tables);
    };

    Store store(officeCatalogue(), stagedFolder);
    // The source's database files are read through the store's own connection, attached before its transaction.
    std::deque<OldTables> sources;
    QStringList schemas;
    for (const DatabaseDefinition& database : officeCatalogue().databases) {
        OldTables& source = sources.emplace_back(database, sourceFolder);
        schemas << QString();
        if (const auto path = source.databasePath()) {
            schemas.last() = "source" + QString::number(schemas.size());
            store.execute("ATTACH ? AS " + sql::quoted(schemas.last()), {*path});
        }
    }
    // Threads that sort the runs of each index built below beside the one that merges them, as a snapshot's do.
    store.execute("PRAGMA threads = 3");
    {
        // Nobody else knows these files, so their write lock may be held while the hooks show something.
        Transaction transaction(store);
        const QStringList indexes = takeOutIndexes(store);
        showProgress();
        for (std::size_t at = 0; at < sources.size(); ++at) {
            for (const TableDefinition& table : officeCatalogue().databases[at].tables) {
                copyTable(sources[at], store, table, schemas[at], hooks);
                ++done;
                showProgress();
            }
        }
        // Made again by the same statements, so that the files declare what new ones do.
        for (const QString& creation : indexes)
            store.execute(creation);
        transaction.commit();
    }
    for (const QString& schema : schemas)
        if (!schema.isEmpty())
            store.execute("DETACH " + sql::quoted(schema));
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

void copyBack(const QString& dataFolder, const QString& sourceFolder, const CopyBackHooks& hooks, const QString& kept) {
    requireOldTables(sourceFolder);
    StagedDatabases staged(dataFolder);
    buildInto(staged, hooks.status);
    fill(staged.folder(), sourceFolder, hooks);
    staged.commit(kept);
}

} // namespace nv
