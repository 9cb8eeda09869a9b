#include "shell/forms/console_window.h"

#include "classes/controls/choices.h"
#include "classes/controls/getkey.h"
#include "classes/forms/stdforms.h"
#include "core/server/server_connection.h"
#include "core/station.h"
#include "schema/schema.h"
#include "shell/rules/database_upkeep.h"
#include "shell/rules/store_server.h"

namespace nv {
namespace {

/// The keys of the menu, each with its entry, in the three columns in which they stand.
const std::vector<std::vector<std::pair<QChar, QString>>> menuColumns{
    {{'1', "[1].設定參數"},
     {'2', "[2].設定參數2"},
     {'3', "[3].設定參數3"},
     {'4', "[4].設定參數4"},
     {'5', "[5].設定參數5"},
     {'6', "[6].設定參數6"},
     {'7', "[7].設定參數7"}},
    {{'8', "[8].設定參數8"},
     {'9', "[9].設定參數9"},
     {'A', "[A].設定參數0"},
     {'B', "[B].設定變數"},
     {'C', "[C].執行指令"},
     {'D', "[D].管理端設定"},
     {'E', "[E].工作站端設定"}},
    {{'G', "[G].暫存路徑"},
     {'H', "[H].資料庫伺服器"},
     {'J', "[J ].Sql通道測試"},
     {'K', "[K].選擇頁數"},
     {'0', "[0 ].結束作業"}},
};

constexpr int lastPosition = 400;

/// Which parameter string a key of the menu edits: 1 to 9, and A for string 0.
char stringOf(QChar key) {
    return key == 'A' ? '0' : key.toLatin1();
}

bool editsString(QChar key) {
    return (key >= '1' && key <= '9') || key == 'A';
}

/// What the option of the office's database server does, by the step typed.
enum class ServerStep { Save = 1, Test, CreateTables, MoveToServer, MoveToFiles };

/// The maintenance console: single characters of the parameter strings, text settings, the temporary folder, SQL
/// statements, the test of a connection to the database server, and the database server that holds the office's
/// databases. Each change is saved at once.
class nvtool : public stdforms {
public:
    explicit nvtool(const Opening& opening)
        : stdforms(opening, opening.desk.station().text("參數設定管理系統", "Parameter settings management system")) {
        const auto columns = body().card().columns({1, 1, 1});
        for (std::size_t column = 0; column < menuColumns.size(); ++column)
            for (const auto& [key, entry] : menuColumns[column])
                columns[column]->line(label(entry));
        choice_ = &box("choice C(1)", text("功能選擇<0->K>:", "function select<0->K>:")).initial("0");
        choice_->onKey(Qt::Key_Return, [this] { choose(); }).onKey(Qt::Key_Enter, [this] { choose(); });
        layOutFields();
        now_ = &label("").muted();
        body().card().line(*now_);
        showNow();
        footer().lineAtRight(
            button("runbtn", "執行", [this] { carryOut(); }).icon("ok").prominent().visibleWhen([this] {
                return needsFields();
            }),
            button("quitbtn", "結束作業", [this] { finish(); }).icon("close"));
    }

private:
    QString text(const QString& chinese, const QString& english) const { return station().text(chinese, english); }

    void layOutFields() {
        const auto during = [this](const QString& keys) { return [this, keys] { return keys.contains(chosen_); }; };
        position_ = &box("position N(3)", text("輸入參數<1-400>:", "Input parameters<1-400>:")).initial(1);
        position_->onLeave([this] { showCharacter(); });
        character_ = &box("character C(1)", text("改為:", "Replaced:"));
        variable_ = &box("variable C(30)", text("輸入變數名稱:", "Enter variable name:"));
        variable_->onLeave([this] { showVariable(); });
        // As long as the longest setting, a parameter string of Chinese characters: a value is never cut unseen.
        value_ = &box(QString("value C(%1)").arg(2 * Settings::stringLength), text("改為:", "Replaced:")).chars(30);
        command_ = &box("command C(250)", text("指令:", "Command:")).chars(60);
        folder_ = &box("temppath C(40)", text("暫存檔案路徑改為:", "Temp file path to:")).chars(30);
        server_ = &box("server C(40)", "Server:").chars(15);
        database_ = &box("dbc C(40)", "Dbc:").chars(15).initial("NVERP");
        user_ = &box("uid C(40)", "Uid:").chars(15);
        password_ = &box("pwd C(40)", "Pwd:").secret().chars(15);
        for (Entry* entry : {position_, character_})
            entry->visibleWhen(during("123456789A"));
        for (Entry* entry : {variable_, value_})
            entry->visibleWhen(during("B"));
        command_->visibleWhen(during("C"));
        folder_->visibleWhen(during("G"));
        for (Entry* entry : {server_, database_, user_, password_})
            entry->visibleWhen(during("J"));
        layOutStoreServer(during("H"));
        Panel& fields = body().card();
        fields.row(*choice_);
        fields.row(*position_, *character_).row(*variable_, *value_).row(*command_).row(*folder_);
        fields.row(*server_, *database_).row(*user_, *password_);
        fields.row(*dbHost_, *dbPort_).row(*dbName_, *dbUser_).row(*dbSslMode_, *dbPassword_).row(*dbStep_);
        fields.line(*dbSteps_);
    }

    void layOutStoreServer(const std::function<bool()>& shown) {
        dbHost_ = &box("dbhost C(40)", text("伺服器:", "Host:")).chars(20);
        dbPort_ = &box("dbport C(5)", text("埠號:", "Port:"));
        dbName_ = &box("dbname C(40)", text("資料庫:", "Database:")).chars(20);
        dbUser_ = &box("dbuser C(40)", text("帳號:", "User:")).chars(20);
        // libpq's modes, by name; blank leaves the client library's own.
        dbSslMode_ = &choice("dbsslmode C(11)", text("加密方式:", "sslmode:"),
                             {"", "disable", "allow", "prefer", "require", "verify-ca", "verify-full"})
                          .listOnly();
        dbPassword_ = &box("dbpwd C(40)", text("密碼:", "Password:")).secret().chars(20);
        dbStep_ = &box("dbstep C(1)", text("作業<1-5>:", "Step<1-5>:"));
        dbSteps_ = &note(text("1.設定 2.測試連線 3.建立資料表 4.搬入伺服器 5.搬回資料檔",
                              "1.Save 2.Test 3.Create tables 4.Move onto the server 5.Move back to files"))
                        .visibleWhen(shown);
        for (Entry* entry : {dbHost_, dbPort_, dbName_, dbUser_, static_cast<Entry*>(dbSslMode_), dbPassword_, dbStep_})
            entry->visibleWhen(shown);
    }

    bool needsFields() const { return QString("123456789ABCGHJ").contains(chosen_); }

    void choose() {
        const QString typed = choice_->text().trimmed().toUpper();
        chosen_ = typed.isEmpty() ? QChar('0') : typed.front();
        if (chosen_ == '0')
            return finish();
        showNow();
        if (chosen_ == 'K')
            return pageSelection();
        if (editsString(chosen_)) {
            position_->setValue(1);
            showCharacter();
            focusOn(*position_);
        } else if (chosen_ == 'B') {
            focusOn(*variable_);
        } else if (chosen_ == 'C') {
            focusOn(*command_);
        } else if (chosen_ == 'G') {
            folder_->setValue(settings().variable("_xtemppath").text().trimmed());
            focusOn(*folder_);
        } else if (chosen_ == 'H') {
            showStoreServer();
        } else if (chosen_ == 'J') {
            focusOn(*server_);
        }
    }

    Setting chosenPlace() const { return {stringOf(chosen_), static_cast<int>(position_->integer()), 1}; }

    void showCharacter() {
        if (editsString(chosen_) && position_->integer() >= 1 && position_->integer() <= lastPosition)
            character_->setValue(settings().mark(chosenPlace()));
    }

    void showVariable() {
        const QString name = variable_->text().trimmed();
        if (!name.isEmpty() && settings().hasVariable(name))
            value_->setValue(settings().variable(name).text().trimmed());
    }

    void carryOut() {
        if (editsString(chosen_))
            return setCharacter();
        switch (chosen_.toLatin1()) {
        case 'B':
            return setVariable();
        case 'C':
            return runCommand();
        case 'G':
            return setTemporaryFolder();
        case 'H':
            return carryOutServerStep();
        case 'J':
            return testConnection();
        default:
            return;
        }
    }

    /// The menu is drawn again on each return to it, with the date and time of that moment.
    void showNow() {
        const QDateTime now = station().now();
        now_->setCaption(text("系統日期:", "System date:") + now.toString("yyyyMMdd") + text("   時間:", "   time:") +
                         now.toString("HH:mm:ss"));
    }

    void backToMenu() {
        chosen_ = QChar();
        choice_->setValue("0");
        showNow();
        focusOn(*choice_);
    }

    void setCharacter() {
        const int position = static_cast<int>(position_->integer());
        if (position < 1 || position > lastPosition)
            throw Refusal("W輸入參數<1-400>");
        const QString typed = character_->text();
        settings().set(chosenPlace(), typed.isEmpty() ? QString(" ") : typed.left(1));
        settings().save();
        msgbox("S參數設定完成");
        backToMenu();
    }

    void setVariable() {
        const QString name = variable_->text().trimmed();
        if (name.isEmpty())
            return finish();
        if (!settings().hasVariable(name) || settings().variable(name).kind() != Value::Kind::Text)
            throw Refusal("W" + name + " 不是文字設定");
        settings().setVariable(name, value_->text().trimmed());
        settings().save();
        msgbox(text("S變數設定完成", "SCompletion variable set"));
        backToMenu();
    }

    /// One SQL statement on the databases; the field keeps it for the next one, and a blank one ends the option.
    void runCommand() {
        const QString statement = command_->text().trimmed();
        if (statement.isEmpty())
            return backToMenu();
        const int changed = runUpkeepCommand(station(), statement);
        msgbox(QString("S完成%1指令,%2筆資料變更").arg(statement).arg(changed));
        focusOn(*command_);
    }

    /// The temporary folder, with the closing separator that the rest of the system expects.
    void setTemporaryFolder() {
        QString folder = folder_->text().trimmed();
        if (!folder.endsWith('\\') && !folder.endsWith('/'))
            folder += '\\';
        settings().setVariable("_xtemppath", folder);
        settings().save();
        msgbox(text("S暫存檔路徑設定完成", "STemp file path set complete"));
        backToMenu();
    }

    void testConnection() {
        if (server_->text().trimmed().isEmpty())
            return finish();
        msgbox(text("C連結登入SQL SERVER 中...........", "CConnect SQL SERVER............"));
        ServerConnections& servers = station().servers();
        servers.currentHandle = servers.connect({.server = server_->text(),
                                                 .database = database_->text(),
                                                 .user = user_->text(),
                                                 .password = password_->text()});
        password_->setValue("");
        msgbox("C");
        msgbox(servers.currentHandle < 0
                   ? text("S通道無法建立,測試失敗", "Sconnection can not be established,Test fails")
                   : text("S通道測試成功", "SConnection test is successful"));
        backToMenu();
    }

    /// The server as the settings name it. The password is never shown: the box holds what was typed in this run of
    /// the console, and a blank one stands for the one kept.
    void showStoreServer() {
        const ServerAddress named = settings().server().value_or(ServerAddress{});
        dbHost_->setValue(named.host);
        dbPort_->setValue(named.port);
        dbName_->setValue(named.database);
        dbUser_->setValue(named.user);
        dbSslMode_->setValue(named.sslmode);
        dbStep_->setValue("");
        focusOn(*dbHost_);
    }

    ServerAddress typedServer() const {
        ServerAddress typed{.host = dbHost_->text().trimmed(),
                            .port = dbPort_->text().trimmed(),
                            .database = dbName_->text().trimmed(),
                            .user = dbUser_->text().trimmed(),
                            .password = dbPassword_->text(),
                            .sslmode = dbSslMode_->text().trimmed()};
        if (typed.password.isEmpty())
            typed.password = settings().secret(Secret::ServerPassword).value_or(QString());
        return typed;
    }

    /// The typed password stays for the next step, so that one that passed is not followed by one without it; only
    /// a step that saves keeps it beyond the console. A blank step ends the option.
    void carryOutServerStep() {
        const QString step = dbStep_->text().trimmed();
        if (step.isEmpty())
            return backToMenu();
        const ServerAddress server = typedServer();
        if (server.host.isEmpty() && server.database.isEmpty())
            throw Refusal(text("W請輸入伺服器或資料庫", "WEnter a host or a database"));
        switch (static_cast<ServerStep>(step.toInt())) {
        case ServerStep::Save:
            return saveStoreServer(server);
        case ServerStep::Test:
            return testStoreServer(server);
        case ServerStep::CreateTables: {
            // A store on the server makes the databases that it lacks there, with their tables and indexes.
            const Store made(officeCatalogue(), station().path("data"), server);
            msgbox(text("S資料庫伺服器上的資料表建立完成", "SThe tables on the database server are made"));
            focusOn(*dbStep_);
            return;
        }
        case ServerStep::MoveToServer: {
            const ServerCopy copy = moveOntoServer(server);
            msgbox(copy == ServerCopy::Use
                       ? text("S已改用資料庫伺服器上原有的資料,本工作站即時改用,其他工作站下次啟動時使用",
                              "SThe data already on the database server are used; this station uses them now, the "
                              "others from their next start")
                       : text("S資料已搬入資料庫伺服器,本工作站即時改用,其他工作站下次啟動時使用",
                              "SThe data is on the database server; this station uses it now, the others from their "
                              "next start"));
            return backToMenu();
        }
        case ServerStep::MoveToFiles:
            moveToFiles(station());
            msgbox(text("S資料已搬回資料檔,本工作站即時改用,其他工作站下次啟動時使用",
                        "SThe data is back in its files; this station uses them now, the others from their next "
                        "start"));
            return backToMenu();
        }
        throw Refusal(text("W作業請輸入1-5", "WEnter a step of 1-5"));
    }

    /// A server that holds the office's data already, as after a move back to files, is replaced by the files, after
    /// a backup of its copy into `bak`, or used as it is; or else nothing moves. Gives what became of its copy.
    ServerCopy moveOntoServer(const ServerAddress& server) {
        ServerCopy chosen = ServerCopy::Replace;
        moveToServer(station(), server, [&] {
            if (station().confirms(text("Y資料庫伺服器上已有這個事務所的資料。是否以本工作站的資料檔取代?\r"
                                        "(伺服器上原有的資料會先備份到 bak)",
                                        "YThe database server holds this office's data already. Replace them with "
                                        "this station's files?\r(The server's data are first backed up into bak)")))
                chosen = ServerCopy::Replace;
            else if (station().confirms(text("Y是否直接使用資料庫伺服器上原有的資料?\r(本工作站資料檔的資料不搬移)",
                                             "YUse the data on the database server as they are?\r(The data in this "
                                             "station's files are not moved)")))
                chosen = ServerCopy::Use;
            else
                chosen = ServerCopy::Keep;
            return chosen;
        });
        return chosen;
    }

    /// Only an office already on a server is pointed elsewhere by its settings alone: one on files would start
    /// from its next start on a server without its data, so it goes there by moving.
    /// The console goes on on the server as saved, which may be one that it could not reach when it started.
    void saveStoreServer(const ServerAddress& server) {
        if (!settings().server())
            throw Refusal(
                text("W資料仍在資料檔中,請以 4.搬入伺服器 設定", "WThe data is in its files: use 4 to move it"));
        settings().setServer(server);
        settings().saveServer();
        msgbox(text("S資料庫伺服器設定完成", "SThe database server is set"));
        focusOn(*dbStep_);
        station().reopenStore();
    }

    void testStoreServer(const ServerAddress& server) {
        try {
            Store::probe(server);
        } catch (const StoreError& error) {
            throw Refusal(text("W資料庫伺服器連線失敗: ", "WThe database server cannot be used: ") + error.message());
        }
        msgbox(text("S資料庫伺服器連線成功,這個資料庫可以存放事務所的資料",
                    "SThe database server answers and can hold the office"));
        focusOn(*dbStep_);
    }

    void pageSelection() {
        settings().set(setting::askPageRange, "1");
        settings().save();
        msgbox(text("S頁數選擇設定完成", "SPages to select settings to complete"));
    }

    QChar chosen_;
    Entry* choice_;
    Entry* position_;
    Entry* character_;
    Entry* variable_;
    Entry* value_;
    Entry* command_;
    Entry* folder_;
    Entry* server_;
    Entry* database_;
    Entry* user_;
    Entry* password_;
    Entry* dbHost_;
    Entry* dbPort_;
    Entry* dbName_;
    Entry* dbUser_;
    combo* dbSslMode_;
    Entry* dbPassword_;
    Entry* dbStep_;
    slabel* dbSteps_;
    slabel* now_;
};

} // namespace

void registerConsoleWindow(Registry& registry) {
    registry.add<nvtool>("nvtool");
}

} // namespace nv
