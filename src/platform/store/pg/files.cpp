// A server's databases as SQLite files: the form of every backup, and of what maintenance works on.

#include "platform/os/replace_file.h"
#include "platform/store/database_file.h"
#include "platform/store/pg/definitions.h"
#include "platform/store/pg/rows.h"
#include "platform/store/pg/server_engine.h"
#include "platform/store/sql/statement.h"
#include "platform/store/sql/text.h"
#include "platform/store/store.h"

#include <future>

namespace nv::pg {
namespace {

/// The bytes of a table's rows that a backup holds at once, by the widths of its fields: a few megabytes, however
/// long the table, in a round trip for every few thousand rows of the widest tables and tens of thousands of the
/// narrow ones.
constexpr qint64 bytesFetched = 8 << 20;
/// The bytes of rows that a load sends by one COPY: a round trip for every few tens of thousands of rows, in a few
/// megabytes of memory.
constexpr qsizetype bytesCopied = 16 << 20;
/// The threads that sort an index of a backup's copy beside it, each with a few megabytes.
constexpr int sortingHelpers = 3;

QString tableIn(const QString& schema, const TableDefinition& table) {
    return sql::quoted(schema) + '.' + sql::quoted(table.name);
}

/// "INSERT INTO t (rid, a, b) VALUES (?, ?, ?), ..." for `rows` rows.
QString insertionOf(const QString& table, const QStringList& fields, int rows) {
    QStringList names{"rid"};
    for (const QString& field : fields)
        names << sql::quoted(field);
    const QString one = '(' + sql::placeholders(static_cast<int>(names.size())) + ')';
    return QString("INSERT INTO %1 (%2) VALUES %3").arg(table, names.join(", "), QStringList(rows, one).join(", "));
}

/// The fields that the rows and the table share.
QStringList sharedFields(const Columns& rows, const TableDefinition& table) {
    QStringList shared;
    for (const Field& field : rows)
        if (table.columns->has(field.name))
            shared << field.name;
    return shared;
}

/// Where each of `fields` is in rows of these columns: found once for a table, not once for each of its values.
std::vector<int> placesOf(const QStringList& fields, const Columns& rows) {
    std::vector<int> places;
    for (const QString& field : fields)
        places.push_back(rows.requiredIndex(field));
    return places;
}

/// A value of a file's row as the server stores it, whole. The files may hold a NUL in a text, which the server
/// cannot, or a text wider than its field: rather than the text cut, the load stops, naming the row, and stores
/// nothing, as a restore onto files does.
Value carried(const TableDefinition& table, const Field& field, const Row& row, int place) {
    const Value& value = row.at(place);
    if (field.isText() && value.text().contains(QChar(0)))
        throw incomingRowError(table.name, row.id(),
                               ValueError(QString("欄位 %1 中有資料庫伺服器無法存放的字元 NUL").arg(field.name)));
    try {
        return field.carriedWhole(value);
    } catch (const ValueError& error) {
        throw incomingRowError(table.name, row.id(), error);
    }
}

void writeTable(const Rows& rows, const TableDefinition& table, sql::Connection& file) {
    if (rows.count() == 0)
        return;
    const QStringList fields = sharedFields(rows.at(0).columns(), table);
    const std::vector<int> places = placesOf(fields, rows.at(0).columns());
    const QString insertion = insertionOf(sql::quoted(table.name), fields, 1);
    Values values;
    for (int index = 0; index < rows.count(); ++index) {
        const Row row = rows.at(index);
        values.clear();
        values.push_back(row.id());
        for (const int place : places)
            values.push_back(row.at(place));
        file.execute(insertion, values);
    }
}

/// The rows of `table` that a backup fetches at once: about bytesFetched of them as the widths of their fields give
/// them, a text of Chinese taking up to three bytes for two of its width. A memo is taken as two kilobytes, so that a
/// table with one fetches about as many rows as it did two thousand at a time, whatever its memos hold.
int rowsFetchedOf(const TableDefinition& table) {
    qint64 width = 16;
    for (const Field& field : *table.columns)
        width += 4 + (field.type == FieldType::Memo ? 2048 : field.isText() ? field.width * 3 / 2 : 12);
    return static_cast<int>(std::clamp<qint64>(bytesFetched / width, 2000, 100'000));
}

/// Writes the table's rows to the file a batch at a time, through a cursor of the snapshot's transaction: a table of
/// millions of rows never stands whole in memory.
void copyTable(Link& link, const QString& source, const TableDefinition& table, sql::Connection& file) {
    // The copy's indexes are built once its rows are in. Built from the stored rows an index is one sort, read and
    // written in order; kept up row by row, each row seeks its place in every index of a file far larger than any
    // cache, and the backup of a large office would take longer than its size.
    for (const QString& index : sql::indexNames(table))
        file.execute("DROP INDEX " + index);
    // The cursor of the table before is closed, this one declared and its first rows fetched, in one round trip; the
    // last is closed with the snapshot's transaction.
    const int fetched = rowsFetchedOf(table);
    const QString fetch = QString("FETCH %1 FROM copied").arg(fetched);
    QString sql = "CLOSE ALL; DECLARE copied NO SCROLL CURSOR FOR SELECT * FROM " + source + " ORDER BY rid; " + fetch;
    // The server reads out the next rows while this station writes the last into the file: the link is only used
    // by the fetch under way.
    const auto fetching = [&link](const QString& sql) {
        return std::async(std::launch::async, [&link, sql] { return Rows(link.command(sql)); });
    };
    std::future<Rows> next = fetching(sql);
    for (;;) {
        const Rows rows = next.get();
        const bool last = rows.count() < fetched;
        if (!last)
            next = fetching(fetch);
        writeTable(rows, table, file);
        if (last)
            break;
    }
    for (const QString& index : sql::indexCreations(table))
        file.execute(index);
}

} // namespace

ServerEngine::CopySender::CopySender(Link& link) : link_(link) {}

ServerEngine::CopySender::~CopySender() {
    if (sending_.valid())
        sending_.wait();
}

void ServerEngine::CopySender::send(const QString& copying, QByteArray batch) {
    finish();
    sending_ =
        std::async(std::launch::async, [this, copying, batch = std::move(batch)] { link_.copyIn(copying, batch); });
}

void ServerEngine::CopySender::finish() {
    if (sending_.valid())
        sending_.get();
}

void ServerEngine::snapshot(const QString& folder, Sealing sealing) {
    os::Replacement replacement;
    QStringList copies;
    // One snapshot of the server for every table: the databases as they stood when it began.
    link_.command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        for (const DatabaseDefinition& database : catalogue_.databases) {
            const QString target = Store::fileOf(database, folder);
            replacement.remove(target + "-journal");
            copies << replacement.aside(target);
            Store::create(database, copies.last());
            sql::Connection file(copies.last(), sql::Connection::Mode::ReadWrite);
            // Sorting threads sort the runs of each index that is built: the merging of the runs of a table of
            // millions of rows is what grew faster than the office, and the threads take a part of it off the way.
            file.execute(QString("PRAGMA threads = %1").arg(sortingHelpers));
            file.execute("BEGIN IMMEDIATE");
            for (const TableDefinition& table : database.tables)
                copyTable(link_, tableIn(schemaOf(database), table), table, file);
            file.execute("COMMIT");
        }
        link_.command("COMMIT");
    } catch (const Error&) {
        if (link_.isInTransaction() && !link_.isBroken())
            link_.command("ROLLBACK");
        throw;
    }
    // Sealed as found, so that a restore of the copy needs only to read it.
    for (qsizetype at = 0; sealing == Sealing::Sealed && at < copies.size(); ++at) {
        const std::optional<quint64> seal =
            DatabaseFile(copies[at])
                .checkCopy(&catalogue_.databases[static_cast<std::size_t>(at)], DatabaseFile::FaultyValue::Noted);
        SealedFile::seal(copies[at], seal);
    }
    replacement.commit();
}

void ServerEngine::copyInto(const QString& schema, const TableDefinition& table, DatabaseFile& file,
                            CopySender& sender) {
    if (!file.hasTable(table.name))
        return;
    // The rows go as streams that the server reads as it stores them, a batch at a time: without a statement to plan
    // or values to bind for each row, the load costs about what the server's own writing of the rows does.
    QStringList fields;
    std::vector<const Field*> stored;
    std::vector<int> places;
    QString copying;
    QByteArray data;
    const auto flush = [&] {
        if (data.isEmpty())
            return;
        sender.send(copying, std::move(data));
        data = QByteArray();
        data.reserve(bytesCopied + (1 << 20));
    };
    data.reserve(bytesCopied + (1 << 20));
    file.scan(table.name, [&](const Row& row) {
        if (copying.isEmpty()) {
            fields = sharedFields(row.columns(), table);
            places = placesOf(fields, row.columns());
            for (const QString& field : fields)
                stored.push_back(&table.columns->field(field));
            QStringList names{"rid"};
            for (const QString& field : fields)
                names << sql::quoted(field);
            // Made in the load's transaction, the table takes its rows frozen and visible to all, as a VACUUM would
            // leave them, without writing its pages a second time.
            copying = QString("COPY %1 (%2) FROM STDIN WITH (FREEZE)").arg(tableIn(schema, table), names.join(", "));
        }
        data += QByteArray::number(row.id());
        for (std::size_t at = 0; at < places.size(); ++at) {
            data += '\t';
            appendCopied(data, carried(table, *stored[at], row, places[at]));
        }
        data += '\n';
        if (data.size() >= bytesCopied)
            flush();
        return true;
    });
    flush();
}

void ServerEngine::load(const QString& folder, const std::function<void(int tablesDone, int tables)>& progress) {
    for (const DatabaseDefinition& database : catalogue_.databases)
        DatabaseFile::requireContent(Store::fileOf(database, folder));
    const int tables = catalogue_.tableCount();
    int done = 0;
    const auto tell = [&] {
        if (progress)
            progress(done, tables);
    };
    tell();
    // A measure still to come of the tables to be dropped would hold up their drop.
    measurer_.forgetPending();
    begin();
    const Link::Patience patience(link_, maintenanceBound);
    try {
        for (const DatabaseDefinition& database : catalogue_.databases) {
            // The schema and its bare tables in one round trip, their rows by a few large COPYs, and then their
            // indexes and sequences in one more: the round trips do not grow with the tables or the rows.
            const QString schema = schemaOf(database);
            // The indexes are built by the server's parallel workers beside it, each sorting in memory where it can.
            QStringList made{
                "SET LOCAL maintenance_work_mem = '256MB'", "SET LOCAL max_parallel_maintenance_workers = 4",
                "DROP SCHEMA IF EXISTS " + sql::quoted(schema) + " CASCADE", "CREATE SCHEMA " + sql::quoted(schema)};
            for (const TableDefinition& table : database.tables)
                made << bareTableCreation(schema, table);
            link_.command(made.join(";\n"));
            DatabaseFile file(Store::fileOf(database, folder));
            // Each index is built once its table's rows are in: one sort, with its pages full. Kept up row by row,
            // an index in Big5 order of a million charge lines came out three or four times its size, which every
            // later write to the table pays for.
            QStringList completed;
            CopySender sender(link_);
            for (const TableDefinition& table : database.tables) {
                copyInto(schema, table, file, sender);
                ++done;
                tell();
                for (const ServerIndex& index : indexesOf(schema, table))
                    completed << index.creation;
                // New rows go on after the highest id, as they would have in the file.
                completed << QString("SELECT setval(pg_get_serial_sequence('%1', 'rid'), coalesce(max(rid), 0) + 1, "
                                     "false) FROM %1")
                                 .arg(tableIn(schema, table));
            }
            sender.finish();
            link_.command(completed.join(";\n"));
            markIndexDesign(schema, database);
        }
        link_.command("COMMIT");
    } catch (const Error&) {
        if (link_.isInTransaction() && !link_.isBroken())
            link_.command("ROLLBACK");
        throw;
    }
    // Made again from the catalogue, the schemas lack nothing of it.
    lackedStructure.clear();
    link_.forgetStatements();
    // The server plans a table it has not yet looked at by the rows and pages that its indexes' building counted;
    // its measures of the values come from an ANALYZE, which would otherwise wait for its own daemon. That takes it
    // seconds, which no clerk waits for: they are taken on a connection of their own. That the rows are visible, by
    // which it reads a row's key from an index alone, the frozen copy has told it already.
    QStringList made;
    for (const DatabaseDefinition& database : catalogue_.databases)
        for (const TableDefinition& table : database.tables)
            made << tableIn(schemaOf(database), table);
    measurer_.renewed(made);
}

} // namespace nv::pg
