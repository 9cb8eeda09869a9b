#pragma once

#include "core/station.h"
#include "support/fake_ports.h"
#include "support/printing.h"
#include "support/test_server.h"

#include <gmock/gmock.h>

class QTemporaryDir;

namespace nv::test {

/// A matcher for a text that contains `part`: `EXPECT_THAT(office.messages(), ElementsAre(Says("不成功")))`.
MATCHER_P(Says, part, "") {
    return QString(arg).contains(part);
}

using Fields = std::vector<std::pair<QString, Value>>;

/// One workstation on fake ports. Its clock stands at 10:30 on Monday 16 June 2025.
class Office {
public:
    /// In a fresh working folder, which goes when the last workstation in it does.
    Office();
    /// A second workstation in the working folder of `other`.
    explicit Office(Office& other);
    /// In a working folder that the caller owns.
    explicit Office(const QString& folder);
    /// In a working folder that the caller owns, whose settings name `database` on the test server when there is one,
    /// a database that the caller holds and has filled.
    Office(const QString& folder, std::shared_ptr<ServerDatabase> database);
    ~Office();

    Station& station() { return *station_; }
    Store& store() { return station_->store(); }
    Settings& settings() { return station_->settings(); }
    const QString& folder() const { return folder_; }
    FakePorts& fakes() { return fakes_; }

    /// Ends the program and starts it again: settings that were not saved are gone.
    void restart();
    /// From now on the settings file alone says where the databases are, as for an office moved off its server.
    /// The test server's database is dropped when the caller lets go of it.
    [[nodiscard]] std::shared_ptr<ServerDatabase> leaveServer() { return std::exchange(database_, nullptr); }
    /// Sets the clock, and the working date with it.
    void setClock(const QDateTime& time);

    /// Stores a row: `add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}})`.
    Row add(const QString& table, const Fields& fields);
    /// One field of every row of a table, in stored order.
    QStringList column(const QString& table, const QString& field);
    /// Writes a UTF-8 file, making its folder, and gives its full path.
    QString write(const QString& relativePath, const QString& text);
    QString read(const QString& relativePath) const;

    /// Queues the answer to the next question. Without one a question is answered No or Cancel.
    void answer(Answer answer) { fakes_.dialogs.answers.push_back(answer); }
    /// Runs while each message box waits, as what happens elsewhere meanwhile.
    void whileShown(std::function<void(const Message&)> happening) { fakes_.dialogs.whileShown = std::move(happening); }
    /// Queues the answer to the next file or folder dialog. Without one it is cancelled.
    void willChoose(const QString& path) { fakes_.dialogs.choices.push_back(path); }

    // Each of these takes what was recorded since it was last called.
    QStringList messages();
    QStringList waitWindows() { return std::exchange(fakes_.dialogs.waitWindows, {}); }
    QStringList openedDocuments() { return std::exchange(fakes_.documents.opened, {}); }
    std::vector<Printout> printouts() { return std::exchange(fakes_.printer.printouts, {}); }
    /// The one print job or preview; throws when there were none or several.
    Printout printout();
    std::vector<FakeMailClient::Handed> mails() { return std::exchange(fakes_.mail.handed, {}); }

private:
    /// On a test server, the working folder's settings name a database of the office's own, into which the data of
    /// a folder that has databases as files, such as a sample office, is moved at the start.
    void nameServer();

    std::shared_ptr<ServerDatabase> database_; ///< Dropped after the folder's last workstation, before its folder.
    std::shared_ptr<QTemporaryDir> temporary_;
    QString folder_;
    FakePorts fakes_;
    std::optional<Station> station_;
};

} // namespace nv::test
