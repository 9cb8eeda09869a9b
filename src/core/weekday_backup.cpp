/*
 * Copies the office's databases, other data files, reports, programs and settings into a folder
 * for the current weekday. backup7 first settles everything that can stop it without harm: unsaved
 * entries, the drive, the target paths and the folder tree. Only then does copyOffice run its
 * steps in order, filling a folder set aside and putting it in place of the old one as the last
 * step. Helpers report a failure in copying by throwing, and backup7 turns that into a message.
 */
#include "core/weekday_backup.h"

#include "core/output_guard.h"
#include "core/station.h"
#include "platform/os/replace_file.h"

#include <QDir>

namespace nv {
namespace {

// Sizes both the step table in copyOffice and the progress text, so the two stay in agreement.
constexpr int stepCount = 7;

/// The real path of the backup drive; nothing when it is not there.
std::optional<QString> backupDrive(Station& station) {
    const QString written = station.settings().variable("_xbkdisk").text().trimmed();
    // `D` and `D:` both become `D:\`; anything longer is taken as a folder.
    const bool isLetter = written.size() == 1 || (written.size() == 2 && written.endsWith(':'));
    const QString path = station.path(isLetter ? written.left(1) + ":\\" : written);
    // Drive C is the station's own, so it is always there.
    if (path == station.path("C:\\"))
        QDir().mkpath(path);
    // An empty setting counts as no drive, whatever folder its path may resolve to.
    return !written.isEmpty() && QFileInfo(path).isDir() ? std::optional(path) : std::nullopt;
}

// Also stores the folder setting back, trimmed and without a final backslash. The last part of the
// path is `_xprogram` from its third character on.
QString treeRoot(Station& station, const QString& drive) {
    QString folder = station.settings().variable("_xbkdir").text().trimmed();
    if (folder.endsWith('\\'))
        folder.chop(1);
    station.settings().setVariable("_xbkdir", folder);
    return station.path(drive + '/' + folder + '/' + station.settings().variable("_xprogram").text().mid(2).trimmed());
}

bool makeTree(Station& station, const QString& root) {
    const QString question =
        station.text("Y備份目錄不存,產生備份目錄", "YBackup directory not exist, generate backup directory");
    // The user is asked only when the root itself is missing. Under an existing root, missing
    // weekday folders are added without a question.
    if (!QFileInfo(root).isDir() && !station.confirms(question + os::shownPath(root)))
        return false;
    // Qt counts Monday as 1 and Sunday as 7, the same numbers that dayOfWeek gives when backup7
    // chooses the folder.
    for (int weekday = Qt::Monday; weekday <= Qt::Sunday; ++weekday) {
        if (!QDir().mkpath(root + '/' + QString::number(weekday))) {
            station.msgbox(
                station.text("W備份目錄無法產生,請確認權限或磁碟空間是否足夠",
                             "WBackup directory can not generate,please check authority or disk space is sufficient"));
            return false;
        }
    }
    return true;
}

/// "資料整理中>1>>2--3--4--5--6--7--OK" once one step is done.
void showProgress(Station& station, int stepsDone) {
    QString text = station.text("C資料整理中>", "CData compilation>");
    for (int step = 1; step <= stepCount; ++step)
        text += QString::number(step) + (step <= stepsDone ? ">>" : "--");
    station.msgbox(text + "OK");
}

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw FileError("無法建立目錄", path);
}

// QFile::copy does not overwrite, so a target that already exists ends the backup with an error.
void copyFile(const QString& source, const QString& target) {
    if (QFile file(source); !file.copy(target))
        throw FileError("無法複製檔案", source, file.errorString());
}

/// The files of one folder, without its subfolders and without those whose names match one of `exceptions`.
void copyFiles(const QString& source, const QString& target, const QStringList& exceptions = {}) {
    // Listing an unreadable folder would give no files, just like an empty one, and the backup
    // would seem complete. A folder that does not exist is passed over as empty.
    if (const QFileInfo folder(source); folder.exists() && !folder.isReadable())
        throw FileError("無法讀取目錄", source);
    for (const QFileInfo& file : QDir(source).entryInfoList(QDir::Files)) {
        if (!QDir::match(exceptions, file.fileName()))
            copyFile(file.filePath(), target + '/' + file.fileName());
    }
}

/// The databases and their journals are live, and are copied by the store alone. Lock files hold no data.
QStringList databaseFiles(const Store& store) {
    QStringList names{"*.lock"};
    // The star at the end takes in the files beside a database whose names begin with its own, as
    // `x.sqlite*` matches `x.sqlite-wal`.
    for (const DatabaseDefinition& database : store.catalogue().databases)
        names << QFileInfo(Store::fileOf(database, store.folder())).fileName() + '*';
    return names;
}

void copyOffice(Station& station, const QString& weekdayFolder) {
    os::Replacement replacement;
    // The steps write only below this path. An exception in one of them skips the commit, which is
    // the last step.
    const QString copy = replacement.aside(weekdayFolder);
    const std::function<void()> steps[stepCount] = {
        [&] {
            // These folders come first because the later steps copy into them and do not create
            // them.
            std::ranges::for_each(QStringList{copy + "/rpt", copy + "/data", copy + "/prg"}, makeFolder);
        },
        [&] { station.store().snapshot(copy + "/data"); },
        [&] { copyFiles(station.store().folder(), copy + "/data", databaseFiles(station.store())); },
        [&] { copyFiles(station.path("rpt"), copy + "/rpt"); },
        [&] { copyFiles(station.path("prg"), copy + "/prg"); },
        [&] {
            // A station without a settings file is still backed up. The copy has a fixed name,
            // whatever the source is called.
            if (const QString settings = station.settings().path(); QFile::exists(settings))
                copyFile(settings, copy + "/SYSINIT.OVL");
        },
        [&] { replacement.commit(); }};
    for (int step = 0; step < stepCount; ++step) {
        // Shown before the step runs, so the number is that of the steps already finished: 0
        // before the first.
        showProgress(station, step);
        steps[step]();
    }
    showProgress(station, stepCount);
}

} // namespace

bool backup7(Station& station) {
    // The program ends after the backup, and would take typed entries with it.
    if (const QStringList unsaved = station.windowsWithUnsavedEntries(); !unsaved.isEmpty()) {
        station.msgbox(station.text("S「" + unsaved.join("」「") + "」尚未存檔,請先存檔或還原後再執行備份",
                                    "S" + unsaved.join(", ") + " not saved yet: save or undo before the backup"));
        return false;
    }
    station.msgbox(station.text("C備份執行中請稍候......", "CPlease wait while the backup execution......"));
    const std::optional<QString> drive = backupDrive(station);
    if (!drive) {
        station.msgbox(station.text("S 設定備份磁碟不存在,請檢查設定",
                                    "S Setting the backup disk does not exist, check the settings"));
        return false;
    }
    const QString root = treeRoot(station, *drive);
    // On a Wednesday this is the subfolder `3`.
    const QString weekdayFolder = root + '/' + QString::number(station.now().date().dayOfWeek());
    try {
        // The weekday folder is replaced whole, and a link there would carry that to where it leads.
        outputPath(station, root);
        outputPath(station, weekdayFolder);
    } catch (const Refusal& refusal) {
        station.msgbox(refusal.message());
        return false;
    }
    // Comes after the path checks, so that a refused root gets no folders.
    if (!makeTree(station, root))
        return false;

    try {
        copyOffice(station, weekdayFolder);
        station.msgbox(
            station.text("S備份完成,請離開系統,重新進入!", "SBackup is complete,please leave the system,re-enter!"));
    } catch (const Error& error) {
        const QString advice = station.text(
            "資料被暫用或是檔案不存在，請確定其他人都退出系統或檢查目錄",
            "Data temporary file not exist, make sure that other people have to exit the system or check the directory");
        station.msgbox("S " + root + advice + '\n' + error.message());
    }
    // Reached after a failed copy as well, since the caller must end the program in both cases.
    return true;
}

} // namespace nv
