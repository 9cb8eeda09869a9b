#include "platform/store/database_file.h"

#include "platform/os/replace_file.h"
#include "platform/store/sql/statement.h"
#include "platform/store/sql/text.h"

#include <QFileInfo>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace nv {
namespace {

[[noreturn]] void refuseDamaged(const QString& path, const QString& finding) {
    throw StoreError(QString("資料檔已損壞,請由備份還原 (%1: %2)").arg(path, finding));
}

/// The checks that a seal stands for: to be raised whenever checkCopy() or Field::carriedWhole() find more than they
/// did, so that no file sealed before is taken as checked by them.
constexpr quint64 sealedChecks = 1;
/// Where a database file's header keeps the seal: the user version and the application id, two big-endian words.
constexpr qint64 sealWords[] = {60, 68};
constexpr qint64 headerBytes = 100;

/// A sum of every byte of a file, as quick as the file is read: four lanes of 64-bit words, each word multiplied
/// into its lane and the lane turned, so that a changed, moved or missing byte anywhere changes it. The seal's own
/// words count as nought.
class ContentSum {
public:
    void add(const char* bytes, qint64 size) {
        if (bytes_ < headerBytes) {
            // The header is summed from a copy of it with the seal left out.
            char header[headerBytes] = {};
            const qint64 taken = std::min(size, headerBytes - bytes_);
            std::memcpy(header, bytes, static_cast<std::size_t>(taken));
            for (const qint64 word : sealWords)
                for (qint64 at = word; at < word + 4; ++at)
                    if (at >= bytes_ && at < bytes_ + taken)
                        header[at - bytes_] = 0;
            take(header, taken);
            bytes += taken;
            size -= taken;
        }
        take(bytes, size);
    }

    quint64 value() const {
        // The rest of a stripe, made whole with noughts.
        quint64 lanes[4] = {lanes_[0], lanes_[1], lanes_[2], lanes_[3]};
        if (pending_ > 0) {
            char rest[stripe] = {};
            std::memcpy(rest, stripe_, static_cast<std::size_t>(pending_));
            for (int lane = 0; lane < 4; ++lane)
                lanes[lane] = mixed(lanes[lane], wordAt(rest + 8 * lane));
        }
        quint64 sum = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
                      std::rotl(lanes[3], 18) + static_cast<quint64>(bytes_);
        sum ^= sum >> 33;
        sum *= prime2;
        sum ^= sum >> 29;
        sum *= prime3;
        sum ^= sum >> 32;
        // Nought is no seal.
        return sum == 0 ? 1 : sum;
    }

private:
    static constexpr qint64 stripe = 32;
    static constexpr quint64 prime1 = 11400714785074694791ULL;
    static constexpr quint64 prime2 = 14029467366897019727ULL;
    static constexpr quint64 prime3 = 1609587929392839161ULL;

    static quint64 wordAt(const char* bytes) {
        quint64 word;
        std::memcpy(&word, bytes, sizeof word);
        return qFromLittleEndian(word);
    }
    static quint64 mixed(quint64 lane, quint64 word) { return std::rotl(lane + word * prime2, 31) * prime1; }

    void take(const char* bytes, qint64 size) {
        bytes_ += size;
        while (size > 0 && (pending_ > 0 || size < stripe)) {
            const qint64 taken = std::min(size, stripe - pending_);
            std::memcpy(stripe_ + pending_, bytes, static_cast<std::size_t>(taken));
            pending_ += taken;
            bytes += taken;
            size -= taken;
            if (pending_ == stripe) {
                stir(stripe_);
                pending_ = 0;
            }
        }
        for (; size >= stripe; bytes += stripe, size -= stripe)
            stir(bytes);
        if (size > 0) {
            std::memcpy(stripe_, bytes, static_cast<std::size_t>(size));
            pending_ = size;
        }
    }
    void stir(const char* bytes) {
        for (int lane = 0; lane < 4; ++lane)
            lanes_[lane] = mixed(lanes_[lane], wordAt(bytes + 8 * lane));
    }

    quint64 lanes_[4] = {prime1 + prime2 + sealedChecks, prime2, sealedChecks, 0 - prime1};
    char stripe_[stripe] = {};
    qint64 pending_ = 0;
    qint64 bytes_ = 0;
};

/// Reads the open `file` from its start to its end, handing each piece to `take`, and answers its sum. Throws
/// FileError when a read fails.
quint64 readSumming(QFile& file, const std::function<void(const char* bytes, qint64 size)>& take = {}) {
    constexpr qint64 piece = 4 << 20;
    std::vector<char> buffer(piece);
    ContentSum sum;
    for (;;) {
        const qint64 read = file.read(buffer.data(), piece);
        if (read < 0)
            throw FileError("無法讀取檔案", file.fileName(), file.errorString());
        if (read == 0)
            return sum.value();
        sum.add(buffer.data(), read);
        if (take)
            take(buffer.data(), read);
    }
}

/// The seal that the header of the open `file` carries; nothing when it has none.
std::optional<quint64> sealIn(QFile& file) {
    quint64 sum = 0;
    for (const qint64 word : sealWords) {
        char bytes[4] = {};
        if (!file.seek(word) || file.read(bytes, 4) != 4)
            return std::nullopt;
        sum = sum << 32 | qFromBigEndian<quint32>(bytes);
    }
    file.seek(0);
    return sum == 0 ? std::nullopt : std::optional(sum);
}

} // namespace

quint64 SealedFile::sumOf(const QString& path) {
    QFile file(path);
    os::openToRead(file);
    return readSumming(file);
}

void SealedFile::seal(const QString& path, std::optional<quint64> sum) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw os::writeFailure(path, file.errorString());
    const quint64 value = sum.value_or(0);
    const quint32 words[] = {static_cast<quint32>(value >> 32), static_cast<quint32>(value)};
    for (int at = 0; at < 2; ++at) {
        char bytes[4];
        qToBigEndian(words[at], bytes);
        if (!file.seek(sealWords[at]) || file.write(bytes, 4) != 4)
            throw os::writeFailure(path, file.errorString());
    }
    os::syncToDisk(file);
}

bool SealedFile::isSealed(const QString& path) {
    if (DatabaseFile::hasJournal(path))
        return false;
    QFile file(path);
    os::openToRead(file);
    const std::optional<quint64> seal = sealIn(file);
    return seal && readSumming(file) == *seal;
}

bool SealedFile::copyWhole(const QString& from, const QString& to) {
    QFile source(from);
    os::openToRead(source);
    const std::optional<quint64> seal = sealIn(source);
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw os::writeFailure(to, target.errorString());
    const quint64 copied = readSumming(source, [&](const char* bytes, qint64 size) {
        if (target.write(bytes, size) != size)
            throw os::writeFailure(to, target.errorString());
    });
    os::syncToDisk(target);
    return seal && copied == *seal;
}

void DatabaseFile::requireContent(const QString& path) {
    constexpr qint64 smallestPage = 512;
    const QFileInfo file(path);
    if (!file.isFile())
        throw StoreError(QString("找不到資料檔 %1").arg(path));
    if (file.size() < smallestPage)
        refuseDamaged(path, "檔案沒有內容");
}

bool DatabaseFile::hasJournal(const QString& path) {
    return QFileInfo::exists(path + "-journal") || QFileInfo::exists(path + "-wal");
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

std::optional<quint64> DatabaseFile::checkCopy(const DatabaseDefinition* values, FaultyValue faulty) {
    // The check walks the file's trees, whose pages lie all over it: read from the disk in that order, one page at a
    // time, the copy of a million customers took six minutes where reading it end to end takes half of one. Read so
    // first, the file is walked in the system's cache wherever memory holds it; the same read sums it for its seal.
    std::optional<quint64> seal = SealedFile::sumOf(path_);
    if (!values)
        seal.reset();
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
        if (!sieve.mayBeFaulty.isEmpty() && expected.at(static_cast<int>(sums.size())).number().toInteger() != 0) {
            try {
                checkSievedRows(*definition, sieve);
            } catch (const ValueError&) {
                if (faulty == FaultyValue::Refused)
                    throw;
                seal.reset();
            }
        }
        for (qsizetype at = 0; at < indexes.size(); ++at) {
            sql::Statement entries(*connection_, "SELECT " + sums[at] + " FROM " + sql::quoted(table) + " INDEXED BY " +
                                                     sql::quoted(indexes[at]));
            entries.step();
            if (entries.firstValue() != expected.at(static_cast<int>(at)))
                refuseDamaged(path_, QString("索引 %1 與資料表 %2 不符").arg(indexes[at], table));
        }
    }
    return seal;
}

void checkIntegrity(const Catalogue& catalogue, const QString& folder) {
    for (const DatabaseDefinition& database : catalogue.databases)
        DatabaseFile(Store::fileOf(database, folder)).checkIntegrity();
}

void checkCopies(const Catalogue& catalogue, const QString& folder) {
    for (const DatabaseDefinition& database : catalogue.databases) {
        const QString path = Store::fileOf(database, folder);
        DatabaseFile::requireContent(path);
        if (!SealedFile::isSealed(path))
            DatabaseFile(path).checkCopy();
    }
}

} // namespace nv
