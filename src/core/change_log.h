#pragma once

#include "platform/store/cursor.h"
#include "platform/store/server_address.h"

#include <memory>
#include <optional>

namespace nv {

class Station;
class Store;

struct LogEntry {
    QString caption; ///< Of the form.
    QString key;     ///< The document on screen, or what was done.
    QString control; ///< The name of the button.
    QString mark;
    QString note;
    QString remark;
};

/// The log's own store, on the station's server when it has one. Another station sees it as open while it lives.
std::unique_ptr<Store> openChangeLog(Station& station);
/// The file that holds the log when the office keeps its data in files.
QString changeLogPath(const Station& station);
/// Adds a row to the change log `sysnvlog`, when there is one and it is not switched off.
void insertlog(Station& station, const LogEntry& entry);

/// Makes the change log anew, empty. One that is there is moved into the folder `upd` first.
void Crtnvlog(Station& station);
/// For start-up: makes the log when it is absent, or is not of the present layout.
void prepareChangeLog(Station& station);

/// Puts a copy of the log where the station keeps it in place of the log at `to`: the server, or the working folder's
/// file when `to` is nothing. Nothing when the station keeps no log. For the move of the office's data.
void copyChangeLog(Station& station, const std::optional<ServerAddress>& to);

/// The rows of the log, oldest first; none when there is no log.
Cursor changeLogRows(Station& station);
int changeLogCount(Station& station);
/// Writes every row to `upd/nvlog<yyyymmdd>_<hh>.csv`, or to the next free name after it, and only then empties the
/// log. Gives the archive's path, or nothing while another station has the log open, which is then left as it is.
/// Throws Error, and the log is then as it was.
std::optional<QString> archiveChangeLog(Station& station);

} // namespace nv
