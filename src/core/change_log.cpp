#include "core/change_log.h"

#include "core/station.h"
#include "platform/os/replace_file.h"
#include "platform/os/workstation.h"
#include "platform/store/store_copy.h"
#include "platform/text/text_table.h"

#include <QFile>
#include <QTemporaryDir>

namespace nv {
namespace {

const QString logName = "sysnvlog";

/// The log is a database of its own, a file in the working folder or a schema on the office's server: logging never
/// waits for a save, and a restore of the data leaves the record of it.
const Catalogue& logCatalogue() {
    static const Catalogue catalogue = [] {
        std::vector<Field> fields;
        for (const char* definition :
             {"datadate D", "sysname C(20)", "tradeno C(20)", "starttime C(15)", "cmdname C(15)", "hostid C(20)",
              "osuser C(20)", "dbuser C(20)", "okmark C(15)", "rem M", "transnote C(20)"})
            fields.push_back(Field::parse(definition));
        const TableDefinition table{logName, std::make_shared<Columns>(fields)};
        return Catalogue{{DatabaseDefinition{logName, {table}}}};
    }();
    return catalogue;
}

bool onServer(Station& station) {
    return station.store().server().has_value();
}

/// A server makes the log's schema, of the present layout, when it lacks it.
bool hasLog(Station& station) {
    return onServer(station) || QFile::exists(changeLogPath(station));
}

bool hasPresentLayout(Station& station) {
    try {
        openChangeLog(station)->select("SELECT rem FROM sysnvlog LIMIT 1");
        return true;
    } catch (const Error&) {
        return false;
    }
}

/// A path in `upd`, named after the hour, at which there is no file yet.
QString freeArchivePath(const Station& station, const QString& stem, const QString& extension) {
    const QString base = station.path("upd/" + stem + station.now().toString("yyyyMMdd_HH"));
    QString path = base + extension;
    for (int number = 2; QFile::exists(path); ++number)
        path = base + '_' + QString::number(number) + extension;
    return path;
}

} // namespace

QString changeLogPath(const Station& station) {
    return Store::fileOf(logCatalogue().databases.front(), station.folder());
}

namespace {

QString commandName(const Station& station, const QString& control) {
    struct Button {
        const char *name, *chinese, *english;
    };
    static constexpr Button buttons[] = {{"newbtn", "新增", "New"},     {"seabtn", "查詢", "Inquiry"},
                                         {"editbtn", "修改", "Modify"}, {"delbtn", "刪除", "Delete"},
                                         {"savebtn", "存檔", "Save"},   {"abortbtn", "放棄", "Abort"},
                                         {"prnbtn", "列印", "Print"},   {"showbtn", "調整", "Adjustment"}};
    for (const Button& button : buttons) {
        if (control.trimmed().toLower() == button.name)
            return station.text(button.chinese, button.english);
    }
    return control;
}

void fill(Row& row, Station& station, const LogEntry& entry) {
    const QDateTime now = station.now();
    row.set("datadate", Date(now.date())).set("starttime", now.toString("HH:mm:ss"));
    row.set("sysname", entry.caption).set("tradeno", entry.key).set("cmdname", commandName(station, entry.control));
    row.set("hostid", os::machineName()).set("osuser", os::userName()).set("dbuser", station.login().user);
    row.set("okmark", entry.mark).set("rem", entry.remark);
    row.set("transnote", station.today().toCompact() + '/' + entry.note + station.runVariables()["_xsysrunid"].text());
}

Cursor rowsOf(Store& log) {
    return log.select("SELECT * FROM sysnvlog ORDER BY rid");
}

} // namespace

void insertlog(Station& station, const LogEntry& entry) {
    if (station.settings().isOn(setting::changeLogSilenced))
        return;
    try {
        if (!hasLog(station))
            return;
        const auto log = openChangeLog(station);
        Row row = log->newRow(logName);
        fill(row, station, entry);
        log->insert(logName, row);
    } catch (const Error& error) {
        // A log that cannot be written must not keep a window from opening or closing.
        station.msgbox(station.text("C異動記錄無法寫入:", "CThe change log cannot be written:") + error.message());
    }
}

namespace {

/// The rows that are there go, as a file, into `upd`; those that other stations log meanwhile stay.
void renewOnServer(Station& station) {
    const auto log = openChangeLog(station);
    const Value last = log->selectValue("SELECT max(rid) FROM sysnvlog");
    if (last.integer() == 0)
        return;
    const QTemporaryDir copy(station.path("upd/.nvlog-XXXXXX"));
    if (!copy.isValid())
        throw FileError("無法移開異動記錄檔", copy.path());
    log->snapshot(copy.path());
    const QString path = Store::fileOf(logCatalogue().databases.front(), copy.path());
    if (!QFile::rename(path, freeArchivePath(station, logName, ".sqlite")))
        throw FileError("無法移開異動記錄檔", path);
    log->execute("DELETE FROM sysnvlog WHERE rid <= ?", {last});
}

} // namespace

std::unique_ptr<Store> openChangeLog(Station& station) {
    return std::make_unique<Store>(logCatalogue(), station.folder(), station.store().server());
}

void copyChangeLog(Station& station, const std::optional<ServerAddress>& to) {
    if (!hasLog(station))
        return;
    const auto log = openChangeLog(station);
    copyStore(*log, station.folder(), to);
}

void Crtnvlog(Station& station) {
    if (onServer(station))
        return renewOnServer(station);
    const QString path = changeLogPath(station);
    os::Replacement replacement;
    Store::create(logCatalogue().databases.front(), replacement.aside(path));
    if (hasLog(station) && !QFile::rename(path, freeArchivePath(station, logName, ".sqlite")))
        throw FileError("無法移開異動記錄檔", path);
    replacement.commit();
}

void prepareChangeLog(Station& station) {
    if (!hasLog(station) || !hasPresentLayout(station))
        Crtnvlog(station);
}

Cursor changeLogRows(Station& station) {
    if (!hasLog(station))
        return Cursor(logCatalogue().table(logName).columns);
    return rowsOf(*openChangeLog(station));
}

int changeLogCount(Station& station) {
    if (!hasLog(station))
        return 0;
    return openChangeLog(station)->selectValue("SELECT count(*) FROM sysnvlog").integer();
}

std::optional<QString> archiveChangeLog(Station& station) {
    const auto log = openChangeLog(station);
    // A station that logs a row meanwhile waits for the write lock below, and so loses nothing.
    if (!log->isAlone())
        return std::nullopt;
    Transaction transaction(*log);
    const QString path = freeArchivePath(station, "nvlog", ".csv");
    // The byte-order mark tells spreadsheet programs that the text is UTF-8.
    writeCsv(path, rowsOf(*log), CsvUse::Archive);
    log->execute("DELETE FROM sysnvlog");
    transaction.commit();
    return path;
}

} // namespace nv
