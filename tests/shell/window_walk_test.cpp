// Walks the program as a clerk with every right would: every bar of the system menu, every tile of the desktop
// panels and every button, and every button column of a grid, of every window that these lead to. Whatever a press
// asks the registry for must be a registered window that opens, with what its opener hands it; so must the pick
// lists, calendars and photo viewers that the boxes of these windows name.
//
// Which buttons open a window is not declared anywhere, so it is found by pressing: every window is opened through
// the registry, and the walk's registry notes each name asked for. A name that is not there never reaches a factory;
// the desk tells it as "找不到視窗", which the walk reads from the messages.

#include "classes/desk/window_frame.h"
#include "classes/grids/table_view.h"
#include "classes/look/theme.h"
#include "core/setting_table.h"
#include "sample_office/sample_office.h"
#include "shell/menu/menu_table.h"
#include "shell/menu/system_menu.h"
#include "shell/panels/panel_table.h"
#include "shell/panels/tile.h"
#include "shell/start_up.h"
#include "support/clerk.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <set>

namespace nv::test {
namespace {

constexpr int sampleCustomers = 12;

/// Windows that are not built yet, so that what leads to them is dimmed or refused. The walk tolerates the gaps of
/// these alone, and fails once one of them is registered, so that it is taken off the list.
const std::set<QString> notBuiltYet{};

/// Whether the maintenance console, which the start-up opens in place of everything else while its marker file is
/// there, is built. The start-up's other windows are reached by the walk.
const bool consoleBuilt = true;

/// A window asked for by a press.
struct Asked {
    QString name;
    stdforms* form = nullptr; ///< Null when it is not registered.
};

/// What the walk presses: a button or tile, with the left or the right mouse button, or the button column of a grid
/// in its first row.
struct Target {
    QString control;
    QString column; ///< The header of a grid's button column; empty for a button.
    bool right = false;

    bool operator==(const Target&) const = default;
    QString describe() const {
        return column.isEmpty() ? control + (right ? "(right-click)" : "") : control + "[" + column + "]";
    }
    bool isUsable(const Window& window) const {
        if (!window.isShown(control) || !window.isUsable(control))
            return false;
        return column.isEmpty() || window.grid(control).rowCount() > 0;
    }
    void press(Window window) const {
        if (right)
            window.rightClick(control);
        else if (column.isEmpty())
            window.press(control);
        else
            window.grid(control).clickCell(0, column);
    }
};

/// How a window is reached: how the first one is opened, then the presses in the windows on the way.
struct Route {
    struct Press {
        QString window;
        Target target;
    };
    QString origin;
    std::function<void(Clerk&)> start;
    std::vector<Press> presses;

    Route then(const QString& window, const Target& target) const {
        Route longer = *this;
        longer.presses.push_back({window, target});
        return longer;
    }
    QString describe() const {
        QString text = origin;
        for (const Press& press : presses)
            text += " › " + press.window + "." + press.target.describe();
        return text;
    }
};

class Walk {
public:
    explicit Walk(const QString& folder) : office_(folder), clerk_(office_) {
        // The marker file that shows the buttons which adjust the panels and the about window.
        office_.write("sysinit.set", "");
        for (const MenuPad& pad : mmenu())
            for (const WizardMenu& wizard : pad.wizards)
                office_.settings().turn(wizard.onOff, true);
        for (const Setting& wizard : {setting::todoWizard, setting::smsWizard, setting::mailWizard,
                                      setting::dunningWizard, setting::transferWizard})
            office_.settings().turn(wizard, true);
        office_.settings().set(setting::callerIdEdition, "1");

        const Registry all = clerk_.registry();
        Registry recording;
        for (const QString& name : all.names())
            recording.add(name, [this, name, factory = all.factory(name)](const Opening& opening) {
                std::unique_ptr<stdforms> form = factory(opening);
                asked_.push_back({name, form.get()});
                return form;
            });
        clerk_.registry() = std::move(recording);
    }

    Clerk& clerk() { return clerk_; }
    Desk& desk() { return clerk_.desk(); }
    /// What leads nowhere, each with the window that it wants where that is not registered.
    const std::vector<std::pair<QString, QString>>& gaps() const { return gaps_; }
    const std::set<QString>& reached() const { return reached_; }
    const std::set<QString>& walked() const { return walked_; }

    void gap(const QString& text, const QString& missingWindow = {}) {
        if (std::ranges::find(gaps_, text, &std::pair<QString, QString>::first) == gaps_.end())
            gaps_.emplace_back(text, missingWindow);
    }

    /// Opens the route's first window afresh, then presses its way along. False, with a gap, when it cannot.
    bool replay(const Route& route) {
        closeAll();
        try {
            route.start(clerk_);
            for (const Route::Press& press : route.presses)
                press.target.press(clerk_.window(press.window));
            return true;
        } catch (const std::exception& failure) {
            gap(route.describe() + ": cannot be followed again: " + QString::fromUtf8(failure.what()));
            return false;
        }
    }

    /// Presses every button of the window at the end of the route, and walks every window that a press opens. Each
    /// window is walked once, from the first route that reaches it. Buttons that only work while a record is typed
    /// are pressed after the window's edit or new button.
    void walk(const Route& route, const QString& window) {
        if (!walked_.insert(window).second)
            return;
        reached_.insert(window);
        const stdforms& form = clerk_.window(window).form();
        checkBoxWindows(route, form);
        checkTips(route, form);
        checkPlace(route, form);
        const std::vector<Target> all = pressable(form);
        std::vector<Target> left = all;
        for (const Target& pressed : pressEach(route, window, all))
            std::erase(left, pressed);
        for (const Target& typing : {Target{"editbtn"}, Target{"newbtn"}}) {
            if (left.empty() || std::ranges::find(all, typing) == all.end() || !replay(route))
                break;
            Window shown = clerk_.window(window);
            if (!typing.isUsable(shown))
                continue;
            typing.press(shown);
            if (shown.isOpen() && shown.form().isEditing()) {
                for (const Target& pressed : pressEach(route.then(window, typing), window, left))
                    std::erase(left, pressed);
                break;
            }
        }
        unpressed_ += static_cast<int>(left.size());
    }

    void closeAll() { closeNewerThan({}); }

    int unpressed() const { return unpressed_; }

private:
    static constexpr QStringView missing = u"找不到視窗:";

    /// The windows that boxes open by a key or their small button: pick lists, the calendar and the photo viewer.
    void checkBoxWindows(const Route& route, const stdforms& form) {
        for (getkey* box : form.controlsOf<getkey>()) {
            for (const QString property : {"pcalenform", "pphotoform", "pshowform"}) {
                const QString window = box->getProperty(property).value_or(Value()).text();
                if (!window.isEmpty() && !desk().registry().contains(window))
                    gap(route.describe() + " box " + box->name() + " opens " + window + ", which is not registered",
                        window);
            }
        }
    }

    /// A window stands whole on the desk, wherever it opened: a pick list at the box that asked for it, a window as
    /// large as its controls made it grow.
    void checkPlace(const Route& route, const stdforms& form) {
        const auto* frame = WindowFrame::of(form);
        const QRect body = frame->body().translated(frame->pos());
        if (!frame->parentWidget()->rect().contains(body))
            gap(route.describe() + QString(" stands partly off the desk of %1 by %2, at %3,%4 and %5 by %6")
                                       .arg(frame->parentWidget()->width())
                                       .arg(frame->parentWidget()->height())
                                       .arg(body.x())
                                       .arg(body.y())
                                       .arg(body.width())
                                       .arg(body.height()));
    }

    /// A button that shows only its picture tells what it does in its tip. A hidden one may still be waiting for
    /// its caption, as the call box does.
    void checkTips(const Route& route, const stdforms& form) {
        for (const scmdbtn* button : form.controlsOf<scmdbtn>())
            if (const auto* widget = qobject_cast<const QAbstractButton*>(button->widget());
                widget && button->isVisible() && widget->text().trimmed().isEmpty() &&
                widget->toolTip().trimmed().isEmpty())
                gap(route.describe() + " button " + button->name() + " shows only a picture and has no tip");
    }

    /// Presses each of the controls, from the state that the route leads to, and gives those that could be pressed.
    std::vector<Target> pressEach(const Route& route, const QString& window, const std::vector<Target>& targets) {
        std::vector<Target> pressed;
        bool fresh = true;
        for (const Target& target : targets) {
            if (!fresh && !replay(route))
                return pressed;
            Window form = clerk_.window(window);
            if (!target.isUsable(form)) {
                fresh = true;
                continue;
            }
            pressed.push_back(target);
            const std::vector<stdforms*> before = desk().windows();
            const EditMode mode = form.form().mode();
            asked_.clear();
            drainMessages();
            const Route here = route.then(window, target);
            try {
                target.press(form);
            } catch (const std::exception& failure) {
                gap(here.describe() + ": " + QString::fromUtf8(failure.what()));
                fresh = false;
                continue;
            }
            const std::vector<Asked> asked = std::exchange(asked_, {});
            const QStringList messages = drainMessages();
            for (const QString& message : messages)
                if (const qsizetype at = message.indexOf(missing); at >= 0) {
                    const QString wanted = message.mid(at + missing.size()).trimmed();
                    gap(here.describe() + " asks for " + wanted + ", which is not registered", wanted);
                }
            for (const Asked& one : asked) {
                const auto open = desk().windows();
                // A window may close by itself once it has done its work, but not with a message that it failed.
                if (std::ranges::find(open, one.form) == open.end()) {
                    if (!messages.isEmpty())
                        gap(here.describe() + " opens " + one.name + ", which closes at once: " + messages.join(" | "));
                    continue;
                }
                reached_.insert(one.name);
                if (!walked_.contains(one.name) && std::ranges::find(before, one.form) == before.end()) {
                    walk(here, one.name);
                    fresh = false;
                }
            }
            if (fresh) {
                closeNewerThan(before);
                const auto open = desk().windows();
                fresh = form.isOpen() && form.form().mode() == mode && open == before;
            }
        }
        return pressed;
    }

    /// The buttons, tiles and button columns of a window, in the order made. The tiles that end the program are left
    /// alone.
    static std::vector<Target> pressable(const stdforms& form) {
        std::vector<Target> targets;
        const auto add = [&targets](Target target) {
            if (std::ranges::find(targets, target) == targets.end())
                targets.push_back(std::move(target));
        };
        for (const scmdbtn* button : form.controlsOf<scmdbtn>())
            add({button->name()});
        // A right-click on a button may offer more, such as the print button's choice of pages.
        for (const scmdbtn* button : form.controlsOf<scmdbtn>())
            add({button->name(), {}, true});
        for (const Tile* tile : form.controlsOf<Tile>())
            if (tile->name() != "exit" && tile->name() != "backup")
                add({tile->name()});
        for (const xbrowse* grid : form.controlsOf<xbrowse>())
            for (const ListColumn& column : grid->view().columns())
                if (column.button)
                    add({grid->name(), column.caption});
        return targets;
    }

    QStringList drainMessages() { return office_.messages(); }

    void closeNewerThan(const std::vector<stdforms*>& kept) {
        for (int tries = 0; tries < 50; ++tries) {
            const std::vector<stdforms*> open = desk().windows();
            if (open.size() <= kept.size() && std::equal(open.begin(), open.end(), kept.begin()))
                return;
            stdforms* newest = open.back();
            if (std::ranges::find(kept, newest) != kept.end())
                return;
            clerk_.perform([newest] { newest->finish(); });
        }
        throw std::logic_error("the windows do not close");
    }

    Office office_;
    Clerk clerk_;
    std::vector<Asked> asked_;
    std::vector<std::pair<QString, QString>> gaps_;
    std::set<QString> reached_;
    std::set<QString> walked_;
    int unpressed_ = 0;
};

QString listed(const QStringList& lines) {
    return "\n  " + lines.join("\n  ");
}

class WindowWalk : public testing::Test {
protected:
    /// The gaps found, less those of windows not built yet.
    QStringList unknownGaps() const {
        QStringList found;
        for (const auto& [text, missing] : walk.gaps())
            if (!notBuiltYet.contains(missing))
                found << text;
        return found;
    }

    struct SampleFolder {
        SampleFolder() { makeSampleOffice(path.path(), sampleCustomers); }
        QTemporaryDir path;
    } folder;
    Walk walk{folder.path.path()};
};

TEST_F(WindowWalk, EveryMenuBarHotSpotAndButtonReachesARegisteredWindowThatOpens) {
    // The system menu, bar by bar, as the clerk drops each pad down and picks the bar.
    buildMenu(walk.desk());
    std::map<QString, MenuFunction> functions;
    for (const MenuFunction& function : menuFunctions())
        functions.emplace(theme::tidy(function.prompt), function);
    int bars = 0;
    std::function<void(QMenu&)> walkMenu = [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (QMenu* submenu = action->menu()) {
                walkMenu(*submenu);
                continue;
            }
            const auto function = functions.find(action->text());
            if (action->isSeparator() || function == functions.end())
                continue;
            ++bars;
            const QString window = windowOf(function->second, walk.clerk().office().settings());
            const QString origin = "menu bar " + function->first + " (" + window + ")";
            // A bar is dimmed while its window is open, so the pad drops down over an empty desk.
            walk.closeAll();
            emit menu.aboutToShow();
            if (!action->isEnabled()) {
                if (walk.desk().registry().contains(window))
                    walk.gap(origin + " is dimmed, though its window is registered");
                else
                    walk.gap(origin + " is dimmed: its window is not registered", window);
                continue;
            }
            const Route route{origin, [&menu, action](Clerk& clerk) {
                                  emit menu.aboutToShow();
                                  clerk.perform([action] { action->trigger(); });
                              }};
            route.start(walk.clerk());
            if (!walk.clerk().isOpen(window)) {
                walk.gap(origin + " does not open: " + walk.clerk().office().messages().join(" | "));
                continue;
            }
            walk.walk(route, window);
        }
    };
    for (QAction* pad : walk.desk().menuBar()->actions())
        if (pad->menu())
            walkMenu(*pad->menu());
    EXPECT_EQ(bars, 87);
    // The password bar follows the kind of login, so the other kind's window is opened too.
    Settings& settings = walk.clerk().office().settings();
    const std::vector<MenuFunction> asWalked = menuFunctions();
    QStringList walkedWindows;
    for (const MenuFunction& function : asWalked)
        walkedWindows << windowOf(function, settings);
    settings.turn(setting::singleLogin, !settings.isOn(setting::singleLogin));
    for (const MenuFunction& function : asWalked) {
        const QString window = windowOf(function, settings);
        if (walkedWindows.contains(window))
            continue;
        const QString origin = "menu bar " + theme::tidy(function.prompt) + " (" + window + ") under the other login";
        const Route route{origin,
                          [window, &function](Clerk& clerk) { clerk.open(window, {.address = function.address}); }};
        walk.closeAll();
        if (!walk.desk().registry().contains(window))
            walk.gap(origin + " is dimmed: its window is not registered", window);
        else if (walk.replay(route))
            walk.walk(route, window);
    }
    settings.turn(setting::singleLogin, !settings.isOn(setting::singleLogin));

    // Every hot spot of the four panels must be lit; the walk then presses each of them.
    for (const PanelDefinition& panel : desktopPanels()) {
        const Route route{"panel " + panel.name, [&panel](Clerk& clerk) { clerk.open(panel.name); }};
        walk.closeAll();
        route.start(walk.clerk());
        // A tile is dimmed when its window is not registered. The customer-service icon has no function at all.
        Window shown = walk.clerk().window(panel.name);
        for (const Tile* tile : shown.form().controlsOf<Tile>())
            if (tile->name() != "service" && !shown.isUsable(tile->name()))
                walk.gap(route.describe() + " tile " + tile->caption() + " (" + tile->name() + ") is dimmed",
                         tile->name());
        walk.walk(route, panel.name);
    }
    for (const PanelDefinition& panel : desktopPanels())
        for (const HotSpot& spot : panel.hotSpots())
            if (!walk.reached().contains(spot.window))
                walk.gap("panel " + panel.name + " hot spot " + spot.caption + " (" + spot.window +
                         ") opens no window");

    // Windows that no bar or tile leads to, such as those of the start-up, have buttons too.
    int unwalked = 0;
    for (const QString& name : walk.desk().registry().names()) {
        if (walk.walked().contains(name))
            continue;
        const Route route{"window " + name, [name](Clerk& clerk) { clerk.open(name); }};
        walk.closeAll();
        try {
            route.start(walk.clerk());
            if (walk.clerk().isOpen(name)) {
                walk.walk(route, name);
                continue;
            }
        } catch (const std::exception&) {
        }
        ++unwalked; // Needs what an opener hands it; the walk reaches it through one, or the gallery opens it.
    }
    walk.closeAll();

    std::fprintf(stderr, "%zu windows walked, %d not opened alone, %d buttons never usable\n", walk.walked().size(),
                 unwalked, walk.unpressed());
    const QStringList gaps = unknownGaps();
    EXPECT_TRUE(gaps.isEmpty()) << gaps.size() << " gaps:" << qUtf8Printable(listed(gaps));
    for (const QString& window : notBuiltYet)
        EXPECT_TRUE(std::ranges::find(walk.gaps(), window, &std::pair<QString, QString>::second) != walk.gaps().end())
            << window.toStdString() << " leads somewhere now: take it off the list of windows not built yet";
}

TEST(StartUpWindows, TheConsoleMarkerOpensTheConsoleAndNothingElse) {
    Office office;
    Clerk clerk(office);
    office.write("sysinit.exe", "");
    ASSERT_EQ(clerk.desk().registry().contains("nvtool"), consoleBuilt)
        << "The console is registered now: set consoleBuilt, so that the start-up is checked to open it";
    if (!consoleBuilt)
        return;
    clerk.perform([&clerk] { StartUp(clerk.desk()).run(); });
    EXPECT_TRUE(clerk.isOpen("nvtool")) << office.messages().join(" | ").toStdString();
    EXPECT_EQ(clerk.desk().windows().size(), 1);
}

} // namespace
} // namespace nv::test
