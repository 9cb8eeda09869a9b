#include "adjust/source_editor.h"
#include "classes/forms/print_form.h"
#include "support/clerk.h"
#include "support/systems.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// A window whose programs go under the name of the customer form, with an adjust button and a window of its own
/// without an address, which can adjust as well.
class Host : public stdforms {
public:
    explicit Host(const Opening& opening) : stdforms(opening, "主檔") {
        setProgramName("ctm");
        footer().line(button("showbtn", "調整\\<O", [this] { openAdjustmentWindow(); }).needs(Right::Adjust),
                      button("childbtn", "明細", [this] { run("adjchild"); }),
                      button("directbtn", "直接", [this] { run("scr_ctm"); }));
    }
};

class Child : public stdforms {
public:
    explicit Child(const Opening& opening) : stdforms(opening, "明細") {
        setProgramName("ctm");
        footer().line(button("showbtn", "調整\\<O", [this] { run("scr_ctm", {.arguments = {"ctm"}}); }));
    }
};

/// The address list of customers, under the name whose window offers three layouts.
void declareList(PrintForm& form) {
    form.setProgramName("pctm");
    form.prints([&form] { return Report{"rpctm1", form.store().select("SELECT * FROM ctm ORDER BY ctmno")}; });
}

/// The message list, whose adjust button used to name a window that is not there.
void declareMessages(PrintForm& form) {
    form.setProgramName("pdaymsg");
    form.prints([&form] { return Report{"rpdaymsg", form.store().select("SELECT * FROM ctm")}; });
}

/// A print form that has no window of its own.
void declareOwnList(PrintForm& form) {
    form.prints([&form] { return Report{"rpplain", form.store().select("SELECT * FROM ctm ORDER BY ctmno")}; });
}

class Adjusting : public testing::Test {
protected:
    Adjusting() {
        clerk.registry().add<Host>("adjhost");
        clerk.registry().add<Child>("adjchild");
        clerk.registry().add<PrintForm>("plist", "客戶列印", declareList);
        clerk.registry().add<PrintForm>("pplain", "簡表列印", declareOwnList);
        clerk.registry().add<PrintForm>("pmessages", "期間服務明細表", declareMessages);
        office.add("ctm", {{"ctmno", "A001"}, {"ctmname", "翠嶺商行"}, {"addressc", "台北市中山路1號"}});
        office.add("ctm", {{"ctmno", "A002"}, {"ctmname", "王小明"}, {"addressc", "台中市民權路2號"}});
    }

    /// The editor that the adjustment window has opened.
    SourceEditor& editor() { return dynamic_cast<SourceEditor&>(clerk.window("nvedit").form()); }
    QString edited() { return editor().editor().toPlainText(); }

    Office office;
    Clerk clerk{office};
};

TEST_F(Adjusting, EitherScreenOptionEditsTheHostsProgramThenChecksIt) {
    office.write("prg/Scr_ctm.js", "ooKey.caption = '客戶';\n");
    Window window = clerk.open("adjhost").press("showbtn");
    ASSERT_TRUE(clerk.isOpen("scr_ctm"));
    Window adjust = clerk.window("scr_ctm");
    // The two options read alike, so the second is chosen as a site program would.
    for (const int option : {1, 2}) {
        clerk.perform([&] { adjust.form().entry("item").setValue(option); });
        adjust.press("okbtn");
        EXPECT_EQ(edited(), "ooKey.caption = '客戶';\n");
        clerk.window("nvedit").press("closebtn");
        EXPECT_THAT(office.messages(), ElementsAre("請按確定鈕開始編譯程式!", Says("編譯完成")));
    }

    adjust.press("okbtn");
    clerk.window("nvedit").type("source", "ooKey.caption = '客戶'\nif (ooKey.top > 1 {\n}\n").press("savebtn");
    EXPECT_EQ(editor().editor().markedLine(), 2);
    EXPECT_EQ(editor().editor().currentLine(), 4);
    clerk.window("nvedit").press("checkbtn");
    EXPECT_EQ(editor().editor().markedLine(), 2);
    EXPECT_EQ(editor().editor().currentLine(), 2);
    clerk.window("nvedit").press("closebtn");
    EXPECT_THAT(office.messages(), ElementsAre("請按確定鈕開始編譯程式!", Says("Scr_ctm.js 第 2 行")));
    EXPECT_THAT(office.read("prg/Scr_ctm.js"), Says("if (ooKey.top > 1 {"));
    EXPECT_TRUE(adjust.isOpen());
}

TEST_F(Adjusting, AMissingProgramIsNamedAndNothingIsMade) {
    Window adjust = clerk.open("adjhost").press("showbtn");
    clerk.window("scr_ctm").press("okbtn").press("okbtn");
    EXPECT_THAT(office.messages(),
                ElementsAre("欄位名稱調整檔(prg\\scr_ctm.js),不存在", "欄位名稱調整檔(prg\\scr_ctm.js),不存在"));
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/prg/scr_ctm.js"));
    EXPECT_FALSE(clerk.isOpen("nvedit"));
    EXPECT_TRUE(clerk.isOpen("scr_ctm"));
}

TEST_F(Adjusting, TheOpenMessagesListAdjustsTheEditWindowFirst) {
    office.write("prg/scr_newsvevent.js", "// 留言\n");
    clerk.open("scr_registry").press("okbtn");
    EXPECT_EQ(edited(), "// 留言\n");
    clerk.window("nvedit").press("closebtn");
    office.messages();
    clerk.window("scr_registry").choose("program", "瀏覽").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("欄位名稱調整檔(prg\\scr_registry.js),不存在"));
}

TEST_F(Adjusting, EveryWayInNeedsTheRightToAdjust) {
    office.write("prg/Scr_ctm.js", "// 客戶\n");
    office.settings().set(setting::passwordChecking, "1");
    office.station().login().rights[{1, 1}] = {"1111110111"};
    Window host = clerk.open("adjhost", {.address = Address{1, 1}});
    EXPECT_FALSE(host.isShown("showbtn"));
    host.press("directbtn").press("childbtn");
    clerk.window("adjchild").press("showbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("使用權限不足"), Says("使用權限不足")));
    EXPECT_FALSE(clerk.isOpen("scr_ctm"));

    office.station().login().rights[{1, 1}] = {"1111111111"};
    office.settings().set(setting::adjustButtonsHidden, "1");
    clerk.open("adjhost", {.address = Address{1, 1}}).press("directbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("使用權限不足")));

    office.settings().set(setting::adjustButtonsHidden, "0");
    clerk.open("adjhost", {.address = Address{1, 1}}).press("childbtn");
    clerk.window("adjchild").press("showbtn");
    EXPECT_TRUE(clerk.isOpen("scr_ctm"));
}

TEST_F(Adjusting, ALayoutEditedInTheDesignerIsUsedByTheNextPreview) {
    Window list = clerk.open("plist").press("prgsetbtn");
    Window adjust = clerk.window("scr_pctm").choose("layout", "地 址").press("okbtn");
    EXPECT_THAT(edited(), Says("use list"));
    EXPECT_THAT(editor().drawn().pages[0].lines(), Contains(Says("翠嶺商行")));

    clerk.window("nvedit").type("source", "use list\ntitle \"客戶通訊錄\"\ncolumn \"名稱\" ctmname\n");
    EXPECT_THAT(editor().drawn().pages[0].lines(), Contains(Says("客戶通訊錄")));
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/rpt/rpctm1.layout"));
    clerk.window("nvedit").press("savebtn").press("closebtn");
    EXPECT_THAT(office.read("rpt/rpctm1.layout"), Says("客戶通訊錄"));
    adjust.press("closebtn");
    list.press("prvbtn");
    EXPECT_THAT(office.printout().lines(), Contains(Says("客戶通訊錄")));

    list.press("prgsetbtn");
    clerk.window("scr_pctm").choose("layout", "地 址").press("okbtn");
    clerk.window("nvedit").type("source", "use list\ntitle \"客戶通訊錄\"\ncolumn \"名稱\" {ctmname +}\n");
    EXPECT_EQ(editor().editor().markedLine(), 3);
    EXPECT_THAT(clerk.window("nvedit").text("fault"), Says("第 3 行"));
    office.answer(Answer::Yes);
    clerk.window("nvedit").press("closebtn");
    clerk.window("scr_pctm").press("closebtn");
    list.press("prvbtn");
    EXPECT_THAT(office.messages(), ElementsAre("內容已修改,是否存檔?", Says("rpctm1.layout 第 3 行")));
    EXPECT_THAT(office.printouts(), IsEmpty());
}

TEST_F(Adjusting, APrintFormWithoutAWindowOfItsOwnGetsTheCommonOne) {
    office.write("prg/ex_pplain.js", "eprint();\n");
    Window list = clerk.open("pplain").press("prgsetbtn");
    Window adjust = clerk.window("scr_stdadj");
    EXPECT_EQ(adjust.form().caption(), "調整處理視窗");
    adjust.choose("item", "欄位名稱調整(Screen)").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("欄位名稱調整檔(prg\\Scr_pplain.js),不存在"));
    adjust.choose("item", "匯出程式調整(Export)").press("okbtn");
    EXPECT_EQ(edited(), "eprint();\n");
    clerk.window("nvedit").press("closebtn");
    office.messages();
    adjust.choose("item", "報表格式調整(Report)").press("okbtn");
    EXPECT_EQ(clerk.window("nvedit").form().caption(), "報表格式設計  rpt\\rpplain.layout");
    EXPECT_EQ(edited(), "");
}

TEST_F(Adjusting, TheMessageListGetsTheCommonWindowWithItsLayout) {
    clerk.open("pmessages").press("prgsetbtn");
    clerk.window("scr_stdadj").press("okbtn");
    EXPECT_EQ(clerk.window("nvedit").form().caption(), "報表格式設計  rpt\\rpdaymsg.layout");
}

TEST_F(Adjusting, TheMessageAndToDoListsGetTheCommonWindowWithTheirLayouts) {
    const std::tuple<const char*, QStringList, const char*> cases[] = {{"pdaymsg", {}, "rpdaymsg"},
                                                                       {"psvevent", {"T1"}, "rpsvevent"}};
    for (const auto& [window, arguments, layout] : cases) {
        Values given;
        for (const QString& argument : arguments)
            given.push_back(argument);
        clerk.open(window, {.arguments = given}).press("prgsetbtn");
        clerk.window("scr_stdadj").choose("item", "報表格式調整(Report)").press("okbtn");
        EXPECT_EQ(clerk.window("nvedit").form().caption(), QString("報表格式設計  rpt\\") + layout + ".layout");
        clerk.window("nvedit").press("closebtn");
        office.messages();
    }
}

TEST_F(Adjusting, TheCommandBarOpensTheFormsOwnWindowAndTheFirstLayoutIsTheDefault) {
    clerk.open("ctm").press("showbtn");
    EXPECT_EQ(clerk.window("scr_ctm").form().caption(), "調整視窗");
    clerk.window("scr_ctm").press("closebtn");
    clerk.window("ctm").press("closebtn");
    clerk.open("plist").press("prgsetbtn");
    clerk.window("scr_pctm").press("okbtn");
    EXPECT_EQ(clerk.window("nvedit").form().caption(), "報表格式設計  rpt\\rpctm.layout");
}

TEST_F(Adjusting, TheReportItemDrawsSampleRowsWithoutTheStepsOfAPrint) {
    Window list = clerk.open("pctm").choose("opkey1", "簡訊檔");
    list.press("prgsetbtn");
    Window adjust = clerk.window("scr_pctm").choose("item", "欄位名稱調整(Screen)").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("欄位名稱調整檔(prg\\Scr_pctm.js),不存在"));

    adjust.choose("item", "報表格式調整(Report)").press("okbtn");
    EXPECT_FALSE(clerk.isOpen("ctmcho"));
    EXPECT_THAT(editor().drawn().pages[0].lines(), Contains(Says("翠嶺商行")));
    clerk.window("nvedit").press("closebtn");
    // On Windows \msg is the drive's own, which the print tests that run beside this one write into.
    if (!test::onWindows) {
        EXPECT_FALSE(QFileInfo::exists(office.station().path("\\msg\\20250616.txt")));
    }
}

TEST_F(Adjusting, TheExportItemNamesAMissingExportProgram) {
    clerk.open("scr_pusermark").choose("item", "匯出程式調整(Export)").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("匯出檔(prg\\ex_pusermark.js),不存在"));
    EXPECT_THAT(clerk.window("scr_pusermark").form().controlsOf<opkey>().front()->optionCount(), 2);
}

TEST_F(Adjusting, ThePaperNotesStandInOneColumnBesideTheirOptionsAndAreThoseOfThePrintForm) {
    const auto notesOf = [](const stdforms& form, const QString& group) {
        return dynamic_cast<const opkey&>(form.entry(group)).widget()->findChildren<QLabel*>();
    };
    QStringList printed;
    for (const QLabel* note : notesOf(clerk.open("plabelp").form(), "opkey1"))
        printed << note->text();
    Window adjust = clerk.open("scr_plabelp").choose("layout", "自定標籤");
    const auto& papers = dynamic_cast<const opkey&>(adjust.form().entry("layout"));
    const QList<QLabel*> notes = notesOf(adjust.form(), "layout");
    ASSERT_EQ(notes.size(), 3);
    // Each note tells the size of its option's layout, as the print form's own note beside the same paper does.
    ASSERT_EQ(printed.size(), 3);
    for (int option = 0; option < 3; ++option)
        EXPECT_EQ(notes[option]->text(), printed[option]);
    EXPECT_EQ(notes[2]->text(), "1排(11*7.7)cm, 版面配置(11*7.7)cm");
    for (int option = 1; option <= 3; ++option) {
        const QRect button = papers.buttons()->button(option)->geometry();
        const QRect note = notes[option - 1]->geometry();
        EXPECT_EQ(note.left(), notes[0]->geometry().left());
        EXPECT_GT(note.left(), button.right());
        EXPECT_EQ(note.center().y(), button.center().y());
    }
    adjust.press("okbtn");
    EXPECT_EQ(clerk.window("nvedit").form().caption(), "報表格式設計  rpt\\lplabelm.layout");
}

} // namespace
} // namespace nv::test
