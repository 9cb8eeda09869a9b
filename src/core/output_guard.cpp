#include "core/output_guard.h"

#include "core/change_log.h"
#include "core/station.h"
#include "platform/os/paths.h"

namespace nv {
namespace {

/// What only the rules that own them may write, in the working folder.
QStringList ownPlaces(const Station& station) {
    const QString log = changeLogPath(station);
    return {station.path("data"),
            station.path("bak"),
            station.path("prg"),
            station.path("rpt"),
            station.settings().path(),
            station.path(Settings::keyFileName),
            log,
            log + "-journal"};
}

} // namespace

QString outputPath(const Station& station, const QString& written) {
    const QString path = station.path(written);
    for (const QString& own : ownPlaces(station)) {
        if (os::overlaps(path, own))
            throw Refusal(station.text("W" + os::shownPath(path) + " 是系統自己的檔案,不可作為輸出檔,未作任何變更",
                                       "W" + os::shownPath(path) +
                                           " is one of the system's own files and cannot be written; nothing changed"));
    }
    return path;
}

} // namespace nv
