#pragma once

#include "platform/store/store.h"

namespace nv {
namespace sql {
class Connection;
}

/// One of our database files, of any structure, opened only to be read: a backup, or the data of an older version.
/// It creates and changes no file. Every failure throws StoreError.
class DatabaseFile {
public:
    /// Throws unless a file with something in it is at `path`. SQLite would take an empty one for a new database.
    static void requireContent(const QString& path);

    explicit DatabaseFile(const QString& path);
    ~DatabaseFile();

    /// In the order of their creation.
    QStringList tables();
    bool hasTable(const QString& table);
    int rowCount(const QString& table);
    /// Hands over the rows in stored order, with the fields that the table has in this file, until `visit` answers
    /// false.
    void scan(const QString& table, const std::function<bool(const Row&)>& visit);

    /// Makes a copy of the file at `path`, page for page, as it stands at one moment; the file itself is only read.
    void copyTo(const QString& path);
    /// Throws ValueError naming the table, the row and the field of the first value in the file's table that the
    /// field of `table` of the same name would not store whole (Field::carriedWhole()). Fields that only one of the
    /// two has are not looked at. One pass over the table, which reads whole only the rows that may be at fault.
    void checkValues(const TableDefinition& table);
    /// The fields of the file's table, in lower case, in their order.
    QStringList fieldsOf(const QString& table);
    /// The same with the types that the file declares, as a read of the table takes them: a memo where the type is
    /// none of ours.
    std::vector<Field> declaredFields(const QString& table);

    /// What the file declares of its tables, fields, indexes and views, to tell two structures apart.
    QStringList structure();
    /// Reads every page and index, and throws when something is damaged. It seeks each row's entry in each index,
    /// comparing texts in Big5 order: the time grows faster than the file, and at a million customers it is most of
    /// an hour's maintenance.
    void checkIntegrity();
    /// Reads every page once, and checks each index against its table by what they hold, without a seek; throws
    /// when something is damaged. Its time grows with the file, as a copy's does: the check of a backup. Given the
    /// database's definition, it checks every value too, as checkValues() does, in the same pass over each table.
    void checkCopy(const DatabaseDefinition* values = nullptr);

private:
    struct Sieve;
    Sieve sieveOf(const TableDefinition& table);
    void checkSievedRows(const TableDefinition& table, const Sieve& sieve);
    /// The texts of the first column of what `sql` selects, in its order.
    QStringList firstColumn(const QString& sql);

    QString path_;
    std::unique_ptr<sql::Connection> connection_;
};

/// Throws StoreError unless `folder` holds every database of the catalogue, each sound.
void checkIntegrity(const Catalogue& catalogue, const QString& folder);
/// The same by DatabaseFile::checkCopy(), in a time that grows with the files: the check of files that are to take
/// the place of the data.
void checkCopies(const Catalogue& catalogue, const QString& folder);

} // namespace nv
