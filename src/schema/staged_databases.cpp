#include "schema/staged_databases.h"

#include "platform/store/store.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>

namespace nv {
namespace {

using namespace std::chrono_literals;

/// While a folder of this name exists, the files in it are the office's data.
const QString decidedName = "rebuilt";

QString madeFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw FileError("無法建立資料夾", folder);
    return folder;
}

/// In the decided folder, where the replaced databases go, relative to the data folder, which may be reached by
/// another name at the next start.
const QString keptName = "kept-in";

/// Erases what a killed process had written aside under names that end in `ending`.
void eraseLeftovers(const QString& dataFolder, const QString& ending) {
    for (const QFileInfo& entry : QDir(dataFolder).entryInfoList({"~*-" + ending})) {
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

/// Copies rather than moves, so that it can be cut short at any point and run again.
void swapIn(const QString& dataFolder) {
    const QString decided = QDir(dataFolder).filePath(decidedName);
    const QString keptIn = QDir(decided).filePath(keptName);
    const QString kept = QFile::exists(keptIn)
                             ? QDir::cleanPath(QDir(dataFolder).filePath(QString::fromUtf8(os::readFile(keptIn))))
                             : QString();
    os::Replacement replacement;
    for (const DatabaseDefinition& database : officeCatalogue().databases) {
        QFile fresh(Store::fileOf(database, decided));
        if (!fresh.exists())
            continue;
        const QString target = Store::fileOf(database, dataFolder);
        // Kept before it is replaced; a copy already there was made by a swap that was cut short.
        if (!kept.isEmpty() && QFile::exists(target) && !QFile::exists(Store::fileOf(database, kept)))
            os::keepCopy(target, Store::fileOf(database, kept));
        // The old file's journal would be played back into the new one.
        replacement.remove(target + "-journal");
        if (!fresh.copy(replacement.aside(target)))
            throw FileError("無法寫入檔案", target, fresh.errorString());
    }
    replacement.remove(decided);
    replacement.commit();
}

} // namespace

StagedDatabases::StagedDatabases(const QString& dataFolder)
    : dataFolder_(madeFolder(dataFolder)), lock_(QDir(dataFolder).filePath("build.lock")) {
    if (!lock_.acquire(os::LockMode::Exclusive, 30s))
        throw Error("其他工作站正在建立資料庫,請稍後再試");
    if (isSwapPending(dataFolder_)) {
        swapIn(dataFolder_);
        eraseLeftovers(dataFolder_, "*.sqlite");
    }
    eraseLeftovers(dataFolder_, decidedName);
    folder_ = madeFolder(decision_.aside(QDir(dataFolder_).filePath(decidedName)));
}

void StagedDatabases::commit(const QString& kept) {
    if (!kept.isEmpty())
        os::replaceFile(QDir(folder_).filePath(keptName), QDir(dataFolder_).relativeFilePath(kept).toUtf8());
    decision_.commit();
    try {
        swapIn(dataFolder_);
    } catch (const Error&) {
        // The office goes on with its old files, so the next start must not swap these in over its work.
        os::Replacement withdrawal;
        withdrawal.remove(QDir(dataFolder_).filePath(decidedName));
        withdrawal.commit();
        // Its copies may be second names of the files that stay in use, which would change with them.
        if (!kept.isEmpty())
            QDir(kept).removeRecursively();
        throw;
    }
}

bool StagedDatabases::isSwapPending(const QString& dataFolder) {
    return QDir(dataFolder).exists(decidedName);
}

} // namespace nv
