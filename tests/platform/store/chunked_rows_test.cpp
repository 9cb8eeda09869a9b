#include "platform/store/chunked_rows.h"
#include "platform/store/pg/link.h"
#include "platform/store/shop.h"

#include <atomic>
#include <thread>

namespace nv::test {
namespace {

class Chunked : public Shop {
protected:
    QStringList idsOf(const RowList& rows, const std::vector<int>& places) {
        QStringList ids;
        for (const int place : places)
            ids << QString::number(rows.at(place).id()) + ':' + rows.at(place).text("name");
        return ids;
    }
};
/// Its tests measure a clerk's wait by the clock, and so run alone.
using ChunkedTimed = Chunked;

/// A list of several chunks, sorted by repeated keys and tested partly in code, read in order, backwards and jumping
/// about: the same rows as the whole selection, with only the fields asked for; in order, one statement a chunk.
TEST_F(Chunked, RowsReadInAnyOrderAreThoseOfTheWholeSelection) {
    Transaction transaction(store);
    for (int number = 0; number < 5 * ChunkedRows::chunkRows; ++number)
        addBill(QString("乙甲丙").at(number % 3) + QString::number(number % 7), QString::number(number), number % 5);
    transaction.commit();
    store.execute("DELETE FROM bill WHERE rid % 11 = 0");
    const QString order = store.inBig5Order("no") + ", amount DESC";

    QStringList whole;
    for (const Row& row :
         store.select("SELECT rid, name, amount FROM bill WHERE amount < ? ORDER BY " + order + ", rid", {4}))
        if (row.integer("amount") != 2)
            whole << QString::number(row.id()) + ':' + row.text("name");
    const int total = static_cast<int>(whole.size());
    ASSERT_GT(total, 2 * ChunkedRows::chunkRows);

    const qulonglong before = pg::Link::roundTrips();
    const ChunkedRows rows(store, {.table = "bill",
                                   .fields = {"no", "name"},
                                   .addedColumns = {"telmsg C(100)"},
                                   .where = "amount < ?",
                                   .parameters = {4},
                                   .orderBy = order,
                                   .tested = {"amount"},
                                   .keeps = [](const Row& row) { return row.integer("amount") != 2; }});
    ASSERT_EQ(rows.count(), total);
    std::vector<int> places(static_cast<std::size_t>(total));
    std::iota(places.begin(), places.end(), 0);
    EXPECT_EQ(idsOf(rows, places), whole);
    if (onServer()) {
        // The ids, then each chunk.
        const qulonglong chunks = (total + ChunkedRows::chunkRows - 1) / ChunkedRows::chunkRows;
        EXPECT_EQ(pg::Link::roundTrips() - before, 1 + chunks);
    }

    std::ranges::reverse(places);
    QStringList backwards = whole;
    std::ranges::reverse(backwards);
    EXPECT_EQ(idsOf(rows, places), backwards);
    const std::vector<int> jumps{total - 1, 0, 300, 299, 301, ChunkedRows::chunkRows, 5};
    QStringList jumped;
    for (const int place : jumps)
        jumped << whole[place];
    EXPECT_EQ(idsOf(rows, jumps), jumped);

    QStringList fields;
    for (const Field& field : rows.columns())
        fields << field.name;
    EXPECT_EQ(fields, QStringList({"no", "name", "telmsg"}));
    EXPECT_EQ(rows.at(total - 1).columns().field("telmsg").width, 100);
    EXPECT_TRUE(rows.at(total - 1).isBlank("telmsg"));
    EXPECT_EQ(rows.whole().count(), total);
    EXPECT_EQ(listed(rows.whole(), "name"), listed(rows, "name"));
}

/// The first pass over many rows, in the order of a repeated key and a descending one, with a slow test in code:
/// the ids of the whole selection, in its order, and meanwhile another station's saves wait a moment at most (on
/// files a reader keeps every commit out for as long as its statement runs).
TEST_F(ChunkedTimed, AClerkSavesWithinAMomentWhileALongListIsDrawnUp) {
    constexpr int total = 3 * ChunkedRows::listedAtOnce + 5;
    store.execute("INSERT INTO bill (no, name, amount) WITH RECURSIVE made(n) AS (SELECT 0 UNION ALL SELECT n + 1 "
                  "FROM made WHERE n < ?) SELECT substr('乙甲丙', n % 3 + 1, 1) || CAST(n % 13 AS TEXT), "
                  "CAST(n AS TEXT), n % 7 FROM made",
                  {total - 1});
    addBill("Z");
    const QString order = store.inBig5Order("no") + ", amount DESC";
    std::vector<RowId> whole;
    store.scan("SELECT rid, amount FROM bill WHERE amount < ? ORDER BY " + order + ", rid", {6}, [&](const Row& row) {
        if (row.integer("amount") != 2)
            whole.push_back(row.id());
        return true;
    });

    std::atomic<bool> listed = false;
    // The slowest of a clerk's saves at another station, one every 20 ms, while `goOn` holds.
    const auto slowestSave = [&](const std::function<bool(int made)>& goOn) {
        std::pair<std::chrono::steady_clock::duration, int> slowest;
        std::jthread([&] {
            Store own = otherStation();
            slowest = slowestOfSaves(
                [&](int save) {
                    Transaction transaction(own);
                    own.execute("UPDATE bill SET name = ? WHERE no = 'Z'", {QString::number(save)});
                    transaction.commit();
                },
                goOn);
        }).join();
        return slowest;
    };
    std::pair<std::chrono::steady_clock::duration, int> longest;
    std::jthread clerk([&] { longest = slowestSave([&](int) { return !listed; }); });
    const ChunkedRows rows(store, {.table = "bill",
                                   .fields = {"name"},
                                   .where = "amount < ?",
                                   .parameters = {6},
                                   .orderBy = order,
                                   .tested = {"amount"},
                                   .keeps = [](const Row& row) {
                                       std::this_thread::sleep_for(std::chrono::microseconds(20));
                                       return row.integer("amount") != 2;
                                   }});
    listed = true;
    clerk.join();
    std::vector<RowId> ids;
    for (int place = 0; place < rows.count(); ++place)
        ids.push_back(rows.idAt(place));
    EXPECT_EQ(ids, whole);
    // What the machine's disk makes as many saves wait for with no reader, and a moment more, which a reader may add.
    const auto alone = slowestSave([&](int made) { return made < longest.second; }).first;
    EXPECT_LT(longest.first, alone + std::chrono::milliseconds(200));
}

/// Only the first row of each run alike in the leading term, in the order and of those that pass the test in
/// code, from a first pass over more rows than one read of it takes: each run's first comes at any place among its
/// rows, ties broken by the stored order. A server sends the small rows of the pass in a few batches.
TEST_F(Chunked, TheFirstRowOfEachRunIsPickedAsTheRowsAreListed) {
    constexpr int total = 3 * ChunkedRows::listedAtOnce + 5;
    store.execute("INSERT INTO bill (no, name, amount) WITH RECURSIVE made(n) AS (SELECT 0 UNION ALL SELECT n + 1 "
                  "FROM made WHERE n < ?) SELECT substr('乙甲丙', n % 3 + 1, 1) || CAST(n % 997 AS TEXT), "
                  "CAST(n AS TEXT), n * 7 % 11 FROM made",
                  {total - 1});
    const QString order = store.inBig5Order("no") + ", amount DESC";
    QStringList whole;
    std::vector<int> sums;
    QString run;
    store.scan("SELECT rid, no, name, amount FROM bill WHERE amount < ? ORDER BY " + order + ", rid", {10},
               [&](const Row& row) {
                   if (row.integer("amount") == 9)
                       return true;
                   if (row.text("no") != run) {
                       run = row.text("no");
                       whole << QString::number(row.id()) + ':' + row.text("name");
                       sums.push_back(0);
                   }
                   sums.back() += row.integer("amount");
                   return true;
               });
    ASSERT_EQ(whole.size(), 3 * 997);

    const qulonglong before = pg::Link::roundTrips();
    ChunkedRows rows(store, {.table = "bill",
                             .fields = {"name", "amount"},
                             .where = "amount < ?",
                             .parameters = {10},
                             .orderBy = order,
                             .tested = {"amount"},
                             .keeps = [](const Row& row) { return row.integer("amount") != 9; },
                             .firstOfEach = 1,
                             .summed = {"amount"}});
    // The rows of the pass in two batches, then the first chunk.
    if (onServer()) {
        EXPECT_LE(pg::Link::roundTrips() - before, 3);
    }
    std::vector<int> places(static_cast<std::size_t>(rows.count()));
    std::iota(places.begin(), places.end(), 0);
    EXPECT_EQ(idsOf(rows, places), whole);
    // Each first row holds its run's sum, which stays with it when rows before it are left out.
    std::vector<int> summed;
    for (const int place : places)
        summed.push_back(rows.at(place).integer("amount"));
    EXPECT_EQ(summed, sums);
    rows.leaveOut({rows.idAt(0), rows.idAt(2)});
    EXPECT_EQ(rows.at(0).integer("amount"), sums[1]);
    EXPECT_EQ(rows.at(rows.count() - 1).integer("amount"), sums.back());
}

/// The places stay as they were drawn up: a row deleted meanwhile at another station keeps its place, empty, and a
/// changed one is read as it stands. Rows left out go from the list.
TEST_F(Chunked, ARowDeletedMeanwhileKeepsItsPlaceEmptyAndRowsLeftOutGo) {
    constexpr int total = ChunkedRows::chunkRows + 3;
    Transaction transaction(store);
    for (int number = 0; number < total; ++number)
        addBill(QString::number(100 + number), QString::number(number));
    transaction.commit();
    ChunkedRows rows(store, {.table = "bill", .fields = {"*"}, .orderBy = store.inBig5Order("no")});
    Store other = otherStation();
    other.execute("DELETE FROM bill WHERE name = ?", {QString::number(total - 2)});
    other.execute("UPDATE bill SET name = 'changed' WHERE name = ?", {QString::number(total - 1)});
    ASSERT_EQ(rows.count(), total);
    EXPECT_EQ(rows.at(total - 3).text("no"), QString::number(100 + total - 3));
    EXPECT_TRUE(rows.at(total - 2).isBlank("no"));
    EXPECT_EQ(rows.at(total - 2).id(), rows.idAt(total - 2));
    EXPECT_EQ(rows.at(total - 1).text("name"), "changed");
    EXPECT_TRUE(rows.columns().has("amount"));

    rows.leaveOut({rows.idAt(1), rows.idAt(total - 2)});
    ASSERT_EQ(rows.count(), total - 2);
    EXPECT_EQ(rows.at(1).text("name"), "2");
    EXPECT_EQ(rows.at(total - 3).text("name"), "changed");
    EXPECT_TRUE(ChunkedRows(store, {.table = "note", .fields = {"no"}}).columns().has("no"));
}

} // namespace
} // namespace nv::test
