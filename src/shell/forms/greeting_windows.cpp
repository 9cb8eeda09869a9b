/*
 * Builds three windows that show the banner above their own controls, and registers them by name.
 * Each constructor lays out its window once through beneathBanner and hands the buttons lambdas
 * that call the private methods later. The login passes what was typed to logIn and finishes with
 * a result only when that call returns. The first-run choice keeps the picked digit in a member,
 * from which the save callback fills the settings. The about window shows product data and leads
 * on to the web page, a mail or the editor.
 */
#include "shell/forms/greeting_windows.h"

#include "adjust/source_editor.h"

#include "classes/forms/settings_form.h"
#include "core/mail/nvmail.h"
#include "core/site_programs.h"
#include "core/version.h"
#include "platform/os/workstation.h"
#include "shell/panels/scenery.h"
#include "shell/panels/tile.h"
#include "shell/product.h"
#include "shell/rules/login.h"
#include "shell/site_links.h"

#include <QBoxLayout>

namespace nv {
namespace {

/// Heads the window with the banner, from edge to edge, and gives the room beneath it.
Panel& beneathBanner(stdforms& form, const QString& subtitle) {
    // The body's own margins go to zero so that the banner touches the window's edges, and the
    // inset of 36 at left and right belongs to the room instead. Controls go into the returned
    // room; added straight to the body, they would stand without a margin.
    form.keepOwnColour();
    form.body().layout()->setContentsMargins(0, 0, 0, 0);
    form.body().layout()->addWidget(makeBanner(subtitle));
    Panel& room = *form.body().columns({1}).front();
    room.layout()->setContentsMargins(36, 14, 36, 22);
    return room;
}

// The clock is read once, while the window is constructed, so the title shows the time of opening.
QString loginCaption(const Station& station) {
    return "系統登入處理" + QString(10, ' ') + station.now().toString("[yyyyMMdd-HH:mm:ss]") + '#' + os::machineName() +
           " # " + os::userName();
}

/// The login. It has a result when a user has logged in.
class LoginWindow : public stdforms {
public:
    explicit LoginWindow(const Opening& opening) : stdforms(opening, loginCaption(opening.desk.station())) {
        setProgramName({});
        // As wide as the box in which the password was set, so that both cut a long one alike.
        const int passwordWidth = settings().isOn(setting::singleLogin) ? 15 : 20;
        beneathBanner(*this, companyName(station()))
            .row(box("logno C(20)", "使用識別碼").chars(34))
            .row(box(QString("password C(%1)").arg(passwordWidth), "使用者密碼")
                     .secret()
                     .chars(34)
                     .onKey(Qt::Key_Return, [this] { enter(); })
                     .onKey(Qt::Key_Enter, [this] { enter(); }));
        footer().lineAtRight(button("okbtn", "進入系統", [this] { enter(); }).icon("ok").prominent(),
                             cancelButton("放棄登入"));
    }

private:
    // The password is read before its box is emptied, and the box is emptied before logIn runs. If
    // logIn throws, finish is not reached, the password box is already empty and the focus is on
    // the user name, ready for another try.
    void enter() {
        const QString password = entry("password").text().trimmed();
        entry("password").setValue("");
        focusOn(entry("logno"));
        logIn(station(), entry("logno").text().trimmed(), password);
        finish(true);
    }
};

/// The first run's choice between the customer panel and the member panel.
class qzchoice : public SettingsForm {
public:
    explicit qzchoice(const Opening& opening) : SettingsForm(opening, "系統版本選擇視窗") {
        setProgramName("stdforms");
        // Both settings take the same digit: the member tile's "1" is stored as the first-run
        // choice and as the entry screen. The settings window setmark later changes the entry
        // screen alone.
        onSave([this](Settings& changed) {
            changed.set(setting::firstRun, chosen_);
            changed.set(setting::entryScreen, chosen_);
        });
        Panel& room = beneathBanner(*this, "第一次進入系統");
        room.line(label("請選擇使用版本").heading(), note("(版本設定可於參數設定中重新設定)"));
        const auto sides = room.columns({1, 1});
        offer(*sides[0], "customers", "客戶管理", {"panel/people", QColor(0x2b, 0x6c, 0xa8)}, "0");
        offer(*sides[1], "members", "會員管理", {"panel/card", QColor(0x1e, 0x7a, 0x64)}, "1");
        // Answering yes saves "0", just as the customer tile does; answering no closes the window
        // with neither setting written.
        footer().lineAtRight(cancelButton("離開系統").tip("離開系統").onClick([this] {
            station().confirms("Y未選擇軟體版本,系統預設客戶管理") ? choose("0") : finish();
        }));
    }

private:
    void offer(Panel& side, const QString& name, const QString& caption, const TileLook& look, const QString& digit) {
        // The digit is captured by value because the click comes after offer has returned.
        Tile& tile = make<Tile>(name, caption, look, [this, digit] { choose(digit); });
        setLetterSize(tile.widget(), 19);
        tile.widget()->setMinimumSize(190, 160);
        side.card().fill(tile);
    }

    // chosen_ must be set before save(), because the save callback reads it.
    void choose(const QString& digit) {
        chosen_ = digit;
        save();
        msgbox("S系統類別設定完成,請關閉本系統,重新進入");
        finish();
    }

    void opened() override {}

    QString chosen_;
};

/// The about window.
class versview : public stdforms {
public:
    explicit versview(const Opening& opening) : stdforms(opening, QString("關於") + product::title) {
        Panel& room = beneathBanner(*this, product::maker);
        const auto line = [&](const QString& name, const QString& caption, const QString& text) -> Entry& {
            // The text is captured by value, as the entry may compute it after this lambda has
            // returned. An entry with an empty text gets no row, so no bare caption is shown.
            Entry& shown = computed(name + " C(70)", caption, [text](const Row&) { return text; });
            if (!text.isEmpty())
                room.row(shown);
            return shown;
        };
        line("product", "軟體名稱", product::title);
        line("version", "版        序", QString("Ver ") + programVersion);
        line("company", "公司名稱", companyName(station()));
        link(room, "web", "翠嶺網站", product::makerWebAddress, "點此可連結翠嶺ERP全球資訊網",
             [this] { openWebPage(station(), product::makerWebAddress); });
        link(room, "mail", "與我們聯絡", product::makerMailAddress, "點此可以email連絡翠嶺",
             [this] { writeToMaker(); });
        footer().line({&adjustIcon(*this, [this] { adjust(); })}, {&cancelButton("離開").prominent()});
    }

private:
    void link(Panel& room, const QString& name, const QString& caption, const QString& address, const QString& tip,
              Action action) {
        // An empty address makes neither caption nor button, so the action has no way to be
        // started.
        if (!address.isEmpty())
            room.line(label(caption), button(name, address, std::move(action)).flat().tip(tip));
    }

    void writeToMaker() {
        try {
            nvmail(station(), {.recipient = product::makerMailAddress});
        } catch (const Error&) {
            throw Refusal("W電子郵件服務程式未安裝完整,請洽硬體資訊人員");
        }
    }

    /// The window has no fields to name: its button goes straight to the editor on its own program, which every
    /// station runs, and so only with the right to adjust.
    void adjust() {
        if (!allows(Right::Adjust))
            throw Refusal(station().text("S 使用權限不足,不可使用此功能", "S Insufficient rights for this function"));
        editAndCompile(*this, "scr_versview", "S欄位名稱調整檔(");
    }
};

} // namespace

void registerGreetingWindows(Registry& registry) {
    registry.add<LoginWindow>("getpass");
    registry.add<qzchoice>("qzchoice");
    registry.add<versview>("versview");
}

} // namespace nv
