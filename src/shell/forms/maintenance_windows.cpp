#include "shell/forms/maintenance_windows.h"

#include "classes/controls/control.h"
#include "classes/controls/getkey.h"
#include "classes/forms/stdforms.h"
#include "core/station.h"
#include "platform/os/paths.h"
#include "platform/values/big5.h"
#include "shell/rules/data_copies.h"
#include "shell/rules/database_upkeep.h"
#include "shell/rules/store_server.h"

#include <QBoxLayout>
#include <QProgressBar>

namespace nv {
namespace {

/// How far a run over the tables has come: a bar with the share done beside it.
class UpkeepProgress : public ControlOf<UpkeepProgress> {
public:
    UpkeepProgress(stdforms& form, const QString& name) : ControlOf(form, "shape", name) {
        bar_ = new QProgressBar;
        bar_->setRange(0, 100);
        bar_->setValue(0);
        bar_->setTextVisible(true);
        bar_->setAlignment(Qt::AlignCenter);
        bar_->setFormat("%p%");
        bar_->setMinimumWidth(360);
        setWidget(bar_);
    }

    /// After the k-th of n tables the bar shows int(k × 100 / n), and the full bar at the end.
    void show(int done, int total) {
        const int percent = total > 0 ? done * 100 / total : 100;
        // The share stands right-aligned in four characters, so that the sign stays in its place as it grows.
        bar_->setFormat(QString("%1%").arg(percent, 4));
        bar_->setValue(percent);
        bar_->repaint();
    }

    int percent() const { return bar_->value(); }

private:
    QProgressBar* bar_;
};

/// The notes that ask for the system to be had alone, under their heading.
void warn(stdforms& form, Panel& panel, const QStringList& lines, const QString& heading = "注   意") {
    Panel& notes = panel.card();
    notes.line(form.label(heading).heading());
    for (const QString& line : lines)
        notes.line(form.label(line));
}

/// Where the databases that the window works on are: files in the data folder, or the office's server. It is as wide
/// as the boxes below it, or as its text when that is longer, so that a server's name is never cut.
Entry& storePlaceBox(stdforms& form, int chars) {
    const QString place = storePlace(form.station());
    constexpr int margin = 2;
    constexpr int widest = 100;
    const int wanted = std::clamp(big5::width(place) + margin, chars, widest);
    return form.box("dbplace C(160)", form.station().text("資料庫位置", "Database place"))
        .initial(place)
        .readOnly()
        .skipped()
        .chars(wanted);
}

/// Another window of this station that holds rows would go on with rows that the data under it no longer has, and
/// could write them back over what a rebuild or a restore brought.
void refuseWhileRowsAreOpen(const stdforms& maintenance) {
    for (const stdforms* form : maintenance.desk().windows())
        if (form != &maintenance && form->holdsRows())
            throw Refusal("W本系統目前有使用使用中,請使用者離線後,再執行");
}

/// The re-index and structure update of both databases.
class autondx : public stdforms {
public:
    explicit autondx(const Opening& opening) : stdforms(opening, "系統資料索引管理系統") {
        beforeLogin_ = request().argument(0).text() == startUpMaintenance && settings().isOn(setting::passwordChecking);
        // The panel's own captions follow the language; the window's messages are Chinese only.
        const auto text = [this](const QString& chinese, const QString& english) {
            return station().text(chinese, english);
        };
        warn(*this, body(),
             {text("執行本功能,系統必需於專用狀況下,", "run the function,need for Exclusive"),
              text("請確認無使用者,進入本系統,否則會", "please check no user enter the system"),
              text("造成資料遺失,產生系統程式錯誤.", "Cause loss of data,result system errors")},
             text("注   意", "NOTE"));
        folder_ = &box("folder C(64)", text("暫存目錄", "Temp path")).named("getkey1");
        folder_->initial("BAK\\");
        progress_ = &make<UpkeepProgress>("shape2");
        body().card().row(storePlaceBox(*this, 56)).row(*folder_).line(*progress_);
        footer().lineAtRight(
            button("scmdbtn1", text("執行維護", "Maintain"), [this] { maintain(); }).icon("refresh"),
            button("scmdbtn3", text("結構更新", "Data update"), [this] { update(); }).icon("convert").prominent(),
            closeButton(text("離     開", "Quit")).named("scmdbtn4"));
    }

private:
    UpkeepHooks hooks() {
        return {.status = [this](const QString& text) { msgbox("C" + text); },
                .progress = [this](int done, int total) { progress_->show(done, total); }};
    }

    /// Before the login only the plain pass and the update from the copy in `bak` are open.
    void refuseBeforeLogin(bool allowed) const {
        if (beforeLogin_ && !allowed)
            throw Refusal("W登入系統前只能執行一般維護或以 BAK\\ 結構更新");
    }

    void maintain() {
        const UpkeepField field(folder_->text());
        refuseBeforeLogin(field.isPlainPass());
        if (field.isCommand()) {
            runCommand(field);
            return;
        }
        refuseWhileRowsAreOpen(*this);
        maintainDatabases(station(), field, hooks());
        msgbox("C");
        progress_->show(1, 1);
        msgbox("S資料索引完成");
        finish();
    }

    void runCommand(const UpkeepField& field) {
        if (field.isQuit()) {
            msgbox("S結束資料維護");
            return;
        }
        const QString statement = field.text.mid(1).trimmed();
        runUpkeepCommand(station(), statement);
        msgbox("S完成" + statement + "指令,請繼續<@QUIT結束>");
        focusOn(*folder_);
    }

    void update() {
        const UpkeepField field(folder_->text());
        refuseBeforeLogin(field.isBackupFolder());
        refuseWhileRowsAreOpen(*this);
        bool updated = false;
        try {
            updated = updateStructure(station(), field, hooks());
        } catch (...) {
            msgbox("C");
            throw;
        }
        msgbox("C");
        if (!updated)
            return;
        progress_->show(1, 1);
        msgbox("S資料結構更新完成");
        finish(true);
    }

    Entry* folder_;
    UpkeepProgress* progress_;
    bool beforeLogin_ = false;
};

/// The backup or the restore of the data folder, with the settings file.
class DataCopyWindow : public stdforms {
public:
    enum class Kind { Backup, Restore };

    DataCopyWindow(const Opening& opening, Kind kind)
        : stdforms(opening, kind == Kind::Backup ? "資料庫備份" : "資料庫還原"), kind_(kind) {
        const QString data = station().folder() + "/DATA/";
        const QString bak = station().folder() + "/BAK/";
        const bool backup = kind == Kind::Backup;
        source_ = &folderBox("getkey1", backup ? "資料庫來源" : "資料存放目錄", backup ? data : bak);
        target_ = &folderBox("getkey2", backup ? "資料存放目錄" : "資料還原目錄", backup ? bak : data);
        warn(*this, body(), {"1.執行本功能,系統必需於專用狀況下", "2.請確認無其他使用者，以免造成資料的流失"});
        body().card().row(storePlaceBox(*this, 52)).row(*source_).row(*target_);
        footer().lineAtRight(okButton([this] { confirm(); }).named("okbtn"), closeButton().named("exitbtn"));
    }

private:
    Entry& folderBox(const QString& name, const QString& caption, const QString& preset) {
        Entry& folder = box(name + " C(120)", caption).initial(os::shownPath(preset)).chars(46);
        return folder.with(button(name + "browse", "瀏覽", [this, &folder] { browse(folder); }));
    }

    void browse(Entry& folder) {
        const auto chosen =
            station().ports().dialogs.chooseFolder({.title = "請選擇一磁碟目錄", .start = station().folder()});
        folder.setValue(chosen ? os::shownPath(*chosen) + QDir::separator() : QString());
    }

    void confirm() {
        const DataFolders folders{source_->text(), target_->text()};
        if (kind_ == Kind::Backup) {
            if (!station().confirms("Y請確定其他人員已離開系統，以免造成資料的流失"))
                return;
            backUpData(station(), folders);
            msgbox("S 資料庫備份完成，請重新進入系統");
            return;
        }
        // The restore says what is wrong with its folders before it asks anything.
        const auto confirms = [this](const QString& question) {
            if (!station().confirms(question))
                return false;
            refuseWhileRowsAreOpen(*this);
            return true;
        };
        const auto dated = restoreData(station(), folders, confirms);
        if (!dated)
            return;
        msgbox("S 資料庫還原成功，請重新進入系統" +
               (dated->isEmpty()
                    ? QString()
                    : "\r原有的資料庫已複製到 " + os::shownPath(QDir(station().folder()).relativeFilePath(*dated))));
    }

    Kind kind_;
    Entry* source_;
    Entry* target_;
};

} // namespace

void registerMaintenanceWindows(Registry& registry) {
    registry.add<autondx>("autondx");
    registry.add<DataCopyWindow>("pbackup", DataCopyWindow::Kind::Backup);
    registry.add<DataCopyWindow>("preduce", DataCopyWindow::Kind::Restore);
}

} // namespace nv
