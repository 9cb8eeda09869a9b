#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace nv {

class Station;

/// The folders of a backup or a restore as the clerk typed them. A relative folder is taken from the working folder,
/// and a missing closing separator does not matter.
struct DataFolders {
    QString source;
    QString target;
};

/// Is called once the new copy is whole, just before it takes the place of the old one.
using BeforeSwap = std::function<void()>;

/// Copies the databases of `folders.source` into `folders.target`, with the working folder's settings file. The copy is
/// made aside and checked; only then does it take the place of the databases and the settings file that the target
/// held, and no other file there is touched. The station's own data folder is refused as the target: that is a
/// restore. Throws Refusal with the message for the clerk, and then nothing has changed.
void backUpData(Station& station, const DataFolders& folders, const BeforeSwap& beforeSwap = {});

/// A folder in `bak` named after this moment, `<yyyymmdd>_<hhmmss>`, not yet there: two copies within one second are
/// both kept, the second with a number after the time. The system never erases these copies.
QString datedBackupFolder(Station& station);

/// Answers a question of the restore: whether to go on.
using Confirms = std::function<bool(const QString& question)>;

/// Puts the databases of `folders.source` in place of those in `folders.target`, and the source's settings file, when
/// it has one, in place of the working folder's, which goes on naming the store in use: files or the server. The source
/// may be a weekday backup, which keeps the databases in its `data` beside the settings file. Databases of an older
/// or newer structure are brought into this version's, as the structure update does. The source is only read.
///
/// Everything is checked before anything changes, and before anything is asked: the folders, the source's databases
/// whole and readable, and its settings file, readable and of this program. Then `confirms` is asked whether the
/// others have left, and, for databases of another structure, whether to go on without the tables that they lack and
/// the fields that this version does not know; a No changes nothing and gives nothing. Then every value is checked as
/// it is copied, as a store of this version would keep it; and the databases that are replaced are kept in a dated
/// folder of `bak`, whose path it gives (empty when the target held none). Refused while another station works in
/// the target. Throws Refusal naming the cause, and then nothing has changed. The data and the settings become the
/// office's together: a restore cut short at any moment leaves the office as it was or, at its next start, wholly
/// restored.
std::optional<QString> restoreData(Station& station, const DataFolders& folders, const Confirms& confirms,
                                   const BeforeSwap& beforeSwap = {});
/// The same, going on at every question.
QString restoreData(Station& station, const DataFolders& folders, const BeforeSwap& beforeSwap = {});

} // namespace nv
