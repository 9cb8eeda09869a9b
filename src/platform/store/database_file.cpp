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

void DatabaseFile::copyTo(const QString& path) {
    connection_->copyTo("main", path);
}

QStringList DatabaseFile::fieldsOf(const QString& table) {
    QStringList fields;
    sql::Statement statement(*connection_, "SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
    while (statement.step())
        fields << statement.firstValue().text().toLower();
    return fields;
}

namespace {

/// What a value of `field`, as SQLite keeps it, must be for the field to store it whole: a condition that every
/// faulty value meets and most sound ones do not, so that only rows that may be at fault are read whole and checked.
QString mayBeFaulty(const Field& field) {
    const QString column = sql::quoted(field.name);
    const QString hasNul = QString("instr(CAST(%1 AS BLOB), x'00') > 0").arg(column);
    switch (field.type) {
    case FieldType::Character:
        // Big5 takes no more bytes than UTF-8 does.
        return QString("length(CAST(%1 AS BLOB)) > %2 OR %3").arg(column).arg(field.width).arg(hasNul);
    case FieldType::Memo:
        return hasNul;
    case FieldType::Numeric:
    case FieldType::Integer: {
        // A negative number takes a digit less; compared, not through abs(), which fails on the lowest integer.
        const int whole =
            field.type == FieldType::Integer ? 10 : field.width - (field.decimals > 0 ? field.decimals + 1 : 0);
        const QString tooWide = field.type == FieldType::Numeric && field.width == 0
                                    ? QString("0")
                                    : QString("%1 >= 1e%2 OR %1 <= -1e%2").arg(column).arg(std::max(whole - 1, 0));
        return QString("typeof(%1) NOT IN ('integer', 'real', 'null') OR %2").arg(column, tooWide);
    }
    case FieldType::Date:
        return QString("typeof(%1) NOT IN ('text', 'null') OR (%1 <> '' AND date(%1) IS NOT %1)").arg(column);
    case FieldType::Logical:
        return QString("typeof(%1) NOT IN ('integer', 'null') OR %1 NOT IN (0, 1)").arg(column);
    }
    return "1";
}

} // namespace

void DatabaseFile::checkValues(const TableDefinition& table) {
    if (!hasTable(table.name))
        return;
    std::vector<Field> fields;
    QStringList columns{"rowid AS rid"};
    QStringList conditions;
    for (const QString& name : fieldsOf(table.name)) {
        if (!table.columns->has(name))
            continue;
        fields.push_back(table.columns->field(name));
        // As SQLite keeps them: converted by the types that the file declares, a faulty value would come empty.
        columns << QString("coalesce(%1, NULL) AS v%2").arg(sql::quoted(name)).arg(fields.size());
        conditions << '(' + mayBeFaulty(fields.back()) + ')';
    }
    if (fields.empty())
        return;
    sql::Statement rows(*connection_, QString("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid")
                                          .arg(columns.join(", "), sql::quoted(table.name), conditions.join(" OR ")));
    while (rows.step()) {
        const Row row = rows.row();
        const qint64 id = row.id();
        for (std::size_t index = 0; index < fields.size(); ++index) {
            try {
                fields[index].carriedWhole(row.at(static_cast<int>(index)));
            } catch (const ValueError& error) {
                throw incomingRowError(table.name, id, error);
            }
        }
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
