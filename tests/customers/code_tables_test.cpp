/*
 * Plays a clerk at the small code lists by keys, buttons and cell entries, then compares what the
 * window shows with what the table stores. Each test builds its own Office, which holds the store
 * and the messages, and puts rows in it before a Clerk over that Office opens a window. The edits
 * reach the table with F3 and are given up with F4 or the abort button. One test opens no window
 * and reads the views straight from the store, once through View and once through PagedRows.
 */
#include "platform/store/paged_rows.h"
#include "platform/store/view.h"
#include "support/clerk.h"
#include "support/refused_writes.h"

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(CodeTables, EachOneStoresWhatIsTypedAndDropsARowWhoseKeyIsCleared) {
    // A window can differ in name from its table, as inceptype and inceptyp do, so each entry
    // gives both, with the key field that has to be filled for a row to be stored.
    const struct {
        const char *window, *table, *field;
    } lists[] = {
        {"phrase", "phrase", "phrasename"},  {"posin", "posin", "posiname"},        {"ctmarea", "ctmarea", "areano"},
        {"job", "job", "jobname"},           {"ckind", "ckind", "ckindno"},         {"idtype", "idtype", "idnameno"},
        {"kind", "kind", "kindno"},          {"inceptype", "inceptyp", "inceptna"}, {"curtype", "currency", "curtype"},
        {"ctmgrade", "ctmgrade", "gradeno"}, {"market", "market", "markno"},        {"comein", "comein", "comeinno"},
        {"sales", "sales", "salesno"}};
    // One office serves the whole loop. The tables differ, so one list's rows do not disturb the
    // next one's checks.
    Office office;
    Clerk clerk(office);
    for (const auto& [name, table, field] : lists) {
        SCOPED_TRACE(name);
        Window form = clerk.open(name);
        // Alt+E starts the edit and each Down adds a row. The second Down leaves a blank third
        // row, which the save has to leave out.
        form.key(Qt::Key_E, Qt::AltModifier).type("甲").key(Qt::Key_Down).type("乙").key(Qt::Key_Down).key(Qt::Key_F3);
        // The same text is expected after each of the two saves, so a call has to give just the
        // messages that came since the call before it.
        EXPECT_THAT(office.messages(), ElementsAre("存檔完畢!"));
        EXPECT_THAT(office.column(table, field), ElementsAre("甲", "乙"));
        if (office.store().catalogue().table(table).columns->has("line_no")) {
            // A list that shows its line numbers as text numbers no row; the table keeps a blank one as 0.
            const bool typed = QString(name) == "job" || QString(name) == "posin";
            const QStringList numbers = typed ? QStringList{"0", "0"} : QStringList{"1", "2"};
            EXPECT_EQ(form.column("項次"), numbers);
        }

        // The row of 甲 is looked up by its text, so the step does not depend on the order in which
        // the window lists the rows. Clearing the key is how a row is removed here.
        form.press("editbtn").typeCell(static_cast<int>(form.column(field).indexOf("甲")), field, "").key(Qt::Key_F3);
        EXPECT_THAT(office.messages(), ElementsAre("存檔完畢!"));
        EXPECT_THAT(office.column(table, field), ElementsAre("乙"));
        EXPECT_EQ(form.isShown("showbtn"), QString(name) != "sales");
        EXPECT_FALSE(form.press("closebtn").isOpen());
    }
}

TEST(CodeTables, TheAdjustButtonStaysUsableWhileAListIsEditedAndOpensTheListsOwnWindow) {
    Office office;
    Clerk clerk(office);
    for (const char* name : {"phrase", "posin", "ctmarea", "job", "ckind", "idtype", "kind", "inceptype", "curtype",
                             "ctmgrade", "market", "comein", "costi"}) {
        SCOPED_TRACE(name);
        Window form = clerk.open(name);
        EXPECT_TRUE(form.isUsable("showbtn"));
        EXPECT_TRUE(form.press("editbtn").isUsable("showbtn"));
        // The adjust button is pressed in the middle of an edit. The save button has to be usable
        // afterwards, which shows that opening the other window did not end the edit.
        expectOpens(clerk, form, "showbtn", QString("scr_") + name);
        EXPECT_TRUE(form.isUsable("savebtn"));
        EXPECT_FALSE(form.press("abortbtn").press("closebtn").isOpen());
    }
}

TEST(CodeTables, ViewsPresentLineNumbersAndNamesInTheirOwnTypes) {
    Office office;
    for (const char* table : {"ckind", "inceptyp", "job", "posin"})
        office.add(table, {{"line_no", 2}});
    office.add("ctm", {{"ctmno", "C1"}, {"ctmname", "王小明"}});
    office.add("quot", {{"quotno", "Q1"}, {"ctmno", "C1"}});
    const struct {
        const char *view, *field, *type, *shown;
    } views[] = {{"ckind_v", "line_no", "N(5)", "2"},    {"ckind_sv", "line_no", "N(5)", "2"},
                 {"inceptyp_v", "line_no", "N(5)", "2"}, {"job_v", "line_no", "C(5)", "2"},
                 {"posin_v", "line_no", "C(5)", "2"},    {"quot_sv", "ctmname", "C(50)", "王小明"}};
    for (const auto& [name, field, type, shown] : views) {
        SCOPED_TRACE(name);
        View view(office.store(), name);
        // A definition with a where clause takes one argument, here a blank one, and a definition
        // without a clause takes none. PagedRows below gets the same arguments, so the two readers
        // can be compared.
        view.requery(view.definition().where.isEmpty() ? Values{} : Values{""});
        ASSERT_EQ(view.count(), 1);
        // The expected type goes through the same parser and formatter as the view's own, so a
        // difference in spelling alone cannot fail the check.
        const QString notation = Field::parse(QString("f ") + type).typeNotation();
        EXPECT_EQ(view.columns().field(field).typeNotation(), notation);
        // The same stored 2 has to arrive as text from job_v and posin_v and as a number from
        // ckind_v and inceptyp_v.
        EXPECT_EQ(view.current()[field].kind(),
                  QString(type).startsWith('C') ? Value::Kind::Text : Value::Kind::Number);
        EXPECT_EQ(view.current().text(field), shown);
        const PagedRows listed(office.store(), name, view.definition().where.isEmpty() ? Values{} : Values{""});
        EXPECT_EQ(listed.columns().field(field).typeNotation(), notation);
        EXPECT_EQ(listed.at(0).text(field), shown);
    }
}

TEST(CodeTables, UndoRestoresTheWholeListAndSoDoesAFailedSave) {
    Office office;
    // Numbers 2 and 10 tell the two sort orders apart: as text, 10 would come before 2 and 工 would
    // be first. The window is expected to list 農 first.
    office.add("job", {{"line_no", 2}, {"jobname", "農"}});
    office.add("job", {{"line_no", 10}, {"jobname", "工"}});
    Clerk clerk(office);
    Window form = clerk.open("job");
    // Changes both rows in one edit, so that 農, 工 becomes 漁, 漁. It presses the edit button itself
    // and can be used again once the previous edit has ended.
    const auto change = [&] {
        return form.press("editbtn")
            .typeCell(0, "jobname", "漁")
            .press("scmdbtn3")
            .clickCell(1, "jobname")
            .press("scmdbtn2");
    };
    EXPECT_FALSE(change().isUsable("closebtn"));
    EXPECT_THAT(form.column("jobname"), ElementsAre("漁", "漁"));
    EXPECT_THAT(form.key(Qt::Key_F4).column("jobname"), ElementsAre("農", "工"));
    EXPECT_THAT(office.messages(), IsEmpty());

    // From here the store refuses new job rows. The save then fails as a whole, and neither the
    // retyped name nor the other changes may stay in the table or the window.
    refuseInserts(office.store(), "job");
    change().key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre("存檔不成功!請重存!"));
    EXPECT_THAT(form.column("jobname"), ElementsAre("農", "工"));
    EXPECT_THAT(office.column("job", "jobname"), ElementsAre("農", "工"));
    // A usable close button shows that the failed save also ended the edit.
    EXPECT_TRUE(form.isUsable("closebtn"));
}

TEST(CodeTables, WaysOfReceivingAreRenumberedInTheOrderOfTheirNumbers) {
    Office office;
    for (const char* way : {"電話", "傳真", "來店"})
        office.add("inceptyp", {{"line_no", 2}, {"inceptna", way}});
    Clerk clerk(office);
    // The numbers become 5, 2, 2. Sorted, the two equal ones keep their order and get 1 and 2, and
    // 電話 with 5 gets 3, so the stored column reads 3, 1, 2.
    clerk.open("inceptype").press("editbtn").typeCell(0, "項次", "5").key(Qt::Key_F3);
    EXPECT_THAT(office.column("inceptyp", "line_no"), ElementsAre("3", "1", "2"));
}

TEST(CodeTables, ANewPhraseIsNumberedByItsPlace) {
    Office office;
    office.add("phrase", {{"phraseno", "00002"}, {"phrasename", "謝謝"}});
    Clerk clerk(office);
    // The new row is second in the list and gets 00002, although the first row already has that
    // number: the place counts, not the highest number in use.
    Window form = clerk.open("phrase").press("editbtn").key(Qt::Key_Down);
    EXPECT_THAT(form.column("項次"), ElementsAre("00002", "00002"));
    form.type("再見").key(Qt::Key_Down);
    EXPECT_THAT(form.column("項次"), ElementsAre("00002", "00002", "00003"));
    // A row that holds only its number is still empty: it leads to no other, and is not stored.
    form.key(Qt::Key_Down).key(Qt::Key_Return).key(Qt::Key_F3);
    EXPECT_EQ(form.rowCount(), 2);
    EXPECT_THAT(office.column("phrase", "phrasename"), ElementsAre("謝謝", "再見"));
}

TEST(CodeTables, ARateHasFiveDigitsAndFourDecimalsAndItsDateIsNotTyped) {
    Office office;
    office.add("currency", {{"curtype", "USD"}, {"datadate", Date(2025, 1, 2)}});
    Clerk clerk(office);
    Window form = clerk.open("curtype").press("editbtn");
    // 100000 has six digits before the point, one too many. The save answers with a message and
    // the edit goes on, so the value can be corrected in the same session.
    form.typeCell(0, "exrate", "100000").key(Qt::Key_F3);
    EXPECT_EQ(office.messages().size(), 1);
    EXPECT_TRUE(form.isUsable("savebtn"));
    // The fifth decimal is rounded, so 31.23456 is stored as 31.2346. The keys typed into the date
    // cell have to leave the stored date as it was.
    form.typeCell(0, "exrate", "31.23456").clickCell(0, "datadate").type("1140303").key(Qt::Key_F3);
    EXPECT_THAT(office.column("currency", "exrate"), ElementsAre("31.2346"));
    EXPECT_THAT(office.column("currency", "datadate"), ElementsAre("2025-01-02"));
}

} // namespace
} // namespace nv::test
