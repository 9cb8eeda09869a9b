#include "platform/store/paged_rows.h"
#include "platform/store/pg/link.h"
#include "platform/store/shop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nv::test {
namespace {

class Views : public Shop {
protected:
    void save(std::initializer_list<View*> views, OnConflict conflict = OnConflict::Overwrite) {
        Transaction transaction(store);
        for (View* view : views)
            view->write(transaction, conflict);
        transaction.commit();
    }

    MasterView bill{store, "bill", "no"};
    View lines{store, "line_v"};
    View notes{store, "note_v"};
};

TEST_F(Views, MasterAndLinesAreSavedTogetherOrStayPending) {
    bill.startNew().set("no", "A");
    lines.append().set("no", "A").set("line_no", 1);
    notes.append().set("no", "N");
    notes.append().set("no", "N");

    EXPECT_THAT([&] { save({&bill, &lines, &notes}); }, failsSaying("重複"));
    EXPECT_EQ(stored("bill", "no") + stored("line", "no") + stored("note", "no"), "");

    notes.current().set("no", "O");
    save({&bill, &lines, &notes});
    EXPECT_EQ(stored("bill", "no") + stored("line", "no") + stored("note", "no"), "AAN,O");
    EXPECT_FALSE(bill.hasChanges() || lines.hasChanges() || notes.hasChanges());
}

TEST_F(Views, EqualRowsAreToldApartAndAUniqueKeyCanPassOn) {
    store.execute("INSERT INTO line (no, \"order\") VALUES ('A', 1), ('A', 2), ('B', 3), ('A', 4)");
    store.execute("INSERT INTO note (no) VALUES ('N')");
    lines.follow(bill.startNew().set("no", "A"));
    lines.at(1).set("order", 20);
    lines.remove(0);
    notes.requery();
    notes.insert(0).set("no", "N");
    notes.remove(1);
    save({&lines, &notes});
    EXPECT_EQ(stored("line", "order"), "20,3,4");
    EXPECT_EQ(stored("note", "no"), "N");
}

TEST_F(Views, OnlyOverwritingSavesARowChangedElsewhere) {
    addBill("A", "old");
    bill.goTop();
    Store other = otherStation();
    other.execute("UPDATE bill SET rem = ' '");

    bill.current().set("name", "mine");
    EXPECT_THROW(save({&bill}, OnConflict::Fail), ConflictError);
    EXPECT_EQ(stored("bill", "name"), "old");
    save({&bill});
    EXPECT_EQ(stored("bill", "name") + stored("bill", "rem"), "mine ");

    bill.reload();
    bill.current().set("name", "again");
    save({&bill}, OnConflict::Fail);
    other.execute("UPDATE bill SET amount = 5");
    bill.remove(0);
    EXPECT_THROW(save({&bill}, OnConflict::Fail), ConflictError);
    EXPECT_EQ(stored("bill", "name"), "again");
}

TEST_F(Views, ADeletedRowIsNotMistakenForItsSuccessor) {
    addBill("A");
    bill.goTop();
    store.execute("DELETE FROM bill");
    store.pack();
    addBill("A", "theirs");
    bill.current().set("name", "mine");
    EXPECT_THAT([&] { save({&bill}); }, failsSaying("刪除"));
    EXPECT_EQ(stored("bill", "name"), "theirs");
}

TEST_F(Views, RevertBringsBackTheRowsAsRead) {
    store.execute("INSERT INTO line (no, line_no) VALUES ('A', 3), ('A', 1), ('A', 2)");
    lines.addColumn("shown C(4)");
    lines.requery({"A"});
    lines.setAll("shown", "x");
    EXPECT_FALSE(lines.hasChanges());

    lines.remove(0);
    lines.insert(1);
    lines.renumber("line_no");
    EXPECT_TRUE(lines.hasChanges());
    lines.revert();
    EXPECT_EQ(listed(lines, "line_no"), "1,2,3");
    EXPECT_FALSE(lines.hasChanges());
}

TEST_F(Views, ALookupViewJoinsAndNeverWrites) {
    addBill("B", "王府");
    store.execute("INSERT INTO line (no) VALUES ('C'), ('B'), ('A')");
    View lookup(store, "line_sv");
    lookup.requery({"B"});
    EXPECT_EQ(listed(lookup, "name"), "王府,");
    EXPECT_EQ(listed(PagedRows(store, "line_sv", {"B"}), "name"), "王府,");
    lookup.clear();
    save({&lookup});
    EXPECT_EQ(stored("line", "no"), "C,B,A");
}

TEST_F(Views, AMasterWalksRepeatedKeysBothWays) {
    EXPECT_FALSE(bill.goTop());
    for (const QString name : {"B1", "C1", "B2", "A1", "B3"})
        addBill(name.left(1), name);
    QString walked;
    for (bool found = bill.goTop(); found; found = bill.skip())
        walked += bill.current().text("name");
    EXPECT_TRUE(bill.eof());
    while (bill.skip(-1))
        walked += bill.current().text("name");
    EXPECT_EQ(walked, "A1B1B2B3C1C1B3B2B1A1");
    EXPECT_EQ(bill.current().text("name"), "A1");
}

/// Each move of the master reads the lines of the row it finds with it, in one wait for the server, also where the
/// row is found by the second of a step's two seeks.
TEST_F(Views, AMoveReadsTheLinesOfTheRowItFindsInTheSameWait) {
    for (const QString name : {"B1", "C1", "B2", "A1"})
        addBill(name.left(1), name);
    store.execute("INSERT INTO line (no, line_no) VALUES ('A', 1), ('B', 1), ('B', 2), ('C', 3)");
    bill.readAlongside(
        [&](const MasterView::KeyQuery& keyOf) { return std::vector<Query>{*lines.followingFound(*keyOf("no"))}; },
        [&](std::vector<Cursor> read) { lines.take(std::move(read.front())); });
    QStringList seen;
    std::vector<qulonglong> trips;
    const auto move = [&](const std::function<bool()>& step) {
        const qulonglong before = pg::Link::roundTrips();
        const bool found = step();
        if (found) {
            trips.push_back(pg::Link::roundTrips() - before);
            seen << bill.current().text("name") + ':' + listed(lines, "line_no");
        }
        return found;
    };
    for (bool found = move([&] { return bill.goTop(); }); found; found = move([&] { return bill.skip(); })) {
    }
    while (move([&] { return bill.skip(-1); })) {
    }
    move([&] { return bill.reload(); });
    EXPECT_THAT(seen,
                testing::ElementsAre("A1:1", "B1:1,2", "B2:1,2", "C1:3", "C1:3", "B2:1,2", "B1:1,2", "A1:1", "A1:1"));
    EXPECT_THAT(trips, testing::Each(onServer() ? 1u : 0u));
}

/// A step of the bar reads the next row from the key's index, from a row still stored and from one deleted
/// meanwhile alike: it never reads on to the end of the index, so that it costs as much in a large table.
TEST_F(Views, AStepOfTheBarFromTheFirstOfManyRowsReadsOnlyTheNext) {
    store.execute("INSERT INTO bill (no) WITH RECURSIVE made(n) AS (SELECT 100000 UNION ALL SELECT n + 1 FROM made "
                  "WHERE n < 499999) SELECT CAST(n AS TEXT) FROM made");
    // A server plans by what it has measured of the table.
    if (onServer())
        measuredRows(store, "bill", 400'000);
    const auto quickestStep = [&] {
        auto least = std::chrono::nanoseconds::max();
        for (int run = 0; run < 3; ++run) {
            EXPECT_TRUE(bill.goTop());
            const auto began = std::chrono::steady_clock::now();
            EXPECT_EQ(bill.stepAsRead(1), MasterView::BarStep::Moved);
            least = std::min(least, std::chrono::steady_clock::now() - began);
        }
        return least;
    };
    EXPECT_LT(quickestStep(), std::chrono::milliseconds(10));
    EXPECT_EQ(bill.current().text("no"), "100001");

    ASSERT_TRUE(bill.goTop());
    otherStation().execute("DELETE FROM bill WHERE no = '100000'");
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(bill.stepAsRead(1), MasterView::BarStep::Moved);
    // A server plans the seeks from a deleted row for their values, which this does not measure.
    if (!onServer()) {
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(10));
    }
    // From the successor of the row that is gone, as the bar steps.
    EXPECT_EQ(bill.current().text("no"), "100002");
}

/// On a server, every seek of a bar step is bounded by the key's index and has a limit that the server knows: from
/// the first of many rows, stored or deleted meanwhile, the step reads a few pages, and no workers beside it.
TEST_F(Views, EverySeekOfABarStepReadsAFewPagesOfTheKeysIndexOnAServer) {
    if (!onServer())
        GTEST_SKIP() << "The server's plan.";
    store.execute("INSERT INTO bill (no) WITH RECURSIVE made(n) AS (SELECT 100000 UNION ALL SELECT n + 1 FROM made "
                  "WHERE n < 499999) SELECT CAST(n AS TEXT) FROM made");
    measuredRows(store, "bill", 400'000);
    // The seeks of the step, as the key of the row it finds.
    std::optional<Query> step;
    bill.readAlongside(
        [&](const MasterView::KeyQuery& keyOf) {
            step = keyOf("no");
            return std::vector<Query>{};
        },
        [](std::vector<Cursor>) {});
    for (const bool deleted : {false, true}) {
        ASSERT_TRUE(bill.goTop());
        if (deleted)
            otherStation().execute("DELETE FROM bill WHERE no = '100000'");
        ASSERT_EQ(bill.stepAsRead(1), MasterView::BarStep::Moved);
        const QString plan =
            store.selectAsItStands("EXPLAIN (ANALYZE, BUFFERS, FORMAT JSON) SELECT " + step->sql, step->parameters)
                .at(0)
                .at(0)
                .text();
        const QJsonObject top = QJsonDocument::fromJson(plan.toUtf8()).array().at(0).toObject()["Plan"].toObject();
        EXPECT_LT(top["Shared Hit Blocks"].toInt() + top["Shared Read Blocks"].toInt(), 100)
            << deleted << plan.toStdString();
        EXPECT_FALSE(plan.contains("Workers")) << deleted << plan.toStdString();
    }
    EXPECT_EQ(bill.current().text("no"), "100002");
}

TEST_F(Views, AMasterStepsOnFromADeletedRow) {
    for (const QString number : {"A", "C", "E", "G"})
        addBill(number);
    ASSERT_TRUE(bill.locate("no", "C"));
    bill.current().set("no", "Z");
    otherStation().execute("DELETE FROM bill WHERE no = 'C'");
    EXPECT_FALSE(bill.reload());
    bill.skip();
    EXPECT_EQ(bill.current().text("no"), "E");

    bill.startNew().set("no", "B");
    save({&bill});
    bill.remove(0);
    save({&bill});
    bill.skip();
    EXPECT_EQ(bill.current().text("no"), "E");
}

/// Rows are read from the store as they are asked for, so a row that another station deletes meanwhile is passed
/// over, wherever the list jumps, and the count follows when the end is read.
TEST_F(Views, PagedRowsPassOverARowDeletedMeanwhile) {
    constexpr int total = 1000;
    Transaction transaction(store);
    for (int number = 0; number < total; ++number)
        addBill("A", "", number);
    transaction.commit();

    const PagedRows rows(store, {.table = "bill", .where = "amount > ?", .parameters = {0}, .orderBy = "amount DESC"});
    store.execute("DELETE FROM bill WHERE amount = 500");
    ASSERT_EQ(rows.count(), total - 1);
    for (int step = 0; step < total - 2; ++step) {
        const int index = step * 101 % (total - 2);
        const int amount = total - 1 - index;
        ASSERT_EQ(rows.at(index).integer("amount"), amount > 500 ? amount : amount - 1) << index;
    }
    EXPECT_EQ(rows.count(), total - 2);
    EXPECT_TRUE(PagedRows(store, {.table = "note"}).columns().has("no"));
}

/// The list in the order of its terms and then the row id, walked a row at a time from either end and jumped into,
/// against the same order read whole. Rows were deleted before, so that the highest row id overstates the count
/// until the walk from the end meets the beginning: the places then shift to it, and the count becomes exact.
TEST_F(Views, PagedRowsWalkRepeatedKeysInOrderFromEitherEnd) {
    Transaction transaction(store);
    for (int number = 0; number < 700; ++number)
        addBill(QString("乙甲丙").at(number % 3) + QString::number(number % 7), "", number % 5);
    transaction.commit();
    store.execute("DELETE FROM bill WHERE rid % 11 = 0");
    const QString order = store.inBig5Order("no") + ", amount DESC";
    QStringList whole;
    for (const Row& row : store.select("SELECT rid FROM bill ORDER BY " + order + ", rid"))
        whole << QString::number(row.id());
    const auto walked = [](const PagedRows& rows, const std::vector<int>& places) {
        QStringList ids;
        for (const int place : places)
            ids << QString::number(rows.at(place).id());
        return ids;
    };
    const int listed = static_cast<int>(whole.size());

    const PagedRows fromStart(store, {.table = "bill", .orderBy = order});
    EXPECT_FALSE(fromStart.isCountExact());
    std::vector<int> places(listed);
    std::iota(places.begin(), places.end(), 0);
    EXPECT_EQ(walked(fromStart, places), whole);
    EXPECT_TRUE(fromStart.isCountExact());
    EXPECT_EQ(fromStart.count(), listed);

    const PagedRows fromEnd(store, {.table = "bill", .orderBy = order});
    const int estimated = fromEnd.count();
    ASSERT_GT(estimated, listed);
    int place = estimated - 1, shifted = 0;
    fromEnd.renumbered([&](int places) {
        shifted += places;
        place += places;
    });
    QStringList backwards;
    for (; place >= 0; --place)
        backwards.prepend(QString::number(fromEnd.at(place).id()));
    EXPECT_EQ(backwards, whole);
    EXPECT_EQ(shifted, listed - estimated);
    EXPECT_TRUE(fromEnd.isCountExact());
    EXPECT_EQ(fromEnd.count(), listed);

    const PagedRows jumped(store, {.table = "bill", .orderBy = order});
    EXPECT_EQ(walked(jumped, {400, 10, 399, 401, 250}),
              QStringList({whole[400], whole[10], whole[399], whole[401], whole[250]}));
    EXPECT_EQ(jumped.indexOf(whole[300].toLongLong()), 300);
    EXPECT_EQ(jumped.seek(store.inBig5Order("no") + " >= " + store.inBig5Order("?"), {"丙3"}),
              whole.indexOf(QString::number(
                  store.select("SELECT rid FROM bill WHERE no = '丙3' ORDER BY amount DESC, rid").at(0).id())));
}

} // namespace
} // namespace nv::test
