// The classes that no window of the program holds yet.

#include "classes/controls/lbox.h"
#include "classes/spare/box_groups.h"
#include "classes/spare/gobj.h"
#include "support/clerk.h"

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The groups that take a callback share tell, so a message shows which button or choice spoke. The
// leading S does not reach the recorded text: scmdbtn4 is read back as "4".
class Spares : public stdforms {
public:
    explicit Spares(const Opening& opening) : stdforms(opening, "備用") {
        const auto tell = [this](auto number) { msgbox("S" + QString::number(static_cast<int>(number))); };
        body().line(dbgetkey(*this), db3getkey(*this), dbfgetkey(*this)).line(dbwgetkey(*this, tell));
        body().line(getslider(*this, "level N(3)", 0, 10), pchoice_p(*this, tell));
        body().line(getphoto(*this, "gphoto C(40)", [tell] { tell(0); }), make<gobj>(),
                    make<lbox>("kind C(4)", "類別", QStringList{"甲", "乙", "丙"}));
    }
};

/// Stands for the windows that lend and take back.
class Counter : public stdforms {
public:
    // On OK the window hands back free, which the tile takes as its new state: false from
    // borrowadd leaves the goods lent, true from retboradd leaves them free again.
    Counter(const Opening& opening, bool free) : stdforms(opening, "櫃台") {
        footer().line(okButton([this, free] { finish(free); }), cancelButton());
    }
};

class SpareClasses : public testing::Test {
protected:
    SpareClasses() {
        clerk.registry().add<Spares>("spares");
        clerk.registry().add<Counter>("borrowadd", false);
        clerk.registry().add<Counter>("retboradd", true);
    }

    // The clerk is built on the office, so the office must be declared first; it is then also
    // destroyed last.
    Office office;
    Clerk clerk{office};
};

TEST_F(SpareClasses, GroupsKeepTheirOwnBoxesAndButtons) {
    Window form = clerk.open("spares").type("dbgetkey1.stextbox2", "甲").type("db3getkey1.stextbox3", "乙");
    // goprnbtn answers 2 at first and 3 once devset stands at 檔  案. prnsetbtn sends no message and
    // shows only the page dialog.
    form.press("dbwgetkey1.scmdbtn4").press("goprnbtn").choose("devset", "檔  案").press("goprnbtn").press("prnsetbtn");
    EXPECT_THAT(office.messages(), ElementsAre("4", "2", "3"));
    EXPECT_THAT(office.fakes().printer.dialogsShown, ElementsAre("setUpPage"));
    EXPECT_EQ(form.text("dbgetkey1.stextbox2") + form.text("db3getkey1.stextbox1") + '/' +
                  form.text("db3getkey1.stextbox3"),
              "甲/乙");
    EXPECT_FALSE(form.isShown("dbwgetkey1.stextbox3"));

    // Leaving the box with Tab starts the lookup. Reading messages() empties the list, so the
    // earlier 4, 2 and 3 do not appear again.
    form.type("dbfgetkey1.bgetkey2", "nobody").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre("此資料不在檔內"));
    EXPECT_FALSE(form.press("exitbtn").isOpen());
}

TEST_F(SpareClasses, TheSliderTheListAndThePhotoChangeOnlyWhileEditing) {
    Window form = clerk.open("spares");
    const auto work = [&](Qt::Key end, const QString& photo) {
        office.willChoose(office.folder() + '/' + photo);
        form.press("olecontrol1").key(end).press("kind").key(end).press("getphoto1.scmdbtn1");
        form.press("getphoto1.scmdbtn2");
        return Values{form.value("level"), form.value("kind"), form.value("gphoto")};
    };
    const Values chosen{10, "丙", "a.bmp"};
    EXPECT_EQ(work(Qt::Key_End, "a.bmp"), chosen);
    EXPECT_THAT(office.openedDocuments(), ElementsAre(Says("/a.bmp")));
    form.form().setMode(EditMode::Browse);
    // Home would give 0, 甲 and b.bmp if any change got through, so equal values show that all
    // three controls refused.
    EXPECT_EQ(work(Qt::Key_Home, "b.bmp"), chosen);
    EXPECT_THAT(office.openedDocuments(), IsEmpty());
}

TEST_F(SpareClasses, ATileLendsItsGoodsAndTakesThemBack) {
    office.add("goods", {{"goodno", "G1"}, {"goodname", "輪椅"}});
    office.add("ctm", {{"ctmno", "M1"}, {"ctmname", "王小明"}});
    office.add("britem", {{"tradeno", "B1"}, {"goodno", "G1"}, {"ctmno", "M1"}, {"pretdate", Date(2025, 7, 1)}});
    Window form = clerk.open("spares").press("gobj1");
    EXPECT_FALSE(clerk.isOpen("borrowadd"));

    form.form().control("gobj1").putProperty("pgoodno", "G1");
    form.press("gobj1");
    // A cancelled loan leaves the goods free: the next press opens borrowadd again, not retboradd.
    clerk.window("borrowadd").press("cancelbtn");
    form.press("gobj1");
    clerk.window("borrowadd").press("okbtn");
    // The year is shown as 2025 - 1911 = 114, padded to four digits.
    EXPECT_EQ(form.text("gobj1"), "貨號:G1\n貨名:輪椅\n會員:M1/王小明\n有效止日:0114.07.01");

    form.press("gobj1");
    EXPECT_EQ(clerk.window("retboradd").form().request().arguments, (Values{"G1", "M1", "B1"}));
    clerk.window("retboradd").press("okbtn");
    // The britem row is still stored, so it is the true handed back that clears the member and the
    // date.
    EXPECT_EQ(form.text("gobj1"), "貨號:G1\n貨名:");
}

} // namespace
} // namespace nv::test
