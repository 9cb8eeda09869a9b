// What a site's adjustment program can change in a window, tried on the voucher form.

#include "classes/desk/window_frame.h"
#include "core/site_programs.h"
#include "support/clerk.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Two vouchers with one line each are enough to tell a deleted voucher from its neighbour, and
// lines that were kept from lines that were taken.
class SiteProperties : public testing::Test {
protected:
    SiteProperties() {
        for (const char* number : {"C1", "C2"}) {
            office.add("cash", {{"tradeno", number}});
            office.add("cashi", {{"tradeno", number}, {"line_no", 1}, {"rem", "會費"}});
        }
    }

    // The program has to be written before the window is opened. The check for messages makes a
    // complaint during opening fail here instead of confusing the test's own messages.
    Window adjusted(const QString& program, const QString& window = "cash") {
        office.write("prg/scr_" + window + ".js", program);
        const Window form = clerk.open(window);
        EXPECT_THAT(office.messages(), IsEmpty());
        return form;
    }

    /// Chooses a bar of the menu that is open, and gives the prompts of them all.
    QStringList choose(const Window& form, const QString& prompt) {
        // A form may hold several menus of this name, so the last one found is taken as the open
        // one.
        QMenu* menu = form.form().findChildren<QMenu*>("shortcut").last();
        QStringList prompts;
        for (QAction* bar : menu->actions()) {
            prompts << bar->text();
            if (bar->text() == prompt)
                clerk.perform([bar] { bar->trigger(); });
        }
        // Closed even when nothing was chosen, so the next menu can be opened; the loop above runs
        // to the end to gather the prompts after the chosen one too.
        clerk.perform([menu] { menu->close(); });
        return prompts;
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(SiteProperties, ADeleteCanGoUnaskedAndTakeItsLinesAgainstTheSetting) {
    office.settings().set(setting::deleteKeepsLines, "1");
    // This first delete removes C1 without a question, and the setting leaves its line in cashi.
    adjusted("ooKey.cmdmenu1.pdelask = false;").press("delbtn").press("closebtn");
    EXPECT_THAT(office.messages(), IsEmpty());
    EXPECT_THAT(office.column("cash", "tradeno"), ElementsAre("C2"));

    office.answer(Answer::Yes);
    // The rewritten program no longer switches off the question, so Yes is prepared. C2 now goes
    // together with its line, and the line left by the first delete, C1, is the only one
    // remaining.
    adjusted("ooKey.cmdmenu1.pkillmark = false;").press("delbtn");
    EXPECT_THAT(office.column("cashi", "tradeno"), ElementsAre("C1"));
}

TEST_F(SiteProperties, ColumnsAreLockedAndButtonsSwitchedOff) {
    Window form = adjusted("ooKey.xbrowse1.pbrowmark = '1110';"
                           "ooKey.xbrowse1.scmdbtn2.enabled = false;"
                           "ooKey.cmdmenu1.onoffcmd('D0');"
                           "ooKey.cmdmenu1.onoffpor('T1', '40');"
                           "ooKey.fpointer1.onoffbtn(1);");
    EXPECT_FALSE(form.isUsable("delbtn") || form.isUsable("endbtn") || form.isUsable("backbtn"));
    // The back button comes on again after a move to the next voucher, so its switched-off state
    // lasts only until then.
    EXPECT_TRUE(form.press("nextbtn").isUsable("backbtn"));
    form.press("editbtn").clickCell(0, "rem").type("x").typeCell(0, "tpricea", "5").key(Qt::Key_Tab);
    // The joined text checks two cells at once: rem refused the x and keeps 會費, while tpricea took
    // the 5.
    EXPECT_EQ(form.cell(0, "rem") + form.cell(0, "tpricea"), "會費5");
    EXPECT_FALSE(form.isUsable("xbrowse1.scmdbtn2"));
}

TEST_F(SiteProperties, FunctionKeysGoWhereThePathsSay) {
    office.settings().turn(setting::voucherSerial, false);
    Window form = adjusted("ooKey.pfocus_f12 = 'form1.xbrowse1.grid1'; ooKey.pfocus_f8 = 'form1.nothing';");
    form.press("newbtn");
    QStringList visited;
    // F8 is given a path that leads nowhere, so the focus stays on datadate. F5 then moves to
    // tradeno, which makes the arrival of F12 in the grid a real move.
    for (const Qt::Key key : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F5, Qt::Key_F12})
        visited << form.key(key).focused();
    EXPECT_THAT(visited, ElementsAre("itemno", "datadate", "datadate", "tradeno", "itemno"));
}

TEST_F(SiteProperties, APickListOpensWhereTheBoxSaysAndItsColumnsCanBeChanged) {
    office.write("prg/scr_seekcosti.js", "ooKey.showgrid1.grid1.column2.header1.caption = '費別';");
    office.add("costi", {{"itemno", "4101"}, {"itemname", "會費收入"}});
    Window form = adjusted("ooKey.xbrowse1.grid1.column2.text1.pshowrow = 2;");
    form.press("editbtn").clickCell(0, "itemno").key(Qt::Key_F2);
    Window list = clerk.window("seekcosti");
    // The 2 is the pshowrow set on the box by the program above.
    EXPECT_EQ(list.form().request().arguments, (Values{"", 2, 20}));
    // The column is looked up by its new heading, so this fails if the pick list's own program did
    // not run.
    EXPECT_THAT(list.column("費別"), ElementsAre("會費收入"));
    list.press("okbtn");
    EXPECT_EQ(form.form().getProperty("pshowmark"), Value(true));
}

TEST_F(SiteProperties, AWindowIsPlacedColouredAndMovedByItsOwnMenuBar) {
    Window form = adjusted("Showinit('M1', 0, 0); ooKey.backcolor = 255;"
                           "ooKey.pshortcut1 = '下移@ ooKey.top = 3'; ooKey.pshortcut3 = '不見@1';",
                           "job");
    const QWidget& frame = *WindowFrame::of(form.form());
    EXPECT_EQ(frame.pos(), QPoint(0, 0));
    // The colour number keeps red in its lowest byte, so 255 is pure red.
    EXPECT_EQ(form.form().palette().color(QPalette::Window), QColor(Qt::red));
    clerk.perform([&] { form.form().RightClick(); });
    // The site's bars follow the edit bars after a separator, whose prompt is empty. The third
    // one, 不見, does not appear; no second one is set.
    EXPECT_THAT(choose(form, "下移"), ElementsAre("剪  下", "複  製", "貼 上", "全 選", "", "下移"));
    // The program's top counts rows of text, so 3 becomes three times the font height in pixels.
    EXPECT_EQ(frame.pos(), QPoint(0, 3 * frame.fontMetrics().height()));
}

TEST_F(SiteProperties, TheEditMenuOfSiteProgramsHasWordsOfItsOwn) {
    Window form = adjusted({});
    // Returns the prompts of both menus with a slash between them. The language is set first, as
    // the same open window is used for both languages.
    const auto shown = [&](const QString& english) {
        office.settings().set(setting::english, english);
        clerk.perform([&] { runCommand(office.station(), "tool_menu_model()", {}); });
        const QStringList ofPrograms = choose(form, {});
        clerk.perform([&] { form.form().RightClick(); });
        return ofPrograms + QStringList{"/"} + choose(form, {});
    };
    EXPECT_THAT(shown("!"),
                ElementsAre("Cut", "Copy", "Paste", "Select All", "/", "Cut", "Copy", "Paste", "Select all"));
    // The two menus differ only slightly: 覆  製 against 複  製 here, and Select All against Select
    // all in English.
    EXPECT_THAT(shown(" "),
                ElementsAre("剪  下", "覆  製", "貼 上", "全 選", "/", "剪  下", "複  製", "貼 上", "全 選"));
}

TEST_F(SiteProperties, WhatTheEditMenuPastesIsCheckedAndSaved) {
    QApplication::clipboard()->setText("114.1.2");
    Window form = adjusted({}).press("editbtn").rightClick("datadate");
    choose(form, "全 選");
    // The whole date is selected first so that the paste replaces it. Choosing closes the menu,
    // hence the second right click.
    choose(form.rightClick("datadate"), "貼 上");
    form.key(Qt::Key_F3);
    // Year 114 of the Republic calendar is 114 + 1911 = 2025, so the pasted 114.1.2 is stored as
    // 2025-01-02.
    EXPECT_EQ(office.column("cash", "datadate").first(), "2025-01-02");
}

} // namespace
} // namespace nv::test
