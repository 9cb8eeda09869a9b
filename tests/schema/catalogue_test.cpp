/*
 * Checks the office catalogue against databases really built from it: their size, what each view
 * lists and in which order, and how SQLite looks rows up. Two helpers serve the tests: allViews()
 * gathers the definitions that the loops go through, and listed() opens one view and returns a
 * single field in the view's own order. Tests that loop over all views adapt to a new one by
 * themselves, while the first test holds fixed totals that have to be changed together with the
 * schema.
 */
#include "platform/store/database_file.h"
#include "platform/store/sql/text.h"
#include "platform/store/view.h"
#include "schema/data_folder.h"

namespace nv {
namespace {

using testing::ElementsAre;
using OfficeCatalogue = test::DataFolder;

std::vector<ViewDefinition> allViews() {
    std::vector<ViewDefinition> views;
    for (const DatabaseDefinition& database : officeCatalogue().databases)
        views.insert(views.end(), database.views.begin(), database.views.end());
    return views;
}

QStringList listed(Store& store, const QString& name, const Values& parameters, const char* field) {
    View view(store, name);
    view.requery(parameters);
    QStringList texts;
    for (const Row& row : view)
        texts << row.text(field);
    return texts;
}

TEST_F(OfficeCatalogue, ABuildGivesEveryTableFieldAndView) {
    Store store = open();
    std::vector<qsizetype> tables, views;
    int fields = 0;
    for (const DatabaseDefinition& database : officeCatalogue().databases) {
        // The tables are read from the built file and not from the catalogue, so a table that was
        // defined but not created lowers the count.
        const QStringList built = DatabaseFile(Store::fileOf(database, data)).tables();
        tables.push_back(built.size());
        views.push_back(std::ssize(database.views));
        for (const QString& table : built)
            fields += store.select("SELECT * FROM " + table).columns().count();
    }
    EXPECT_THAT(tables, ElementsAre(52, 5));
    EXPECT_THAT(views, ElementsAre(75, 4));
    EXPECT_EQ(fields, 1023);
}

TEST_F(OfficeCatalogue, EveryViewListsItsTableAndLineViewsKeepToTheirParent) {
    Store store = open();
    for (const ViewDefinition& definition : allViews()) {
        SCOPED_TRACE(definition.name.toStdString());
        // Never committed, so the rows added for one view are gone before the next. The count of 1
        // at the end of the loop depends on this.
        Transaction undone(store);
        View view(store, definition.name);
        if (definition.parentView.isEmpty()) {
            store.insert(definition.table, store.newRow(definition.table));
            // Each placeholder gets an empty text, which the blank fields of a new row have to
            // satisfy.
            view.requery(Values(definition.where.count('?'), Value("")));
        } else {
            // Each key begins with the one before it, so a view that compared only the beginning
            // would list K10 as well as K1.
            for (const char* key : {"K", "K1", "K10"})
                store.insert(definition.table, store.newRow(definition.table).set(definition.parentField, key));
            View parent(store, definition.parentView);
            view.follow(parent.append().set(definition.parentField, "K1"));
            EXPECT_EQ(view.current().text(definition.parentField), "K1");
        }
        EXPECT_EQ(view.count(), 1);
    }
}

TEST_F(OfficeCatalogue, LookUpsByKeyNeverReadAWholeTable) {
    Store store = open();
    // Look-ups that are not taken from a view's definition; the loop below adds each view that has
    // a parameter.
    QStringList queries{"SELECT * FROM usermark WHERE logno = ?", "SELECT * FROM ctm WHERE parentno = ?",
                        "SELECT * FROM addr WHERE fatherno = ? ORDER BY serno",
                        "SELECT * FROM chargei WHERE ctmno = ? AND clsmark <> 1",
                        "SELECT * FROM chargei WHERE tradeno = ? AND itemno = ? AND exdate = ?"};
    for (const ViewDefinition& view : allViews()) {
        const TableDefinition& table = officeCatalogue().table(view.table);
        if (view.where.contains('?'))
            queries << sql::selection(table.name, sql::selectList(view, table), view.join, view.where) +
                           sql::ordering(table.name, sql::orderList(view, table, [&](const QString& term) {
                                             return store.inBig5Order(term);
                                         }));
    }
    for (const QString& query : queries)
        for (const Row& step : store.select("EXPLAIN QUERY PLAN " + query, Values(query.count('?'), Value("K"))))
            EXPECT_THAT(step.text("detail").toStdString(),
                        testing::Not(testing::AnyOf(testing::StartsWith("SCAN"), testing::HasSubstr("AUTOMATIC"),
                                                    testing::HasSubstr("MATERIALIZE"))))
                << query.toStdString();
}

TEST_F(OfficeCatalogue, ViewsSelectAndOrderTheirRows) {
    Store store = open();
    store.execute("INSERT INTO sales (salesno) VALUES ('S2'), ('S1')");
    // Asked for "B1", the view starts there and goes on to the end: A9 is left out, and a1 comes
    // last because capitals sort before small letters.
    store.execute("INSERT INTO costi (itemno) VALUES ('a1'), ('B2'), ('B1'), ('A9')");
    // Line numbers sort as numbers, 1, 2, 10; as text, 10 would come before 2.
    store.execute("INSERT INTO cashi (tradeno, line_no, rem) VALUES ('V', 10, 'c'), ('V', 1, 'a'), ('V', 2, 'b')");
    // Only the two open lines of C2 and M1 may appear, sorted by item.
    store.execute("INSERT INTO chargei (tradeno, ctmno, clsmark, itemno) VALUES ('C1', 'M1', 0, 'early'), "
                  "('C2', 'M1', 0, 'b'), ('C2', 'M1', 1, 'closed'), ('C2', 'M2', 0, 'other'), ('C2', 'M1', 0, 'a')");
    // The date sorts before the time, so 3 comes last in spite of its 08:00. Of the two times on
    // one day, "09:00" precedes the longer "09:00:00".
    store.execute(
        "INSERT INTO svevent (tradeno, tradedate, tradetime, clsmark) VALUES ('3', '2025-01-02', '08:00', 0), "
        "('2', '2025-01-01', '09:00:00', 0), ('1', '2025-01-01', '09:00', 0), ('0', '', '', 1)");
    store.execute("INSERT INTO wkmsg (tradeno, okmark) VALUES ('done', 1), ('open', 0)");

    EXPECT_THAT(listed(store, "sales_sv", {}, "salesno"), ElementsAre("S1", "S2"));
    EXPECT_THAT(listed(store, "costi_sv", {"B1"}, "itemno"), ElementsAre("B1", "B2", "a1"));
    EXPECT_THAT(listed(store, "cashi_v", {"V"}, "rem"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(listed(store, "chargei_sv", {"C2", "M1"}, "itemno"), ElementsAre("a", "b"));
    EXPECT_THAT(listed(store, "svevent_tv", {}, "tradeno"), ElementsAre("1", "2", "3"));
    EXPECT_THAT(listed(store, "wkmsg_tv", {}, "tradeno"), ElementsAre("open"));
}

TEST_F(OfficeCatalogue, EachQuotationIsListedOnceWithFiftyBytesOfItsCustomersName) {
    Store store = open();
    // In Big5 the name is 1 + 30 × 2 = 61 bytes. 24 of the two-byte characters end at byte 49 and
    // the next would end at 51, so the cut leaves 49 bytes. The second M1 must not list the
    // quotation twice.
    store.execute("INSERT INTO ctm (ctmno, ctmname) VALUES ('M1', ?), ('M1', 'twin')", {'A' + QString(30, u'嶺')});
    // Q1 names a customer that does not exist and is still listed, with an empty name.
    store.execute("INSERT INTO quot (quotno, ctmno) VALUES ('Q2', 'M1'), ('Q1', 'gone')");
    EXPECT_THAT(listed(store, "quot_sv", {""}, "ctmname"), ElementsAre("", 'A' + QString(24, u'嶺')));
}

TEST_F(OfficeCatalogue, OnlyToDoNumbersMustBeUnique) {
    addOldRows();
    Store store = open();
    // A second customer with the same number is accepted, so code that looks one up must expect
    // duplicates.
    EXPECT_NO_THROW(store.execute("INSERT INTO ctm (ctmno) VALUES ('OLD')"));
    EXPECT_THROW(store.execute("INSERT INTO wkmsg (tradeno) VALUES ('OLD')"), StoreError);
}

TEST_F(OfficeCatalogue, AVoucherLineHoldsThePaymentsLargestCheque) {
    const Decimal largest = "99999999999.99"_dec;
    // The amount must come back unchanged from the field, neither refused nor rounded.
    EXPECT_EQ(open().newRow("cashi").set("amount", largest).number("amount"), largest);
}

} // namespace
} // namespace nv
