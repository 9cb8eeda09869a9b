/*
 * Checks how users and their rights are made, edited, printed and applied at login. Most tests
 * drive the users window as a clerk would, then read the usermark and useritem tables back from
 * the office's store; a few add rows there directly to get states that the window would not leave.
 * A login turns those rows into the rights held by the station, and the menu bars, panel tiles and
 * window buttons follow them. So a test makes the user first, then logs in, and only then builds
 * the menu or opens windows.
 */
#include "core/passwords.h"
#include "platform/os/replace_file.h"
#include "shell/menu/system_menu.h"
#include "shell/rules/login.h"
#include "shell/rules/user_rights.h"
#include "support/clerk.h"
#include "support/programs.h"

#include <QMenuBar>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::Each;
using testing::ElementsAre;

class Users : public testing::Test {
protected:
    Users() {
        office.settings().turn(setting::passwordChecking, true);
        office.settings().set(setting::singleLogin, "1");
    }

    /// Makes a user in the users window, with the rights rows as `tick` leaves them.
    void makeUser(const QString& user, const QString& password, const std::function<void(Window&)>& tick = {}) {
        auto form = clerk.open("usermark").press("newbtn");
        form.type("logno", user).type("logname", "艾美").type("password", password);
        if (tick)
            tick(form);
        // F3 stores the record, so the rights must be ticked before it.
        form.key(Qt::Key_F3);
        form.press("closebtn");
        // Takes the messages of the making away, so that a later test of office.messages() sees
        // only those of its own steps.
        office.messages();
    }

    // The order by funno makes an index here the place of the function by its number: 0 is 01-01.
    // A user without rows gives an empty list.
    QStringList rightsOf(const QString& user) {
        QStringList rights;
        for (const Row& row :
             office.store().select("select usright from useritem where logno = ? order by funno", {user}))
            rights << row.text("usright");
        return rights;
    }

    /// Whether the menu bar of that prompt can be chosen.
    bool barEnabled(const QString& prompt) {
        // The bars get their enabled state when the pad is about to show, so the signal is sent
        // before any bar is read. Spaces are left out of the comparison on both sides.
        for (QAction* pad : clerk.desk().menuBar()->actions()) {
            QMenu* menu = pad->menu();
            emit menu->aboutToShow();
            for (QAction* bar : menu->actions())
                if (bar->text().remove(' ') == QString(prompt).remove(' '))
                    return bar->isEnabled();
        }
        // A prompt that is not found fails the test, instead of passing for a dimmed bar.
        throw std::runtime_error("no such bar");
    }

    // Must stay above the clerk, which is built from it and is destroyed before it.
    Office office;
    Clerk clerk{office};
};

TEST_F(Users, ANewUserGetsEveryFunctionFullyTickedAndOnlyAHash) {
    makeUser("amy", "pa55word");
    const QStringList rights = rightsOf("amy");
    EXPECT_EQ(rights.size(), static_cast<qsizetype>(functionList(office.station()).size()));
    // Each also holds for an empty list, so the count above is what proves that there are rows.
    EXPECT_THAT(rights, Each("1111111111"));
    const QString hash = office.column("usermark", "logid").value(0);
    EXPECT_TRUE(passwordMatches("pa55word", hash));
    EXPECT_THAT(office.column("useritem", "logid"), Each(""));
    // Writes the settings out first, so that the search for the plain password covers their file
    // too.
    office.settings().save();
    for (const QString folder : {"", "/data"})
        for (const QFileInfo& file : QDir(office.folder() + folder).entryInfoList(QDir::Files))
            EXPECT_FALSE(os::readFile(file.filePath()).contains("pa55word")) << file.filePath().toStdString();
}

TEST_F(Users, UntickingUseClearsTheRowAndTickingItAgainSetsItAll) {
    makeUser("amy", "pw", [](Window& form) {
        auto rights = form.grid("xbrowse1");
        rights.clickCell(0, "ok0");
        EXPECT_EQ(rights.cell(0, "ok1"), "false");
        // Taking off ok3 and then ok0 leaves nothing ticked. In the next row ok0 goes off and on
        // again, which ends with all ten set.
        rights.clickCell(1, "ok3").clickCell(1, "ok0");
        rights.clickCell(2, "ok0").clickCell(2, "ok0");
    });
    EXPECT_THAT(rightsOf("amy").mid(0, 3), ElementsAre("0000000000", "0000000000", "1111111111"));
}

TEST_F(Users, AnUntickedRightDimsTheBarRefusesTheHotSpotAndHidesTheButton) {
    makeUser("amy", "pw", [](Window& form) {
        auto rights = form.grid("xbrowse1");
        rights.clickCell(0, "ok0");  // 01-01, the customers
        rights.clickCell(13, "ok1"); // 02-02, the vouchers: no new ones
    });
    EXPECT_THROW(logIn(office.station(), "amy", "wrong"), Refusal);
    // The start of a user's name is not enough, even with the right password.
    EXPECT_THROW(logIn(office.station(), "am", "pw"), Refusal);
    logIn(office.station(), "amy", "pw");
    EXPECT_EQ(office.station().login().user, "amy");

    buildMenu(clerk.desk());
    EXPECT_FALSE(barEnabled("客戶資料建立系統"));
    EXPECT_TRUE(barEnabled("收支帳款管理系統"));

    auto panel = clerk.open("funqzctm");
    panel.press("ctm");
    EXPECT_THAT(office.messages(), ElementsAre(Says("使用權限不足")));
    EXPECT_FALSE(clerk.isOpen("ctm"));
    panel.press("cash");
    auto vouchers = clerk.window("cash");
    EXPECT_FALSE(vouchers.isShown("newbtn"));
    EXPECT_TRUE(vouchers.isShown("editbtn"));
}

TEST_F(Users, TheAdjustButtonsOfTheWizardWindowsAndOpenListsNeedTheRightToAdjust) {
    const std::pair<const char*, Address> windows[] = {
        {"ctmout", {6, 4}}, {"ctmin", {6, 5}}, {"debtmsg", {6, 22}}, {"registry", {}}, {"wkregistry", {}}};
    for (const auto& [name, address] : windows) {
        // The two registry windows have no address here, so no rights can be set for them; they
        // count only in the last loop.
        if (address.bar == 0)
            continue;
        office.station().login().rights[address] = {"1111111111"};
        EXPECT_TRUE(clerk.open(name, {.address = address}).isShown("adjustbtn")) << name;
        // Only the seventh digit differs from the full rights above, and it alone takes the button
        // away.
        office.station().login().rights[address] = {"1111110111"};
        EXPECT_FALSE(clerk.open(name, {.address = address}).isShown("adjustbtn")) << name;
    }
    // Windows opened without an address, as the lists are from a panel, lose the button with every other one.
    office.settings().set(setting::adjustButtonsHidden, "1");
    for (const auto& [name, address] : windows)
        EXPECT_FALSE(clerk.open(name).isShown("adjustbtn")) << name;
}

TEST_F(Users, AnEditRenewsRowsOnlyWhenTheListChangedAndKeepsTheTicksByName) {
    makeUser("amy", "pw", [](Window& form) { form.grid("xbrowse1").clickCell(0, "ok0"); });
    auto form = clerk.open("usermark").press("editbtn");
    EXPECT_THAT(office.waitWindows(), testing::Contains("檢核項目完成"));
    form.press("abortbtn").press("closebtn");
    // Kept to show below that an edit with an empty password box leaves the hash as it was.
    const QString before = office.column("usermark", "logid").value(0);

    // The first function moved to another address; the second was renamed.
    office.store().execute("update useritem set funno = '09-09' where funno = '01-01'");
    office.store().execute("update useritem set funname = '舊名', ok0 = 0 where funno = '01-02'");
    form = clerk.open("usermark").press("editbtn");
    EXPECT_THAT(office.messages(), ElementsAre("檢核項目有更新,請再定義權限"));
    form.key(Qt::Key_F3);
    // 01-01 is found by its name under 09-09 and keeps its cleared row. 01-02 has no row of its
    // name any more, so it starts fully ticked, although ok0 was set to 0 in the old row.
    EXPECT_THAT(rightsOf("amy").mid(0, 2), ElementsAre("0000000000", "1111111111"));
    EXPECT_EQ(rightsOf("amy").size(), static_cast<qsizetype>(functionList(office.station()).size()));
    EXPECT_EQ(office.column("usermark", "logid").value(0), before) << "A password box left empty keeps the password";
    EXPECT_NO_THROW(logIn(office.station(), "amy", "pw"));
}

TEST_F(Users, ASiteFunctionListTakesThePlaceOfTheMenu) {
    // The list must lie in the office folder before the user is made, because the rights rows are
    // made from it. One entry in it gives exactly one row, so the menu's own functions are not
    // added.
    python(R"(
import dbf, sys
table = dbf.Table(sys.argv[1], 'FUNNO C(5); FUNNAME C(30); REM C(25); MENUCOL N(2,0); MENUROW N(2,0)',
                  codepage='cp950').open(dbf.READ_WRITE)
table.append(('01-01', '客戶資料', '只有這一項', 1, 1))
table.close()
)",
           {office.folder() + "/MenuItem.dbf"});
    makeUser("amy", "pw");
    EXPECT_THAT(office.column("useritem", "funname"), ElementsAre("客戶資料"));
    EXPECT_THAT(office.column("useritem", "rem"), ElementsAre("只有這一項"));
}

TEST_F(Users, OnlyAPasswordThatPassesSetsTheExtensionAndRightsOutsideTheMenuAreSkipped) {
    office.settings().turn(setting::extensionFromLogin, true);
    office.station().caller().extension = "101";
    // The space before 205 is deliberate: the login must set the extension without it.
    office.add("usermark", {{"logno", "amy"}, {"logid", hashPassword("pw")}, {"telidno", " 205"}});
    // Only 01-01 and 60-20 survive the login. Pad 61 is beyond the last one, bar 00 is no bar, and
    // 0A is not a number.
    for (const char* funno : {"01-01", "61-01", "02-00", "0A-01", "60-20"})
        office.add("useritem", {{"logno", "amy"}, {"funno", funno}, {"usright", "1111111111"}});

    EXPECT_THROW(logIn(office.station(), "amy", "wrong"), Refusal);
    EXPECT_EQ(office.station().caller().extension, "101");
    logIn(office.station(), "amy", "pw");
    EXPECT_EQ(office.station().caller().extension, "205");
    QStringList places;
    for (const auto& [address, rights] : office.station().login().rights)
        places << QString("%1-%2").arg(address.pad).arg(address.bar);
    EXPECT_THAT(places, ElementsAre("1-1", "60-20"));
}

TEST_F(Users, AUserWithoutRightsRowsCannotLogIn) {
    office.add("usermark", {{"logno", "bob"}, {"logid", hashPassword("pw")}});
    // EXPECT_THROW checks only the type, so the inner catch compares the message and throws again
    // for the outer check. The password is right, which leaves the absent rows as the reason for
    // the refusal.
    EXPECT_THROW(
        {
            try {
                logIn(office.station(), "bob", "pw");
            } catch (const Refusal& refusal) {
                EXPECT_EQ(refusal.message(), "W使用等級未建立,請洽系統管理員");
                throw;
            }
        },
        Refusal);
}

TEST_F(Users, TheUserPrintListsTheRightsWithoutAPassword) {
    makeUser("amy", "pa55word");
    auto form = clerk.open("usermark");
    form.press("prnbtn");
    clerk.window("pusermark").press("prvbtn");
    const Printout printout = office.printout();
    EXPECT_TRUE(printout.text().contains("客戶資料建立系統"));
    EXPECT_TRUE(printout.text().contains("amy"));
    EXPECT_FALSE(printout.text().contains("pa55word"));
    // The hash names its method in its text, so this shows that the hash is not printed either.
    EXPECT_FALSE(printout.text().contains("argon2"));
}

} // namespace
} // namespace nv::test
