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
    connection_->copyTo({{"main", path}});
}

QStringList DatabaseFile::fieldsOf(const QString& table) {
    QStringList fields;
    sql::Statement statement(*connection_, "SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
    while (statement.step())
        fields << statement.firstValue().text().toLower();
    return fields;
}

std::vector<Field> DatabaseFile::declaredFields(const QString& table) {
    std::vector<Field> fields;
    sql::Statement statement(*connection_, "SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {table});
    while (statement.step()) {
        const Row column = statement.row();
        const QString name = column.text("name").toLower();
        fields.push_back(sql::declaredField(name, column.text("type")).value_or(Field{name, FieldType::Memo}));
    }
    return fields;
}

namespace {

/// A field as maybefaulty() takes it: "C10", "N14.2", "I", "D", "L", "M".
QString kindOf(const Field& field) {
    switch (field.type) {
    case FieldType::Character:
        return QString("C%1").arg(field.width);
    case FieldType::Numeric:
        return QString("N%1.%2").arg(field.width).arg(field.decimals);
    case FieldType::Integer:
        return "I";
    case FieldType::Date:
        return "D";
    case FieldType::Logical:
        return "L";
    case FieldType::Memo:
        return "M";
    }
    return "M";
}

} // namespace

/// The fields of a file's table that a table of the program also has, with the sieve of its rows.
struct DatabaseFile::Sieve {
    std::vector<Field> fields;
    QStringList columns{"rowid AS rid"}; ///< Each value as a text, for the exact check.
    QString mayBeFaulty;                 ///< True for a row that may hold a faulty value.
};

DatabaseFile::Sieve DatabaseFile::sieveOf(const TableDefinition& table) {
    Sieve sieve;
    QStringList kinds;
    QStringList values;
    for (const QString& name : fieldsOf(table.name)) {
        if (!table.columns->has(name))
            continue;
        sieve.fields.push_back(table.columns->field(name));
        // As texts, as SQLite keeps them: converted by the types that the file declares, or by those of earlier
        // rows, a faulty value would come empty or stop the read. Numbers with decimals are texts already.
        sieve.columns << QString(
                             "CASE typeof(%1) WHEN 'real' THEN printf('%.10f', %1) ELSE CAST(%1 AS TEXT) END AS v%2")
                             .arg(sql::quoted(name))
                             .arg(sieve.fields.size());
        kinds << kindOf(sieve.fields.back());
        values << sql::quoted(name);
    }
    // SQLite passes a function at most 127 arguments, fewer than the fields of the widest tables: each call sieves
    // a part of them.
    constexpr qsizetype fieldsAtOnce = 100;
    QStringList calls;
    for (qsizetype first = 0; first < kinds.size(); first += fieldsAtOnce)
        calls << QString("maybefaulty('%1', %2)")
                     .arg(kinds.mid(first, fieldsAtOnce).join(' '), values.mid(first, fieldsAtOnce).join(", "));
    sieve.mayBeFaulty = calls.join(" OR ");
    return sieve;
}

void DatabaseFile::checkSievedRows(const TableDefinition& table, const Sieve& sieve) {
    sql::Statement rows(*connection_, QString("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid")
                                          .arg(sieve.columns.join(", "), sql::quoted(table.name), sieve.mayBeFaulty));
    while (rows.step()) {
        const Row row = rows.row();
        for (std::size_t index = 0; index < sieve.fields.size(); ++index) {
            try {
                sieve.fields[index].carriedWhole(row.at(static_cast<int>(index)));
            } catch (const ValueError& error) {
                throw incomingRowError(table.name, row.id(), error);
            }
        }
    }
}

void DatabaseFile::checkValues(const TableDefinition& table) {
    if (!hasTable(table.name))
        return;
    if (const Sieve sieve = sieveOf(table); !sieve.fields.empty())
        checkSievedRows(table, sieve);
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

void DatabaseFile::checkCopy(const DatabaseDefinition* values) {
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
        // The values are sieved in the same pass over the table's rows.
        const TableDefinition* definition = nullptr;
        if (values)
            for (const TableDefinition& each : values->tables)
                if (each.name.compare(table, Qt::CaseInsensitive) == 0)
                    definition = &each;
        const Sieve sieve = definition ? sieveOf(*definition) : Sieve{};
        QStringList read = sums;
        if (!sieve.mayBeFaulty.isEmpty())
            read << "max(" + sieve.mayBeFaulty + ')';
        if (read.isEmpty())
            continue;
        // The table once for all its indexes, then each index alone, read in its own order from end to end.
        sql::Statement rows(*connection_, "SELECT " + read.join(", ") + " FROM " + sql::quoted(table) + " NOT INDEXED");
        rows.step();
        const Row expected = rows.row();
        if (!sieve.mayBeFaulty.isEmpty() && expected.at(static_cast<int>(sums.size())).number().toInteger() != 0)
            checkSievedRows(*definition, sieve);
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

void checkCopies(const Catalogue& catalogue, const QString& folder) {
    for (const DatabaseDefinition& database : catalogue.databases)
        DatabaseFile(Store::fileOf(database, folder)).checkCopy();
}

} // namespace nv
