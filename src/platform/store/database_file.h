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
    /// Whether a journal or log beside the file at `path` holds pages that the file lacks, which SQLite would take in.
    static bool hasJournal(const QString& path);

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
    /// How checkCopy() takes a value that the program's field would not store whole.
    enum class FaultyValue {
        Refused, ///< Throws ValueError, as checkValues() does.
        Noted,   ///< Answers no seal: a copy of the office's own data is made all the same.
    };
    /// Reads every page once, and checks each index against its table by what they hold, without a seek; throws
    /// when something is damaged. Its time grows with the file, as a copy's does: the check of a backup. Given the
    /// database's definition, it checks every value too, as checkValues() does, in the same pass over each table.
    /// Answers the seal that the file may be given (SealedFile) when pages, indexes and every value were found sound.
    std::optional<quint64> checkCopy(const DatabaseDefinition* values = nullptr,
                                     FaultyValue faulty = FaultyValue::Refused);

private:
    struct Sieve;
    Sieve sieveOf(const TableDefinition& table);
    void checkSievedRows(const TableDefinition& table, const Sieve& sieve);
    /// The texts of the first column of what `sql` selects, in its order.
    QStringList firstColumn(const QString& sql);

    QString path_;
    std::unique_ptr<sql::Connection> connection_;
};

/// The seal of a database file: a sum of all its bytes, kept in the two words of its header that SQLite leaves to the
/// program (its user version and application id, which the sum counts as nought), and given only to a file whose
/// pages, indexes and values were checked and found sound (DatabaseFile::checkCopy()). A file whose bytes still give
/// its seal is that file: it needs no second check, only a read, as quick as a copy. Any commit to it changes its
/// header (SQLite counts every change there), and so breaks the seal.
class SealedFile {
public:
    /// The sum of the file at `path` as a seal counts it. Throws FileError.
    static quint64 sumOf(const QString& path);
    /// Gives the file at `path`, which nothing has open, the seal `sum`, or takes its seal away with nothing. Throws
    /// FileError.
    static void seal(const QString& path, std::optional<quint64> sum);
    /// Whether the file at `path` carries a seal that its bytes give: one read of it. Never for a file with a journal
    /// beside it (DatabaseFile::hasJournal()). Throws FileError.
    static bool isSealed(const QString& path);
    /// Copies the file `from`, which has no journal and which nothing writes meanwhile, byte for byte to `to`, with its
    /// seal, and answers whether the bytes copied give that seal. Throws FileError.
    static bool copyWhole(const QString& from, const QString& to);
};

/// Throws StoreError unless `folder` holds every database of the catalogue, each sound.
void checkIntegrity(const Catalogue& catalogue, const QString& folder);
/// The same by DatabaseFile::checkCopy(), in a time that grows with the files: the check of files that are to take
/// the place of the data. A sealed file (SealedFile) is only read.
void checkCopies(const Catalogue& catalogue, const QString& folder);

} // namespace nv
