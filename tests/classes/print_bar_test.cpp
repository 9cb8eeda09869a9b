/*
 * Puts a print bar on a small form and checks what each of its buttons starts, when it may start
 * and whether it is shown. The bar hands each run to a callback, which reports it as a message, so
 * the tests read runs and refusals from the same list. Rights, settings and a site program are put
 * in place before a form is opened.
 */
#include "classes/bars/prtseter.h"
#include "support/clerk.h"

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Tells each run as "mode first last program".
class Runs : public stdforms {
public:
    explicit Runs(const Opening& opening) : stdforms(opening, "列印") {
        body().row(box("day D", "日期"));
        footer().line(make<prtseter>([this](const PrintRun& run) {
            // The binding follows the order of PrintRun's fields. The S put before the mode does
            // not appear in the messages the tests compare.
            const auto& [mode, first, last, program] = run;
            msgbox(QString("S%1 %2 %3 %4").arg(static_cast<int>(mode)).arg(first).arg(last).arg(program));
        }));
    }
};

class PrintBar : public testing::Test {
protected:
    PrintBar() { clerk.registry().add<Runs>("pruns"); }

    static QStringList shown(const Window& form) {
        QStringList buttons{"prt", "prv", "trs", "prtset", "export", "prgset", "exit"};
        // Removes the names whose button is hidden and keeps the order of the bar, so results can
        // be compared with whole lists.
        buttons.removeIf([&](const QString& name) { return !form.isShown(name + "btn"); });
        return buttons;
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(PrintBar, EachOutputButtonRunsItsModeOnceTheCriteriaAreSound) {
    Window form = clerk.open("pruns");
    for (const Qt::Key key : {Qt::Key_W, Qt::Key_V, Qt::Key_T, Qt::Key_E})
        form.key(key, Qt::AltModifier);
    // First and last are 0 when no range was asked for; only the export names a program, formed
    // from the window's name.
    EXPECT_THAT(office.messages(), ElementsAre("1 0 0", "2 0 0", "3 0 0", "6 0 0 ex_pruns"));
    form.press("prtsetbtn").rightClick("prtsetbtn");
    EXPECT_THAT(office.fakes().printer.dialogsShown, ElementsAre("setUpPage", "choosePrinter"));

    // There is no month 13, so both clicks are stopped at the criteria, and the right click does
    // not get as far as asking for pages.
    form.type("day", "114.13.1").press("prtbtn").rightClick("prtbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("日期不正確"), Says("日期不正確")));
    EXPECT_FALSE(form.key(Qt::Key_H, Qt::AltModifier).isOpen());
}

TEST_F(PrintBar, ARightClickPrintsARangeOfPages) {
    Window form = clerk.open("pruns");
    const auto ask = [&] {
        form.rightClick("prtbtn");
        return clerk.window("getppage");
    };
    ask().choose("scope", "頁數").type("pages", "3-5").press("okbtn");
    ask().choose("scope", "頁數").type("pages", "5-").press("okbtn");
    ask().press("okbtn");
    // An open end such as 5- arrives as last page 0, and the untouched question gives 0 0, the
    // whole report.
    EXPECT_THAT(office.messages(), ElementsAre("1 3 5", "1 5 0", "1 0 0"));
    // Words are refused and the question stays open, which is why it can still be cancelled; no
    // run follows.
    ask().choose("scope", "頁數").type("pages", "three").press("okbtn").press("cancelbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("請輸入頁數範圍")));
}

TEST_F(PrintBar, EachRightGatesItsOwnButtonWhileLoginsAreChecked) {
    const Request request{.address = Address{2, 3}};
    const QStringList all{"prt", "prv", "trs", "prtset", "export", "prgset", "exit"};
    // These marks deny all six output buttons, but count for nothing until password checking is
    // on.
    office.station().login().rights[{2, 3}] = {"1000000111"};
    EXPECT_EQ(shown(clerk.open("pruns", request)), all);

    office.settings().set(setting::passwordChecking, "1");
    for (int button = 0; button < 6; ++button) {
        // Mark 0 belongs to no button, so button n is gated by mark n + 1: 1011111111 hides prt.
        // The exit button has no mark here.
        office.station().login().rights[{2, 3}] = {QString(10, '1').replace(button + 1, 1, '0')};
        QStringList left = all;
        left.removeAt(button);
        EXPECT_EQ(shown(clerk.open("pruns", request)), left);
    }

    office.station().login().rights[{2, 3}] = {"1000000111"};
    // The program shows a denied button and clicks it, and the keys try the rest; the right must
    // hold at the run itself, not only in what is visible.
    office.write("prg/scr_pruns.js", "ooKey.prtseter1.prvbtn.visible = true; ooKey.prtseter1.prvbtn.click();");
    Window form = clerk.open("pruns", request);
    for (const Qt::Key key : {Qt::Key_W, Qt::Key_V, Qt::Key_T, Qt::Key_E, Qt::Key_X, Qt::Key_G})
        form.key(key, Qt::AltModifier);
    EXPECT_THAT(office.messages(), IsEmpty());
    EXPECT_THAT(office.fakes().printer.dialogsShown, IsEmpty());
}

TEST_F(PrintBar, SwitchesHideTheExportAndAdjustButtons) {
    office.settings().set(setting::exportButtonHidden, "!");
    office.settings().set(setting::adjustButtonsHidden, "1");
    EXPECT_THAT(shown(clerk.open("pruns")), ElementsAre("prt", "prv", "trs", "prtset", "exit"));
}

} // namespace
} // namespace nv::test
