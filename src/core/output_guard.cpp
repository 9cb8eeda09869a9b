#include "core/output_guard.h"

#include "core/change_log.h"
#include "core/station.h"
#include "platform/os/paths.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <set>

namespace nv {
namespace {

using Identities = std::set<os::FileIdentity>;

/// What only the rules that own them may write, in the working folder.
struct OwnPlaces {
    explicit OwnPlaces(const Station& station)
        : bak(station.path("bak")), folders{station.path("data"), bak, station.path("prg"), station.path("rpt")},
          files{station.settings().path(), station.path(Settings::keyFileName), changeLogPath(station),
                changeLogPath(station) + "-journal"},
          working(station.folder()) {}

    QString bak;
    QStringList folders;
    QStringList files;
    QString working;
};

/// Whether `name` is that of a transfer set's file, which may lie in `bak`.
bool isTransferSetName(const QString& name) {
    static const QRegularExpression pattern(R"(^\d{8}_\w+\.(dbf|fpt)$)", QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

Identities identitiesOf(const QStringList& paths) {
    Identities found;
    for (const QString& path : paths)
        if (const auto identity = os::identityOf(path))
            found.insert(*identity);
    return found;
}

/// The own files and every file within the own folders, but a transfer set's files in `bak`, which are the clerk's.
Identities ownFiles(const OwnPlaces& own) {
    Identities found = identitiesOf(own.files);
    const auto bak = os::identityOf(own.bak);
    for (const QString& folder : own.folders) {
        const auto kinds = QDir::Files | QDir::Hidden | QDir::System;
        for (QDirIterator entries(folder, kinds, QDirIterator::Subdirectories); entries.hasNext();) {
            const QFileInfo entry = entries.nextFileInfo();
            if (isTransferSetName(entry.fileName()) && bak && os::identityOf(entry.path()) == bak)
                continue;
            if (const auto identity = os::identityOf(entry.filePath()))
                found.insert(*identity);
        }
    }
    return found;
}

/// The working folder and every folder that holds it: a folder among them holds the own files too.
Identities holdersOfOwnFiles(const OwnPlaces& own) {
    QStringList holders;
    for (QDir folder(own.working);;) {
        holders << folder.absolutePath();
        if (!folder.cdUp())
            break;
    }
    return identitiesOf(holders);
}

/// Whether `path` is or lies within one of the own files by what the system knows them by. A member of a transfer
/// set may lie directly in `bak`.
bool isOwnByIdentity(const OwnPlaces& own, const QString& path, bool isSetMember) {
    const Identities folders = identitiesOf(own.folders);
    const auto bak = os::identityOf(own.bak);
    const QFileInfo target(path);
    if (const auto identity = os::identityOf(path)) {
        if (folders.contains(*identity))
            return true;
        if (target.isDir() ? holdersOfOwnFiles(own).contains(*identity) : ownFiles(own).contains(*identity))
            return true;
    }
    // Every folder on the way up that exists: the file would be written within it.
    QString folder = target.absolutePath();
    for (int level = 1;; ++level) {
        const auto identity = os::identityOf(folder);
        if (identity && folders.contains(*identity) && !(isSetMember && level == 1 && identity == bak))
            return true;
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return false;
        folder = up;
    }
}

/// Throws Refusal when `path` is one of the own files, by name or by identity.
void refuseOwn(const Station& station, const QString& path, bool isSetMember) {
    const OwnPlaces own(station);
    const bool isSetMemberName = isSetMember && isTransferSetName(QFileInfo(path).fileName());
    const bool inBak = isSetMemberName && os::placeOf(QFileInfo(path).absolutePath()) == os::placeOf(own.bak);
    const auto overlapsOwn = [&](const QString& place) {
        return os::overlaps(path, place) && !(inBak && place == own.bak);
    };
    const bool ownByName = std::ranges::any_of(own.folders, overlapsOwn) || std::ranges::any_of(own.files, overlapsOwn);
    if (ownByName || isOwnByIdentity(own, path, isSetMemberName))
        throw Refusal(station.text("W" + os::shownPath(path) + " 是系統自己的檔案,不可作為輸出檔,未作任何變更",
                                   "W" + os::shownPath(path) +
                                       " is one of the system's own files and cannot be written; nothing changed"));
}

} // namespace

QString outputPath(const Station& station, const QString& written) {
    const QString path = station.path(written);
    refuseOwn(station, path, false);
    return path;
}

QString transferSetFolder(const Station& station, const QString& written, const QStringList& members) {
    const QString folder = station.path(written);
    for (const QString& member : members)
        refuseOwn(station, QDir(folder).filePath(member), true);
    return folder;
}

} // namespace nv
