#include "support/office.h"

#include "core/settings_file.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "schema/schema.h"
#include "support/systems.h"

#include <QTemporaryDir>

namespace nv::test {
namespace {

/// In memory where the system offers that: every commit waits for the disk, and hundreds of tests commit.
std::shared_ptr<QTemporaryDir> freshFolder() {
    // Under Wine /dev/shm is a folder on drive Z, whose root is this machine's own.
    if (!onWindows) {
        auto inMemory = std::make_shared<QTemporaryDir>("/dev/shm/norvane-XXXXXX");
        if (inMemory->isValid())
            return inMemory;
    }
    return std::make_shared<QTemporaryDir>();
}

} // namespace

Office::Office() : temporary_(freshFolder()), folder_(temporary_->path()) {
    database_ = serverDatabaseFor(folder_);
    restart();
}

Office::Office(Office& other) : database_(other.database_), temporary_(other.temporary_), folder_(other.folder_) {
    restart();
}

Office::Office(const QString& folder) : folder_(folder) {
    database_ = serverDatabaseFor(folder_, false);
    restart();
}

Office::Office(const QString& folder, std::shared_ptr<ServerDatabase> database)
    : database_(std::move(database)), folder_(folder) {
    restart();
}

void Office::nameServer() {
    if (!database_)
        return;
    const QString path = os::realPath(Settings::fileName, folder_);
    if (!QFile::exists(path)) {
        // As a new folder's station would save them, so that it starts as it would without the file.
        Settings settings(folder_);
        settings.setServer(database_->address());
        settings.save();
    }
    // A test that wrote the file itself is given the name, and nothing else changes.
    SettingsFile settings = SettingsFile::read(path);
    if (settings.variables["_xdbname"].text() != database_->address().database) {
        settings.variables["_xdbname"] = database_->address().database;
        settings.write(path);
    }
    const QString data = QDir(folder_).filePath("data");
    if (database_->isNew() && QFile::exists(Store::fileOf(officeCatalogue().databases.front(), data))) {
        Store(officeCatalogue(), data, database_->address()).replaceWithFiles(data);
        database_->markFilled();
    }
}

Office::~Office() = default;

void Office::restart() {
    station_.reset();
    nameServer();
    station_.emplace(folder_, fakes_.ports());
}

void Office::setClock(const QDateTime& time) {
    fakes_.clock.time = time;
    station().refreshToday();
}

Row Office::add(const QString& table, const Fields& fields) {
    Row row = store().newRow(table);
    for (const auto& [field, value] : fields)
        row.set(field, value);
    store().insert(table, row);
    return row;
}

QStringList Office::column(const QString& table, const QString& field) {
    QStringList texts;
    for (const Row& row : store().select("SELECT * FROM " + table + " ORDER BY rid"))
        texts << row.text(field);
    return texts;
}

QString Office::write(const QString& relativePath, const QString& text) {
    const QString path = QDir(folder_).filePath(relativePath);
    os::replaceFile(path, text.toUtf8());
    return path;
}

QString Office::read(const QString& relativePath) const {
    return QString::fromUtf8(os::readFile(QDir(folder_).filePath(relativePath)));
}

Printout Office::printout() {
    const std::vector<Printout> all = printouts();
    if (all.size() != 1)
        throw Error(QString("%1 printouts; messages: %2").arg(all.size()).arg(messages().join(" / ")));
    return all.front();
}

QStringList Office::messages() {
    QStringList texts;
    for (const Message& message : std::exchange(fakes_.dialogs.shown, {}))
        texts << message.text;
    return texts;
}

} // namespace nv::test
