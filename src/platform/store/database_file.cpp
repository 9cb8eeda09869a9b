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

QStringList DatabaseFile::tables() {
    sql::Statement statement(*connection_, "SELECT name FROM sqlite_schema WHERE type = 'table' "
                                           "AND name NOT GLOB 'sqlite_*' ORDER BY rowid");
    QStringList names;
    while (statement.step())
        names << statement.firstValue().text();
    return names;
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
    sql::Statement statement(*connection_, "SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_schema "
                                           "WHERE name NOT GLOB 'sqlite_*' ORDER BY type, name");
    QStringList declared;
    while (statement.step())
        declared << statement.firstValue().text();
    return declared;
}

void DatabaseFile::checkIntegrity() {
    sql::Statement statement(*connection_, "PRAGMA integrity_check(1)");
    statement.step();
    if (const QString finding = statement.firstValue().text(); finding != "ok")
        refuseDamaged(path_, finding.simplified());
}

void checkIntegrity(const Catalogue& catalogue, const QString& folder) {
    for (const DatabaseDefinition& database : catalogue.databases)
        DatabaseFile(Store::fileOf(database, folder)).checkIntegrity();
}

} // namespace nv
