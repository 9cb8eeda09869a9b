#include "platform/store/database_file.h"

#include "platform/store/sql/statement.h"
#include "platform/store/sql/text.h"

#include <QFileInfo>

namespace nv {
namespace {

[[noreturn]] void refuseDamaged(const QString& path, const QString& finding) {
    throw StoreError(QString("資料檔已損壞,請由備份還原 (%1: %2)").arg(path, finding));
}

} // namespace

void DatabaseFile::requireContent(const QString& path) {
    constexpr qint64 smallestPage = 512;
    const QFileInfo file(path);
    if (!file.isFile())
        throw StoreError(QString("找不到資料檔 %1").arg(path));
    if (file.size() < smallestPage)
        refuseDamaged(path, "檔案沒有內容");
}

DatabaseFile::DatabaseFile(const QString& path) : path_(path) {
    requireContent(path);
    connection_ = std::make_unique<sql::Connection>(path, sql::Connection::Mode::ReadOnly);
}

DatabaseFile::~DatabaseFile() = default;

QStringList DatabaseFile::firstColumn(const QString& sql) {
    sql::Statement statement(*connection_, sql);
    QStringList texts;
    while (statement.step())
        texts << statement.firstValue().text();
    return texts;
}

QStringList DatabaseFile::tables() {
    return firstColumn(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT GLOB 'sqlite_*' ORDER BY rowid");
}

bool DatabaseFile::hasTable(const QString& table) {
    return tables().contains(table, Qt::CaseInsensitive);
}

int DatabaseFile::rowCount(const QString& table) {
    sql::Statement statement(*connection_, "SELECT count(*) FROM " + sql::quoted(table));
    statement.step();
    return statement.firstValue().integer();
}

void DatabaseFile::scan(const QString& table, const std::function<bool(const Row&)>& visit) {
    sql::Statement statement(*connection_, "SELECT * FROM " + sql::quoted(table) + " ORDER BY rowid");
    while (statement.step() && visit(statement.row())) {
    }
}

QStringList DatabaseFile::structure() {
    return firstColumn("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_schema "
                       "WHERE name NOT GLOB 'sqlite_*' ORDER BY type, name");
}

void DatabaseFile::checkIntegrity() {
    sql::Statement statement(*connection_, "PRAGMA integrity_check(1)");
    statement.step();
    if (const QString finding = statement.firstValue().text(); finding != "ok")
        refuseDamaged(path_, finding.simplified());
}

void DatabaseFile::checkCopy() {
    // The check walks the file's trees, whose pages lie all over it: read from the disk in that order, one page at a
    // time, the copy of a million customers took six minutes where reading it end to end takes half of one. Read so
    // first, the file is walked in the system's cache wherever memory holds it.
    if (QFile file(path_); file.open(QIODevice::ReadOnly)) {
        constexpr qint64 piece = 4 << 20;
        std::vector<char> buffer(piece);
        while (file.read(buffer.data(), piece) > 0) {
        }
    }
    {
        // Every page, the free ones too, and the order of the rows in each table: no index is sought.
        sql::Statement statement(*connection_, "PRAGMA quick_check(1)");
        statement.step();
        if (const QString finding = statement.firstValue().text(); finding != "ok")
            refuseDamaged(path_, finding.simplified());
    }
    for (const QString& table : tables()) {
        // Each index's fields, with the row id that every entry holds.
        QStringList indexes, sums;
        sql::Statement listed(*connection_,
                              "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? ORDER BY rowid",
                              {table});
        while (listed.step()) {
            const QString index = listed.firstValue().text();
            QStringList fields{"rowid"};
            sql::Statement described(*connection_, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", {index});
            while (described.step())
                fields << sql::quoted(described.firstValue().text());
            indexes << index;
            sums << "rowsum(" + fields.join(", ") + ')';
        }
        if (indexes.isEmpty())
            continue;
        // The table once for all its indexes, then each index alone, read in its own order from end to end.
        sql::Statement rows(*connection_, "SELECT " + sums.join(", ") + " FROM " + sql::quoted(table) + " NOT INDEXED");
        rows.step();
        const Row expected = rows.row();
        for (qsizetype at = 0; at < indexes.size(); ++at) {
            sql::Statement entries(*connection_, "SELECT " + sums[at] + " FROM " + sql::quoted(table) + " INDEXED BY " +
                                                     sql::quoted(indexes[at]));
            entries.step();
            if (entries.firstValue() != expected.at(static_cast<int>(at)))
                refuseDamaged(path_, QString("索引 %1 與資料表 %2 不符").arg(indexes[at], table));
        }
    }
}

void checkIntegrity(const Catalogue& catalogue, const QString& folder) {
    for (const DatabaseDefinition& database : catalogue.databases)
        DatabaseFile(Store::fileOf(database, folder)).checkIntegrity();
}

} // namespace nv
