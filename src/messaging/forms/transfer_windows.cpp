#include "messaging/forms/transfer_windows.h"

#include "classes/forms/stdforms.h"
#include "core/output_guard.h"
#include "messaging/rules/transfer_set.h"
#include "platform/os/file_error.h"
#include "platform/os/paths.h"

#include <QDir>

namespace nv {
namespace {

const QStringList kinds{"客戶主檔", "拜訪洽談", "全部"};
constexpr int mostFiles = 8;

/// The folder `BAK` of the working folder, where sets are written and looked for unless the clerk says otherwise.
QString defaultFolder(const Station& station) {
    return os::shownPath(QDir(station.folder()).filePath("BAK")) + QDir::separator();
}

TransferKind kindOf(const Entry& options) {
    return static_cast<TransferKind>(std::clamp(options.integer(), 1, 3));
}

class ctmout : public stdforms {
public:
    explicit ctmout(const Opening& opening) : stdforms(opening, "客戶資料傳出") {
        Panel& choices = body().card();
        choices.row(options("kind N(1)", "傳出資料", kinds).onChange([this] { nameFiles(); }));
        choices.row(range("建檔日期", "D").covering("ctm", "datadate").named("dates"));
        choices.row(range("客戶代號", codes::customers).named("codes"));
        choices.row(box("folder C(120)", "存放路徑").initial(defaultFolder(station())).holdsPath());
        Panel& names = body().card("傳出檔名明細");
        for (int box = 0; box < mostFiles; ++box)
            names.row(this->box(QString("file%1 C(30)").arg(box + 1)).readOnly());
        footer().line({&adjustButton("匯出調整")},
                      {&button("exportbtn", "資料傳出", [this] { write(); }).icon("export").prominent(),
                       &cancelButton("結束作業")});
        nameFiles();
    }

private:
    /// Shows the names of the files of the chosen kind, dated with the working date of this moment.
    void nameFiles() {
        const QStringList tables = transferTables(kindOf(entry("kind")));
        for (int box = 0; box < mostFiles; ++box) {
            Entry& name = entry(QString("file%1").arg(box + 1));
            name.setVisible(box < tables.size());
            if (box < tables.size())
                name.setValue(transferFileName(station().today(), tables.at(box)));
        }
    }

    void write() {
        const QString folder = entry("folder").text().trimmed();
        if (folder.isEmpty())
            throw Refusal("s請輸入資料輸出之路徑");
        const auto& dates = static_cast<Range&>(control("dates"));
        const auto& codes = static_cast<Range&>(control("codes"));
        const TransferKind kind = kindOf(entry("kind"));
        // Each table's file and its memo file, which alone may lie in `BAK` beside the backups.
        QStringList members;
        for (const QString& table : transferTables(kind)) {
            const QString file = transferFileName(station().today(), table);
            members << file << QFileInfo(file).completeBaseName() + ".fpt";
        }
        writeTransferSet(store(), kind,
                         {dates.from().date(), dates.to().date(), codes.from().text(), codes.to().text()},
                         transferSetFolder(station(), folder, members), station().today());
        msgbox("S匯出成功!");
    }
};

class ctmin : public stdforms {
public:
    explicit ctmin(const Opening& opening) : stdforms(opening, "客戶資料傳入處理系統") {
        setKind(WindowKind::Modeless);
        Panel& choices = body().card();
        choices.row(options("kind N(1)", "客戶傳入資料種類", kinds));
        choices.row(options("rule N(1)", "重新更新方式", {"忽略", "取代"}).initial(2));
        choices.row(box("path C(120)", "傳入檔案路徑及名稱")
                        .initial(defaultFolder(station()))
                        .holdsPath()
                        .with(button("browsebtn", "瀏灠", [this] { choose(); }).icon("folder")));
        footer().line({&adjustButton("匯入調整")},
                      {&button("importbtn", "資料轉入", [this] { read(); }).icon("import").prominent(),
                       &cancelButton("結束作業")});
    }

private:
    void choose() {
        const auto chosen = station().ports().dialogs.chooseFileToOpen(
            {"請選擇欲匯入之資料檔", "DBF (*.dbf *.DBF)", entry("path").text().trimmed(), "開啟"});
        entry("path").setValue(chosen ? os::shownPath(*chosen) : QString());
    }

    void read() {
        static const QString refusals[] = {"S所選擇匯入的檔案,不是客戶主檔,無法匯入",
                                           "S所選擇匯入的檔案,不是洽談拜訪資料檔,無法匯入",
                                           "S所選擇匯入的檔案,不是客戶資料檔,無法匯入"};
        const TransferKind kind = kindOf(entry("kind"));
        const std::optional<QStringList> files = transferSetFiles(entry("path").text(), kind);
        if (!files)
            throw Refusal(refusals[static_cast<int>(kind) - 1]);
        QStringList paths;
        for (const QString& file : *files)
            paths << station().path(file);
        const OnExisting rule = entry("rule").integer() == 1 ? OnExisting::Ignore : OnExisting::Replace;
        try {
            station().waitingForLocks([&] { readTransferSet(store(), kind, paths, rule); });
        } catch (const StoreError& error) {
            // The clerk is told that nothing was stored; why the store refused is for the log.
            qWarning("%s", qUtf8Printable(error.message()));
            throw Refusal("S存檔不成功,請重存!");
        } catch (const ValueError& error) {
            // Saving again would meet the same row: the set must be mended first.
            throw Refusal("S" + error.message() + ",未匯入任何資料");
        }
        msgbox("S匯入存檔成功!");
    }
};

} // namespace

void registerTransferWindows(Registry& registry) {
    registry.add<ctmout>("ctmout");
    registry.add<ctmin>("ctmin");
}

} // namespace nv
