#pragma once

#include <QString>

#include <functional>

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

/// Puts the databases of `folders.source` in place of those in `folders.target`, and the source's settings file, when
/// it has one, in place of the working folder's, which goes on naming the store in use: files or the server. The source
/// may be a weekday backup, which keeps the databases in its `data` beside the settings file. Databases of an older
/// structure are brought into this version's, as the structure update does.
///
/// Everything is checked before anything changes: the source's databases and its settings file, whole and readable,
/// and the room for what is written, the settings file aside and a copy of the databases that are replaced, in a
/// dated folder of `bak`, whose path it gives (empty when the target held none). Refused while another station works
/// in the target. Throws Refusal naming the cause, and then nothing has changed; a kill midway leaves the old data or
/// the whole new one.
QString restoreData(Station& station, const DataFolders& folders, const BeforeSwap& beforeSwap = {});

} // namespace nv
