// The calculator, the help viewer, the photo window and the mail button.

#include "classes/controls/msmail.h"
#include "classes/dialogs/calculator.h"
#include "platform/dbf/dbf.h"
#include "support/clerk.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QSpinBox>
#include <QTextBrowser>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Keys are worked off as they come, without precedence: 2+3*4 is (2+3)*4 = 20. Results are
// decimal, so .1+.2 shows 0.3 with no binary remainder, and 2/3 is rounded to ten places. The last
// case starts from 2^53 + 1, which a double cannot hold.
TEST(Calculator, WorksExactlyFromLeftToRight) {
    // A percentage after + is taken of the first number, 200 + 10 = 210, but after * it is a plain
    // factor, 200 * 0.05 = 10. A second operator replaces the first, so 9*-4 is 9 - 4. After = a
    // digit begins a new sum, while an operator goes on from the result. N changes the sign, even
    // of a zero not yet completed: 0N.5+2 is -0.5 + 2. The < key takes back one character, E only
    // the number being typed (8 + 2 = 10), C the whole sum.
    const std::pair<const char*, const char*> cases[] = {{".1+.2=", "0.3"},
                                                         {"2+3*4=", "20"},
                                                         {"2/3=", "0.6666666667"},
                                                         {"200+5%=", "210"},
                                                         {"200*5%=", "10"},
                                                         {"9*-4=", "5"},
                                                         {"1+1=7", "7"},
                                                         {"1+1=*3=", "6"},
                                                         {"1+1=7+1=", "8"},
                                                         {"001234.50", "1,234.50"},
                                                         {"1.2.3", "1.23"},
                                                         {"12.<<", "1"},
                                                         {"5N<", "0"},
                                                         {"0N.5+2=", "1.5"},
                                                         {"8-3=N+1=", "-4"},
                                                         {"8+5E2=", "10"},
                                                         {"8+5C2=", "2"},
                                                         {"7.+1=", "8"},
                                                         {"9007199254740993+2=", "9,007,199,254,740,995"}};
    for (const auto& [keys, shown] : cases) {
        // A new calculator for each case keeps a pending operator or an old result out of the next
        // one.
        Calculator calculator;
        for (const char key : std::string_view(keys))
            calculator.press(key);
        EXPECT_EQ(calculator.display(), shown) << keys;
    }
}

class Tools : public testing::Test {
protected:
    // Finds the text in the nvhelp window, which must be open when this is called.
    QString helpText() { return clerk.window("nvhelp").form().findChild<QTextBrowser*>()->toPlainText(); }

    Office office;
    Clerk clerk{office};
};

TEST_F(Tools, TheCalculatorTakesKeysAndClicksAndLeavesItsWindowUsable) {
    Window job = clerk.open("job").press("cacul");
    Window calculator = clerk.window("nvcalculator");
    calculator.type("3000/0").key(Qt::Key_Return);
    EXPECT_THAT(office.messages(), ElementsAre("除數不可為零"));
    // The refused division keeps 3000 and its operator, and the 2 takes the place of the zero:
    // 3000 / 2 = 1500. The copy leaves out the thousands separator, so that it can be pasted as a
    // number.
    calculator.click("2").key(Qt::Key_Enter).key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(calculator.text("display"), "1,500");
    EXPECT_EQ(QApplication::clipboard()->text(), "1500");

    // The job window still works while the calculator is open. A second press of cacul adds no
    // other calculator: the two windows counted are the job and the first one.
    EXPECT_TRUE(job.press("editbtn").isUsable("savebtn"));
    job.press("cacul");
    EXPECT_EQ(clerk.desk().windows().size(), 2);
    EXPECT_FALSE(calculator.key(Qt::Key_Escape).isOpen());
}

TEST_F(Tools, HelpOpensAtTheWindowsTopicAndABlankTopicOpensNothing) {
    Window table = clerk.open("sales").press("nvhelp");
    EXPECT_TRUE(helpText().startsWith("代碼表"));
    EXPECT_FALSE(helpText().contains("topics"));
    // The help window has to be closed here, or the isOpen check below would find this one and not
    // tell whether the job opened its own.
    clerk.window("nvhelp").key(Qt::Key_Escape);
    table.press("closebtn");
    clerk.open("job").press("nvhelp");
    EXPECT_FALSE(clerk.isOpen("nvhelp"));
    EXPECT_THAT(office.messages(), IsEmpty());

    // An unknown topic falls back to the first row of the list, and the text then follows the
    // selected row.
    Window help = clerk.open("nvhelp", {.arguments = {"no such topic"}});
    EXPECT_TRUE(helpText().startsWith(help.cell(0, "主題")));
    help.key(Qt::Key_Down);
    EXPECT_TRUE(helpText().startsWith(help.cell(1, "主題")));
}

TEST_F(Tools, ASitesHelpTableTakesTheGuidesPlace) {
    Cursor table = Cursor::of({"topic C(30)", "details M"});
    table.append().set("topic", "總說明").set("details", "請洽分機 12");
    table.append().set("topic", "ch07 業務").set("details", "<b>業務*員*");
    // The table lies in the office folder, and its rows replace the whole guide: the list below
    // holds these two topics and no others.
    writeDbf(office.folder() + "/HELPNV.DBF", table);
    clerk.open("sales").press("nvhelp");
    EXPECT_THAT(clerk.window("nvhelp").column("主題"), ElementsAre("總說明", "ch07 業務"));
    // The text belongs to the second row, so the topic of the sales window still picks its row in
    // the site's table. Tags and asterisks come back as typed, since details are shown as plain
    // text and not as markup.
    EXPECT_EQ(helpText(), "<b>業務*員*");
}

class Letter : public stdforms {
public:
    explicit Letter(const Opening& opening) : stdforms(opening, "信") {
        body().row(box("photo C(40)", "照片")).line(make<msmail>());
    }
};

TEST_F(Tools, ThePhotoWindowHandsBackTheChosenPath) {
    clerk.registry().add<Letter>("letter");
    // The script is found by the name under which the window is registered, letter, so it must be
    // written before the window opens.
    office.write("prg/scr_letter.js", "ooKey.photo.penablephoto = true;");
    Window form = clerk.open("letter").type("photo", "jpg/old.jpg").doubleClick("photo");
    EXPECT_EQ(clerk.window("nvphoto").text("path"), "jpg/old.jpg");
    // The chosen file has a full path, but the box receives it relative to the office folder:
    // jpg/new.jpg.
    office.willChoose(office.folder() + "/jpg/new.jpg");
    clerk.window("nvphoto").press("path_browse").press("okbtn");
    form.doubleClick("photo");
    // This path is typed and then cancelled, so the value below must still be the one confirmed
    // before.
    clerk.window("nvphoto").type("path", "other.jpg").press("cancelbtn");
    EXPECT_EQ(form.value("photo"), Value("jpg/new.jpg"));
}

TEST_F(Tools, TheMailButtonReportsCompletionOnlyAfterSuccess) {
    clerk.registry().add<Letter>("letter");
    office.write("prg/scr_letter.js", "ooKey.msmail1.pmailaddr = ' a@b.tw '; ooKey.msmail1.pmaisub = '通知';");
    Window form = clerk.open("letter").click("傳郵件");
    const auto handed = office.mails().at(0);
    // Joining the three fields also shows that the blanks around the address are trimmed and that
    // the attachment is empty.
    EXPECT_EQ(handed.recipient + handed.subject + handed.attachment, "a@b.tw通知");
    EXPECT_TRUE(handed.windowShown);
    EXPECT_THAT(office.messages(), ElementsAre("傳送完成!"));

    // Giving up the mail is no failure: neither the completion message nor an error appears.
    office.fakes().mail.outcome = MailClient::Outcome::Cancelled;
    form.click("傳郵件");
    EXPECT_THAT(office.messages(), IsEmpty());
    office.fakes().mail.outcome = MailClient::Outcome::Failed;
    form.click("傳郵件");
    // ASSERT stops the test before back() is called on an empty list. The dialog is looked at
    // before messages() is read, because that reading empties what has gathered.
    ASSERT_EQ(office.fakes().dialogs.shown.size(), 1U);
    EXPECT_EQ(office.fakes().dialogs.shown.back().title, "訊息視窗");
    EXPECT_EQ(office.fakes().dialogs.shown.back().icon, Message::Icon::Exclamation);
    EXPECT_THAT(office.messages(), ElementsAre(Says("未安裝完整")));
}

} // namespace
} // namespace nv::test

namespace nv::test {
namespace {

TEST(PerpetualCalendar, CountsItsYearsAsTheDateBoxesDoAndTurnsByThem) {
    // Under format 0 the year 2025 is counted as 2025 - 1911 = 114, under format 2 as it stands.
    for (const auto& [format, shown] : {std::pair{"0", 114}, std::pair{"2", 2025}}) {
        Office office;
        office.settings().set(setting::dateFormat, format);
        Clerk clerk(office);
        auto calendar = clerk.ask("nvcalendar", {.arguments = {Date(2025, 6, 16)}});
        auto* year = calendar.form().findChild<QSpinBox*>("year");
        ASSERT_NE(year, nullptr);
        EXPECT_EQ(year->value(), shown) << format;
        // One year back is 113 or 2024 in the box, and both must turn the calendar to 2024, so the
        // box's year is converted back before it is used.
        clerk.perform([&] { year->setValue(shown - 1); });
        EXPECT_EQ(calendar.form().findChild<QCalendarWidget*>()->yearShown(), 2024) << format;
        EXPECT_EQ(calendar.form().findChild<QCalendarWidget*>()->size(), QSize(300, 192));
    }
}

} // namespace
} // namespace nv::test
