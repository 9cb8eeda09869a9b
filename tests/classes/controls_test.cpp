/*
 * Tries out the controls of a form, from typing, focus and validation to pick lists, browse mode
 * and layout, on small sample windows. Sampler carries the fields that most tests work on, while
 * the other two samples serve the grid widths and the path box. The fixture registers these
 * windows under names, and the clerk opens them by name and plays the keyboard and mouse. Tests
 * compare the text shown with the value held, since a refused entry may leave the two different.
 * Reading office.messages() also empties the list, so each check covers what was reported since
 * the last one.
 */
#include "classes/forms/list_window.h"
#include "support/clerk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// One of every control.
class Sampler : public stdforms {
public:
    // The order of the rows is the reading order that the Enter key follows, so moving a row
    // changes what the focus test expects. The widths are used as well: C(7) and C(5) cut Chinese
    // text in the middle of a character, and C(20) is too short for one of the picture paths.
    explicit Sampler(const Opening& opening) : stdforms(opening, "範例") {
        stdpage& pages = body().pages();
        pages.page("第一頁")
            .row(box("name C(7)", "名稱").phrases(), code("ctmno C(10)", "代號", {"pickctm", "ctm", "ctmno"}))
            .row(box("amount N(8,2)", "金額").initial(12), date("day D", "日期"))
            .row(options("sex N(1)", "性別", {"男", "女"}), tick("closed L", "結案"))
            .row(choice("kind C(4)", "類別", {"甲類", "乙類"}), spinner("days N(3)", "天數", 0, 999))
            .row(range("期間 從"));
        pages.page("第二頁")
            .row(memo("rem M", "備註"))
            .fill(picture("photo C(20)"))
            .fill(grid(rows_).columns(box("text"), tick("mark", "選取")));
        // The OK button closes the window with the value of the name box as its result, which is
        // how a test that asks for this window gets an answer.
        footer().lineAtRight(okButton([this] { finish(entry("name").value()); }), cancelButton());
    }

private:
    // Initialised before the constructor's body runs, so the grid is given a cursor that already
    // has its columns.
    Cursor rows_ = Cursor::of({"text C(5)", "mark N(1)"});
};

/// A short code list, numbered.
class CodeList : public stdforms {
public:
    explicit CodeList(const Opening& opening) : stdforms(opening, "代碼") {
        body().fill(grid(rows_).columns(lineNumber(), box("name", "名稱"), tick("mark", "選取")));
    }

private:
    Cursor rows_ = Cursor::of({"line_no N(3)", "name C(10)", "mark N(1)"});
};

/// A path, which may be longer than its box.
class PathSampler : public stdforms {
public:
    // One box is marked as holding a path and the other is not, so that a test can tell what the
    // mark alone brings about.
    explicit PathSampler(const Opening& opening) : stdforms(opening, "路徑") {
        body().card().row(box("path C(120)", "路徑").holdsPath()).row(box("name C(7)", "名稱"));
    }
};

class Controls : public testing::Test {
protected:
    // Sampler is registered under two names so that two windows of it can be open side by side.
    // The list is called pickctm because that is the name by which the code box of Sampler asks
    // for it.
    Controls() {
        clerk.registry().add<Sampler>("sampler");
        clerk.registry().add<Sampler>("other");
        clerk.registry().add<CodeList>("codes");
        clerk.registry().add<PathSampler>("paths");
        clerk.registry().add<ListWindow>("pickctm",
                                         ListSetup{"代號", {{"代號", "ctmno"}, {"名稱", "ctmname"}}, "ctm_sv"});
        for (const char* code : {"A1", "B1", "B2"})
            office.add("ctm", {{"ctmno", code}});
    }

    Office office;
    Clerk clerk{office};
};

// Nothing on the second page is visited, nor the cancel button. The last Enter presses OK, which
// closes the window and ends the loop, so the name typed at the start comes back as the result.
TEST_F(Controls, EnterWalksTheFieldsInReadingOrderAndEndsAtTheMainButton) {
    auto form = clerk.ask("sampler").type("甲");
    QStringList visited;
    while (form.isOpen()) {
        visited << form.focused();
        form.key(Qt::Key_Return);
    }
    EXPECT_THAT(visited, ElementsAre("name", "ctmno", "amount", "day", "sex", "closed", "kind", "days", "xbeginno",
                                     "xendno", "okbtn"));
    EXPECT_EQ(clerk.result(), Value("甲"));
}

TEST_F(Controls, LeavingABoxMaySendTheFocusElsewhere) {
    auto form = clerk.open("sampler");
    int leavings = 0;
    form.form().entry("name").onLeave([&] {
        // Moving the focus from inside a leave handler could set off the handler again. The limit
        // of 5 keeps such a loop finite, so that it would show up as a wrong count and not as a
        // hang.
        if (++leavings < 5)
            form.form().focusOn(form.form().control("days"));
    });
    EXPECT_EQ(form.key(Qt::Key_Return).focused(), "days");
    EXPECT_EQ(leavings, 1);
}

// A Chinese character takes 2 of the width and a Latin letter 1. In C(7), three characters fill 6,
// the fourth no longer fits, and of AB the A takes the last place. In C(5), two characters fill 4
// and the third is dropped whole instead of being halved.
TEST_F(Controls, ChineseFromAnInputMethodArrivesInWholeCharactersWithinTheWidth) {
    auto form =
        clerk.open("sampler").type("name", "許功蓋堃").type("AB").typeCell(0, "text", "翠嶺山").key(Qt::Key_Tab);

    EXPECT_EQ(form.value("name"), Value("許功蓋A"));
    EXPECT_EQ(form.cell(0, "text"), "翠嶺");
}

TEST_F(Controls, ALongTextShowsItsBeginningOnceItsBoxIsLeft) {
    auto form = clerk.open("sampler");
    // Covers both kinds of text box: a plain line edit, and a combo box whose text sits in an
    // inner line edit. A cursor at 0 is what scrolls the beginning into view.
    for (const char* box : {"name", "kind"}) {
        form.type(box, "ABCD").key(Qt::Key_Tab);
        const QWidget* widget = form.form().entry(box).widget();
        const auto* edit = qobject_cast<const QLineEdit*>(widget);
        EXPECT_EQ((edit ? edit : qobject_cast<const QComboBox*>(widget)->lineEdit())->cursorPosition(), 0) << box;
    }
}

TEST_F(Controls, APathShowsItsStartOnceItsBoxIsLeftAndTheWholeOfItInItsTip) {
    const QString path = "D:\\翠嶺資料\\總公司\\每日備份\\客戶資料傳出\\二〇二六年十二月\\第四週\\";
    auto form = clerk.open("paths").type("path", path).key(Qt::Key_Tab);
    Entry& box = form.form().entry("path");
    const auto* edit = qobject_cast<const QLineEdit*>(box.widget());
    // Makes sure that the path really is wider than the box. If it fitted, its start would show in
    // any case and the next check would prove nothing.
    EXPECT_GT(edit->fontMetrics().horizontalAdvance(path), edit->width());
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_EQ(edit->toolTip(), path);
    // A value set by the program, not typed, must refresh the tip too, or it would go on showing
    // the former path.
    box.setValue("C:\\BAK\\");
    EXPECT_EQ(edit->toolTip(), QString("C:\\BAK\\"));

    // From here on the window has given the box a tip of its own, so a new path no longer replaces
    // it.
    box.putProperty("tooltiptext", "備份資料夾");
    box.setValue(path);
    EXPECT_EQ(edit->toolTip(), "備份資料夾") << "the tip that a window gives stays";
    EXPECT_EQ(form.form().entry("name").widget()->toolTip(), "") << "only a path shows in the tip";
}

TEST_F(Controls, ANumberIsTypedAfreshAndRefusedWhenItIsNoneOrTooWide) {
    // Two tabs lead from the name to the amount. Typing replaces the initial 12 instead of adding
    // to it, and 3.456 is rounded to the two decimals of the field.
    auto form = clerk.open("sampler").key(Qt::Key_Tab).key(Qt::Key_Tab).type("3.456").key(Qt::Key_Tab);
    EXPECT_EQ(form.value("amount"), Value("3.46"_dec));

    // One entry is no number, and the other has 7 digits where N(8,2) leaves room for 8 - 2 - 1 =
    // 5 before the point. Leaving is tried twice, by another control and by a page tab. Each try
    // gives a message, keeps the focus in the box and leaves the last good value in place.
    for (const char* bad : {"12x", "1234567"}) {
        form.type("amount", bad).press("name").click("第二頁");
        EXPECT_EQ(office.messages().size(), 2) << bad;
        EXPECT_EQ(form.focused(), "amount");
        EXPECT_EQ(form.value("amount"), Value("3.46"_dec));
    }
    // Full-width digits, as a Chinese input method produces them, are read as ordinary ones.
    EXPECT_EQ(form.type("amount", "１２５").key(Qt::Key_Tab).value("amount"), Value(125));
    // Escape closes the window although the box holds something that could not be left in the
    // normal way.
    EXPECT_FALSE(form.type("amount", "x").key(Qt::Key_Escape).isOpen());
}

TEST_F(Controls, APickListStartsAtTheTypedCodeAndACancelledOneExcusesNoCheck) {
    // The typed B is not a stored code, but the list uses it as its starting point and so leaves
    // out A1.
    auto form = clerk.open("sampler").type("ctmno", "B").key(Qt::Key_F2);
    EXPECT_THAT(clerk.window("pickctm").column("ctmno"), ElementsAre("B1", "B2"));
    clerk.window("pickctm").key(Qt::Key_Escape);
    // Cancelling the list leaves B in the box, and the check on leaving still applies to it.
    form.key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre("此資料不在檔內"));

    form.doubleClick("ctmno");
    // The list starts at B1 again, so one step down reaches B2. Choosing puts the code in the box
    // and the focus back on it, and the value is taken when the box is left.
    clerk.window("pickctm").key(Qt::Key_Down).key(Qt::Key_Return);
    EXPECT_EQ(form.text("ctmno"), "B2");
    EXPECT_EQ(form.focused(), "ctmno");
    EXPECT_EQ(form.key(Qt::Key_Tab).value("ctmno"), Value("B2"));
    EXPECT_THAT(office.messages(), IsEmpty());
}

TEST_F(Controls, AChosenCodeIsCheckedOnceWhenTheBoxIsLeftAndStaysWhenRefused) {
    auto form = clerk.open("sampler").type("ctmno", "A").key(Qt::Key_F2);
    // Another station deletes the chosen customer while the list is open.
    clerk.window("pickctm").key(Qt::Key_Down).key(Qt::Key_Down);
    // The list still shows B2 although it has just gone from the table. Taking it brings no
    // message yet: the check belongs to leaving the box, and checking at both moments would report
    // the same fault twice.
    office.store().execute("delete from ctm where ctmno = 'B2'");
    clerk.window("pickctm").key(Qt::Key_Return);
    EXPECT_THAT(office.messages(), IsEmpty());
    EXPECT_EQ(form.text("ctmno"), "B2");

    form.key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre("此資料不在檔內"));
    EXPECT_EQ(form.focused(), "ctmno");
    // The refused code stays visible for the clerk to correct, while the value behind the box
    // stays empty, so text and value differ here.
    EXPECT_EQ(form.text("ctmno"), "B2");
    EXPECT_TRUE(form.value("ctmno").isEmpty());
}

// Row 1 does not exist when it is clicked. The text still being typed in row 0 must be taken over
// first, and then a new line is begun with the focus in its text.
TEST_F(Controls, AClickBelowTheOnlyLineTakesWhatIsTypedInItAndBeginsAnother) {
    auto form = clerk.open("sampler").typeCell(0, "text", "ab").clickCell(1, "text");
    EXPECT_EQ(form.rowCount(), 2);
    EXPECT_EQ(form.cell(0, "text"), "ab");
    EXPECT_EQ(form.focused(), "text");
}

TEST_F(Controls, ChoicesAreStoredAtOnceButNothingChangesWhileBrowsing) {
    auto form = clerk.open("sampler").choose("sex", "女").press("closed").choose("kind", "乙類").type("days", "30");
    // A right click on the end of the range copies the beginning into it, which is why xendno
    // later holds January 2, 2025 without having been typed.
    form.type("xbeginno", "114.1.2").rightClick("xendno").clickCell(0, "mark");
    const auto values = [&] {
        return Values{form.value("sex"),  form.value("closed"), form.value("kind"),
                      form.value("days"), form.value("xendno"), form.cell(0, "mark")};
    };
    // The value of the options is the position of the button counted from 1, so the second one
    // gives 2.
    const Values chosen{2, true, "乙類", 30, Date(2025, 1, 2), "1"};
    EXPECT_EQ(values(), chosen);

    form.form().setMode(EditMode::Browse);
    form.choose("sex", "男")
        .press("closed")
        .choose("kind", "甲類")
        .clickCell(0, "mark")
        .doubleClick("ctmno")
        .doubleClick("name");
    EXPECT_EQ(values(), chosen);
    // The double clicks would open the customer list and the phrases if the form were being
    // edited. One open window means that neither came up.
    EXPECT_EQ(clerk.desk().windows().size(), 1U);
}

TEST_F(Controls, EveryBoxTakesNoTypingWhileBrowsing) {
    auto form = clerk.open("sampler");
    // Asks the Qt widgets themselves whether they are read-only, through the inner line edit for
    // the combo box. The casts depend on the kind of control that Sampler uses for each field.
    const auto locked = [&] {
        const auto widget = [&](const char* name) { return form.form().entry(name).widget(); };
        return std::vector<bool>{qobject_cast<QLineEdit*>(widget("name"))->isReadOnly(),
                                 qobject_cast<QComboBox*>(widget("kind"))->lineEdit()->isReadOnly(),
                                 qobject_cast<QSpinBox*>(widget("days"))->isReadOnly(),
                                 qobject_cast<QPlainTextEdit*>(widget("rem"))->isReadOnly()};
    };
    EXPECT_EQ(locked(), std::vector<bool>(4, false));
    form.form().setMode(EditMode::Browse);
    form.form().refresh();
    EXPECT_EQ(locked(), std::vector<bool>(4, true));
    // Going back to editing has to lift the lock again, not just avoid setting it.
    form.form().setMode(EditMode::Edit);
    form.form().refresh();
    EXPECT_EQ(locked(), std::vector<bool>(4, false));
}

TEST_F(Controls, APicturePathIsKeptRelativeAndRefusedWhenTooLong) {
    // Two choices are queued, one for each press of the browse button. Relative to the office
    // folder the first is 9 characters long. The second comes to 27, which is more than C(20)
    // holds, so it is refused with a message and the first stays.
    office.willChoose(office.folder() + "/jpg/a.jpg");
    office.willChoose(office.folder() + "/jpg/far too long a name.jpg");
    auto form = clerk.open("sampler").press("photo_browse").press("photo_browse");

    EXPECT_EQ(form.value("photo"), Value("jpg/a.jpg"));
    EXPECT_EQ(office.messages().size(), 1);
}

TEST_F(Controls, AModalWindowBlocksThoseBeneathItButNotAFloatingOne) {
    auto beneath = clerk.open("sampler");
    auto floating = clerk.open("other");
    floating.form().setKind(WindowKind::Floating);
    // Opens the calendar as a modal window on top of the form, and it stays open during the next
    // two clicks.
    beneath.press("day_calendar");

    beneath.press("closed");
    floating.press("closed");
    // The click on the blocked form does nothing, while the floating window beside it still
    // reacts. The calendar's answer then goes to the form that opened it, as the date June 16,
    // 2025.
    EXPECT_EQ(beneath.value("closed"), Value(false));
    EXPECT_EQ(floating.value("closed"), Value(true));

    clerk.window("nvcalendar").press("okbtn");
    EXPECT_EQ(beneath.text("day"), "0114.06.16");
    EXPECT_THAT(office.messages(), IsEmpty());
}

TEST_F(Controls, AWideGridGivesItsRoomToTheTextAndNotToNumbersOrTicks) {
    auto form = clerk.open("codes");
    auto* view = form.form().findChild<QTableView*>();
    // At 900 pixels there is far more room than the three columns need. The name column has to
    // take the surplus, while the line number and the tick stay below 80.
    clerk.perform([&] { view->resize(900, 300); });
    EXPECT_GT(view->columnWidth(1), 600);
    EXPECT_LT(view->columnWidth(0), 80);
    EXPECT_LT(view->columnWidth(2), 80);
}

} // namespace
} // namespace nv::test
