#include "platform/store/pg/link.h"
#include "platform/store/shop.h"
#include "platform/store/sql/syntax.h"
#include "platform/values/big5.h"
#include "support/many_rows.h"
#include "support/refused_writes.h"

namespace nv::test {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

using StoreValues = Shop;

TEST_F(StoreValues, TextSortsByBig5InSqlAndInMemoryAlike) {
    for (const QString name : {"堃", "王府", "大安", "a1", "Z1", "中正"})
        addBill(name, name);
    const QString expected = "Z1,a1,大安,中正,王府,堃";
    EXPECT_EQ(listed(store.select("SELECT name FROM bill ORDER BY big5key(name)"), "name"), expected);
    EXPECT_EQ(
        listed(store.select("SELECT no FROM bill WHERE big5key(no) >= big5key(?) ORDER BY big5key(no)", {"Z1"}), "no"),
        expected);
    EXPECT_EQ(
        listed(store.select("SELECT no FROM bill WHERE big5key(no) > big5key(?) ORDER BY big5key(no)", {"王府"}), "no"),
        "堃");
    // A server compares texts by their code points where the SQL does not ask for big5key().
    if (!onServer()) {
        EXPECT_EQ(listed(store.select("SELECT name FROM bill ORDER BY name"), "name"), expected);
        EXPECT_EQ(listed(store.select("SELECT no FROM bill WHERE no >= ? ORDER BY no", {""}), "no"), expected);
    }
    Cursor rows = store.select("SELECT * FROM bill");
    rows.sortBy({"name"});
    EXPECT_EQ(listed(rows, "name"), expected);
}

/// The names in the order of their keys in SQL, ties by row, against the same order by the keys worked out here.
void expectKeysAsInMemory(Store& store) {
    std::vector<QString> names;
    for (const Row& row : store.select("SELECT name FROM bill ORDER BY rid"))
        names.push_back(row.text("name"));
    std::ranges::stable_sort(names, {}, [](const QString& name) { return big5::sortKey(name); });
    EXPECT_EQ(listed(store.select("SELECT name FROM bill ORDER BY big5key(name), rid"), "name"),
              QStringList(names.begin(), names.end()).join(','));
}

TEST_F(StoreValues, BigFiveKeysOfTextsInAndOutsideBigFiveAreThoseOfTheInMemoryOrder) {
    // é, 😀 and 堃 are not in Big5 and sort after every character that is, alike; the second byte of 許功蓋 is a
    // backslash in Big5, and ａ is a full-width letter.
    const QStringList names{"王é",  "王府", "😀",  "a😀b", "許功蓋", "a",  "ab ",   "堃",   "é",  "王😀",
                            "中正", "a 王", "ａ", "王",  "~~",     "Z1", "王府é", "a\\b", "\\", "a\tb"};
    for (const QString& name : names)
        addBill("", name);
    expectKeysAsInMemory(store);
    // Keys are equal where the texts differ only in trailing blanks; characters that Big5 lacks keep their own.
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM bill WHERE big5key(name) = big5key(?)", {"王堃"}), Value(0));
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM bill WHERE big5key(name) = big5key(?)", {"王é"}), Value(1));
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM bill WHERE big5key(name) = big5key(?)", {"ab"}), Value(1));
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM bill WHERE big5key(name) > big5key(?)", {"王府"}), Value(7));
}

TEST_F(StoreValues, OnAServerTheKeyFunctionOfAnEarlierVersionIsReplacedByOneThatRunsInParallelAndInPlace) {
    if (!onServer())
        GTEST_SKIP() << "A server's own functions.";
    for (const QString name : {"王é", "王府", "😀", "a", "許功蓋", "a\\b"})
        addBill("", name);
    // The function of the first versions caught failed conversions, which a parallel worker cannot do; that of later
    // ones was a call for every key.
    const char* const earlier[] = {
        "ALTER FUNCTION norvane.big5key(text) PARALLEL RESTRICTED",
        "CREATE OR REPLACE FUNCTION norvane.big5key(t text) RETURNS bytea LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL "
        "SAFE AS 'BEGIN RETURN norvane.wide_big5key(t); END'",
    };
    const QString current =
        "SELECT proparallel::text || lanname::text FROM pg_proc JOIN pg_language l ON l.oid = prolang "
        "WHERE pg_proc.oid = to_regprocedure('norvane.big5key(text)')";
    for (const char* version : earlier) {
        SCOPED_TRACE(version);
        store.execute(version);
        Store station = otherStation();
        EXPECT_EQ(station.selectAsItStands(current).at(0).at(0).text(), "ssql");
        // Every query runs in a worker, where the keys must still come out as in memory.
        const bool isRenamed =
            station.selectAsItStands("SELECT current_setting('server_version_num')").at(0).at(0).text().toInt() >=
            160000;
        station.execute(QString("SET %1 = on").arg(isRenamed ? "debug_parallel_query" : "force_parallel_mode"));
        expectKeysAsInMemory(station);
    }
}

TEST_F(StoreValues, OnAServerTheIndexesOnKeysOfAnEarlierKeyFunctionAreBuiltAgain) {
    if (!onServer())
        GTEST_SKIP() << "A server's own functions.";
    // An earlier version keyed every character that Big5 lacks as FF FF, and so did the index on `no` it built.
    store.execute("CREATE OR REPLACE FUNCTION norvane.wide_big5key(t text) RETURNS bytea LANGUAGE sql IMMUTABLE STRICT "
                  "PARALLEL SAFE AS $$SELECT '\\xffff'::bytea$$");
    store.execute("COMMENT ON SCHEMA norvane IS 'functions of an earlier version'");
    for (const QString no : {"é", "😀", "王", "a"})
        addBill(no);
    Store station = otherStation();
    // Read from the index alone, with the keys that it holds.
    station.execute("SET enable_seqscan = off");
    station.execute("SET enable_bitmapscan = off");
    const QString below = "SELECT no FROM bill WHERE big5key(no) < big5key(?) ORDER BY big5key(no), rid";
    EXPECT_EQ(listed(station.select(below, {"😀"}), "no"), "a,王,é");
    EXPECT_EQ(listed(station.select(below, {"é"}), "no"), "a,王");
}

TEST_F(StoreValues, OnAServerAChangeOfAFunctionThatLeavesTheKeyAloneBuildsNoIndexAgain) {
    if (!onServer())
        GTEST_SKIP() << "A server's own functions.";
    addBill("a");
    const QString file = "SELECT relfilenode FROM pg_class WHERE relname = 'bill_no_big5'";
    const Value before = store.selectValue(file);
    // An earlier version's instr(), which keys nothing.
    store.execute("CREATE OR REPLACE FUNCTION norvane.instr(t text, part text) RETURNS integer LANGUAGE sql "
                  "IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT strpos(t, part) + 0'");
    store.execute("COMMENT ON SCHEMA norvane IS 'functions of an earlier version'");
    Store station = otherStation();
    EXPECT_EQ(
        station.selectAsItStands("SELECT prosrc FROM pg_proc WHERE oid = 'norvane.instr(text, text)'::regprocedure")
            .at(0)
            .at(0),
        Value("SELECT strpos(t, part)"));
    EXPECT_EQ(station.selectValue(file), before);
}

TEST_F(StoreValues, ALookUpOfACodeIsPlannedOnceForEveryCodeAndAPatternForEachPattern) {
    for (const QString no : {"A", "B", "AB"})
        addBill(no, "n" + no);
    const QString lookUp = "SELECT name FROM bill WHERE no = ?", pattern = "SELECT no FROM bill WHERE no LIKE ?";
    // The key compared with a parameter is told by the statement, on whichever side of the sign it stands.
    const QString keyAfter = "SELECT name FROM bill WHERE ? = no";
    // The server's own count of the plans of each statement that this station has prepared, as the store wrote it.
    const auto plans = [&](const QString& sql) {
        if (!onServer())
            return QString();
        const Row counted =
            store
                .selectFirst("SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                             "WHERE statement = ?",
                             {sql::rewritten(sql, sql::Schema(shopCatalogue()), true).value().sql.replace('?', "$1")})
                .value();
        return counted.text("generic_plans") + '/' + counted.text("custom_plans");
    };
    const QString once = onServer() ? "3/0" : "", each = onServer() ? "0/3" : "";
    for (const QString no : {"A", "B", "AB"}) {
        EXPECT_EQ(store.selectValue(lookUp, {no}), Value("n" + no));
        EXPECT_EQ(store.selectValue(keyAfter, {no}), Value("n" + no));
    }
    for (const QString term : {"A%", "B%", "AB%"})
        EXPECT_EQ(store.select(pattern, {term}).count(), term == "A%" ? 2 : 1);
    EXPECT_EQ(plans(lookUp), once);
    EXPECT_EQ(plans(keyAfter), once);
    EXPECT_EQ(plans(pattern), each);

    // A rollback takes back how the server was told to plan inside it; what runs after is planned as it asks.
    {
        Transaction transaction(store);
        EXPECT_EQ(store.select(pattern, {"B%"}).count(), 1);
        {
            Transaction inner(store);
            EXPECT_EQ(store.selectValue(lookUp, {"A"}), Value("nA"));
        }
        EXPECT_EQ(store.selectValue(lookUp, {"AB"}), Value("nAB"));
        transaction.commit();
    }
    EXPECT_EQ(plans(lookUp), onServer() ? "5/0" : "");
    EXPECT_EQ(plans(pattern), onServer() ? "0/4" : "");
}

/// A statement whose plan hangs on its values is planned for them however often it runs: a server left to itself
/// takes the plan made for no value after a few runs, which for a range may read an index over every row.
TEST_F(StoreValues, ARangeIsPlannedForItsValuesHoweverOftenItRuns) {
    if (!onServer())
        GTEST_SKIP() << "a server's plans";
    for (const QString no : {"A", "B", "AB"})
        addBill(no, "n" + no);
    const QString range = "SELECT no FROM bill WHERE no >= ? AND no <= ?";
    for (int run = 0; run < 12; ++run)
        EXPECT_EQ(store.select(range, {"A", "B"}).count(), 3);
    // The statement as the store wrote it for the server, its parameters numbered as the server numbers them.
    QString written = sql::rewritten(range, sql::Schema(shopCatalogue()), true).value().sql;
    for (int number = 1; written.contains('?'); ++number)
        written.replace(written.indexOf('?'), 1, '$' + QString::number(number));
    const Row counted = store
                            .selectFirst("SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE "
                                         "statement = ?",
                                         {written})
                            .value();
    EXPECT_EQ(counted.text("generic_plans") + '/' + counted.text("custom_plans"), "0/12");
}

TEST_F(StoreValues, EveryKindComesBackAsItWasStored) {
    Row bill = store.newRow("bill");
    bill.set("no", " 堃 ").set("name", "許功蓋").set("amount", "-99999999999.999"_dec.dividedBy(10, 4));
    bill.set("day", Date(2005, 2, 22)).set("paid", true).set("rem", " it's\r\n𠀀  ");
    store.insert("bill", bill);

    const Row read = otherStation().find("BILL", "No", " 堃  ").value();
    EXPECT_EQ(read.id(), bill.id());
    ASSERT_EQ(read.columns().count(), bill.columns().count());
    for (int index = 0; index < read.columns().count(); ++index) {
        EXPECT_EQ(read.columns().at(index), bill.columns().at(index));
        EXPECT_TRUE(isIdentical(read.at(index), bill.at(index))) << index;
    }
    EXPECT_FALSE(store.contains("bill", "no", "堃"));
    // The second byte of each of these three characters is a backslash in Big5.
    EXPECT_EQ(store.selectValue("SELECT instr(name, ?) FROM bill", {"\\"}), Value(0));
    EXPECT_EQ(store.selectValue("SELECT cut(name, 5) FROM bill"), Value("許功"));
}

TEST_F(StoreValues, ATelephoneIsFoundWithTheDashesOfTheStoredNumberLeftOut) {
    for (const auto& [stored, part, found] :
         std::vector<std::tuple<QString, QString, int>>{{"02-2700-1234", "0227001234", 1},
                                                        {"02-2700-1234", "7001", 1},
                                                        {"(02)2700-1234", "0227001234", 0},
                                                        {"--1-2", "12", 1},
                                                        {"0911,0922-333,", "0922333", 1},
                                                        {"", "1", 0},
                                                        {"123", "1234", 0}}) {
        EXPECT_EQ(store.selectValue("SELECT undashed_instr(?, ?)", {stored, part}), Value(found))
            << stored.toStdString() << " " << part.toStdString();
    }
}

TEST_F(StoreValues, AmountsCompareExactlyInSql) {
    for (const auto amount : {"10"_dec, "-0.5"_dec, "9.9999"_dec, "0"_dec, "-12"_dec, "0.05"_dec, "100.1"_dec})
        addBill("A", "", amount);
    const auto amounts = [&](const QString& condition, const Values& parameters = {}) {
        return listed(store.select("SELECT amount FROM bill WHERE " + condition + " ORDER BY amount", parameters),
                      "amount");
    };
    EXPECT_EQ(amounts("amount <> 0"), "-12,-0.5,0.05,9.9999,10,100.1");
    EXPECT_EQ(amounts("amount > ?", {"9.9999"_dec}), "10,100.1");
    EXPECT_EQ(amounts("amount BETWEEN ? AND 10.0", {-1}), "-0.5,0,0.05,9.9999,10");
    EXPECT_EQ(store.selectValue("SELECT max(amount) FROM bill").number(), "100.1"_dec);
    // Both stores add exactly.
    EXPECT_EQ(store.selectValue("SELECT sum(amount) FROM bill").number(), "107.6499"_dec);
    // Sums, differences and products are exact on both stores.
    EXPECT_EQ(listed(store.select("SELECT amount * 3 - 0.0001 AS a FROM bill ORDER BY a"), "a"),
              "-36.0001,-1.5001,-0.0001,0.1499,29.9996,29.9999,300.2999");
    // A quotient is exact on both stores too, rounded to six decimals, halves away from zero; one of whole numbers is
    // cut towards zero, and a remainder has the dividend's sign.
    EXPECT_EQ(listed(store.select("SELECT amount / 3 AS q FROM bill ORDER BY q"), "q"),
              "-4,-0.166667,0,0.016667,3.3333,3.333333,33.366667");
    EXPECT_EQ(
        listed(store.select("SELECT amount FROM bill WHERE amount / 3 > 3.3333 ORDER BY amount % 3, amount"), "amount"),
        "10,100.1");
    EXPECT_EQ(store.selectValue("SELECT sum(amount / 3) FROM bill").number(), "35.8833"_dec);
    const Row whole = *store.selectFirst("SELECT -7 / 2 AS a, 7 % -2 AS b, -7.5 % 2 AS c, 2 / 3.0 AS d");
    EXPECT_EQ(whole["a"], Value(-3));
    EXPECT_EQ(whole["b"], Value(1));
    EXPECT_EQ(whole["c"].number(), "-1.5"_dec);
    EXPECT_EQ(whole["d"].number(), "0.666667"_dec);
    // A divisor of 0 is refused, as no quotient can stand for it.
    for (const char* sql : {"SELECT amount / 0 FROM bill", "SELECT 7 / (SELECT count(*) FROM bill WHERE no = 'none')",
                            "SELECT amount % 0 FROM bill", "SELECT 7 % 0"})
        EXPECT_THAT([&] { store.select(sql); }, failsSaying("算式的除數是 0")) << sql;
}

/// An empty memo and a blank one, which compare as one, are one in every set of values that a statement makes, and a
/// set that holds both is never taken for a damaged file: a union, intersection or difference, as a statement, a
/// subquery, in EXISTS or IN, or as the first rows of a recursive query; the set of an IN, of a list or of a query.
TEST_F(StoreValues, AnEmptyTextAndABlankAreOneInEverySetOfValuesThatAStatementMakes) {
    for (const char* memo : {" ", "", " ", "", "x", "x ", " ", ""})
        store.execute("INSERT INTO bill (no, rem) VALUES ('M', ?)", {memo});
    const std::pair<const char*, int> cases[] = {
        // The least that damaged a file: three texts of which SQLite takes the first and the second as one.
        {"SELECT '' AS r UNION SELECT ' ' UNION SELECT ''", 1},
        {"SELECT rem FROM bill UNION SELECT rem FROM bill", 2},
        {"SELECT rem FROM bill INTERSECT SELECT rem FROM bill", 2},
        {"SELECT rem FROM bill EXCEPT SELECT 'x'", 1},
        {"SELECT rem FROM bill UNION ALL SELECT rem FROM bill UNION SELECT ' '", 2},
        {"SELECT rem AS r FROM bill UNION SELECT ' ' LIMIT 5", 2},
        {"SELECT * FROM (SELECT rem FROM bill) AS s UNION SELECT ' '", 2},
        {"SELECT * FROM (SELECT rem FROM bill UNION SELECT rem FROM bill) AS s ORDER BY 1", 2},
        {"SELECT count(*) AS n FROM (SELECT rem FROM bill UNION SELECT '' ORDER BY 1) AS s, bill AS b", 1},
        {"SELECT rid FROM bill WHERE EXISTS (SELECT rem FROM bill UNION SELECT '' ORDER BY 1)", 8},
        {"SELECT rid FROM bill WHERE rem IN (SELECT rem FROM bill UNION SELECT ' ')", 8},
        {"SELECT rid FROM bill WHERE rem IN (SELECT rem FROM bill)", 8},
        {"SELECT rid FROM bill WHERE rem IN (SELECT rem FROM bill UNION ALL SELECT ' ')", 8},
        {"SELECT rid FROM bill WHERE rem NOT IN ('', ' ', '')", 2},
        {"SELECT rid FROM bill WHERE ? IN (SELECT rem FROM bill)", 8},
        {"SELECT rid FROM bill WHERE rem IN (?, ?, ?)", 6},
        {"WITH w AS (SELECT rem FROM bill) SELECT rem FROM w UNION SELECT * FROM w", 2},
        {"WITH RECURSIVE r (t) AS (SELECT '' UNION SELECT ' ' UNION SELECT '' UNION SELECT t FROM r WHERE t <> t) "
         "SELECT t FROM r",
         1},
    };
    for (const auto& [sql, rows] : cases) {
        SCOPED_TRACE(sql);
        const int parameters = int(QString(sql).count('?'));
        const Values values = parameters == 1 ? Values{""} : parameters ? Values{"", " ", ""} : Values{};
        EXPECT_EQ(store.select(sql, values).count(), rows);
    }
}

TEST_F(StoreValues, ExpressionsAndNullsReadAsPlainValues) {
    store.execute("INSERT INTO bill (no, day) VALUES ('A', ?), ('B', ?)", {Date(2005, 3, 1), Date(2004, 12, 31)});
    store.execute("INSERT INTO line (no, line_no) VALUES ('B', 7)");
    EXPECT_EQ(store.selectValue("SELECT min(day) FROM bill").date(), Date(2004, 12, 31));
    EXPECT_EQ(store.lookUp("bill", "no", "Z", "amount"), Value(0));

    const Cursor rows =
        store.select("SELECT line_no, line_no + 1 AS next FROM bill LEFT JOIN line USING (no) ORDER BY bill.rid");
    EXPECT_EQ(listed(rows, "line_no"), "0,7");
    EXPECT_EQ(listed(rows, "next"), "0,8");
}

TEST_F(StoreValues, ARowOfOtherFieldsIsFittedToTheTableButItsKeysComeWhole) {
    Cursor work = Cursor::of({"no C(20)", "name C(20)", "amount N(30,6)", "other L"});
    store.insert("bill", work.append().set("no", "A1    ").set("name", "a許功蓋許功").set("amount", "1.00005"_dec));
    EXPECT_EQ(stored("bill", "no"), "A1");
    EXPECT_EQ(stored("bill", "name"), "a許功蓋許");
    EXPECT_EQ(stored("bill", "amount"), "1.0001");
    EXPECT_THROW(store.insert("bill", work.append().set("amount", "100000000000"_dec)), ValueError);
    // Cut, these keys would be one bill, and the first an existing one.
    for (const QString key : {"A00001X", "a許功蓋"}) {
        EXPECT_THAT([&] { store.insert("bill", work.append().set("no", key)); },
                    ThrowsMessage<ValueError>(HasSubstr("欄位 no 的內容「" + key.toStdString() + "」超過 6 個字元")));
        Row into = store.newRow("bill");
        EXPECT_THROW(store.assign("bill", into, work.current()), ValueError);
    }
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM bill"), Value(1));
}

TEST_F(StoreValues, ATextWithANulIsRefusedAlikeOnBothStoresAndNothingIsStored) {
    addBill("A", "王小明");
    const QString nul = QString("林") + QChar(0) + "X美華";
    EXPECT_THAT([&] { addBill("B", nul); },
                ThrowsMessage<ValueError>(HasSubstr("欄位 name 中有資料庫無法存放的字元 NUL")));
    Row bill = store.find("bill", "no", "A").value();
    EXPECT_THAT([&] { store.update("bill", bill.set("rem", nul)); },
                ThrowsMessage<ValueError>(HasSubstr("欄位 rem 中有")));
    EXPECT_THROW(store.execute("UPDATE bill SET name = ?", {nul}), ValueError);
    EXPECT_EQ(listed(store.select("SELECT no, name, rem FROM bill"), "name"), "王小明");
    EXPECT_TRUE(store.find("bill", "no", "A")->isBlank("rem"));
}

TEST_F(StoreValues, FaultyCallsAreRefused) {
    addBill("A");
    EXPECT_THROW(store.find("bill; DROP TABLE bill", "no", "A"), Error);
    EXPECT_THROW(store.lookUp("bill", "no", "A", "1 + 1"), Error);
    EXPECT_THROW(store.select("SELECT \"missing\" FROM bill"), StoreError);
    EXPECT_THROW(store.execute("DELETE FROM bill WHERE no <> ?"), StoreError);
    EXPECT_THROW(store.execute("DELETE FROM bill; DELETE FROM line"), StoreError);
    EXPECT_THROW(store.remove("bill", store.selectFirst("SELECT no FROM bill").value()), StoreError);
    EXPECT_EQ(stored("bill", "no"), "A");
}

/// A table named with its database is that database's, also where another database has one of the same name.
TEST_F(StoreValues, ATableNamedWithItsDatabaseIsThatDatabasesOwn) {
    if (onServer())
        GTEST_SKIP() << "The files' own catalogue of each database.";
    EXPECT_EQ(
        listed(
            store.select(
                "SELECT name FROM \"b\".sqlite_schema WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name"),
            "name"),
        "note");
    EXPECT_EQ(
        listed(
            store.select(
                "SELECT name FROM main.sqlite_schema WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name"),
            "name"),
        "bill,line");
}

TEST_F(StoreValues, AFailedWriteSpeaksTheSystemsWordsAndKeepsTheFileAndTheEnginesForTheLog) {
    refuseInserts(store, "line");
    store.insert("note", store.newRow("note").set("no", "N1"));
    const std::pair<std::function<void()>, QString> failures[] = {
        {[&] { store.insert("line", store.newRow("line")); }, "資料庫作業失敗"},
        {[&] { store.insert("note", store.newRow("note").set("no", "N1")); }, "編號重複,資料未存入"},
    };
    for (const auto& [write, message] : failures) {
        try {
            write();
            ADD_FAILURE() << message.toStdString();
        } catch (const StoreError& failure) {
            EXPECT_EQ(failure.message(), message);
            const QString where = onServer() ? database->address().database : folder.path();
            EXPECT_THAT(failure.detail().toStdString(), testing::HasSubstr(where.toStdString()));
        }
    }
}

TEST_F(StoreValues, AQueryCanRunWithinItselfAndLeavesNoLock) {
    addBill("A");
    addBill("B");
    QString pairs;
    const QString query = "SELECT no FROM bill";
    store.scan(query, {}, [&](const Row& outer) {
        pairs += outer.text("no") + store.selectValue(query).text();
        return true;
    });
    EXPECT_EQ(pairs, "AABA");

    Store other = otherStation();
    other.setLockPatience({});
    other.onLockRefused([]() -> bool { throw StoreError("locked"); });
    EXPECT_EQ(other.execute("DELETE FROM bill"), 2);
}

/// A scan of many rows holds a batch of them at a time, whatever their number, and one that stops early leaves the
/// store as it was, ready for the next.
TEST_F(StoreValues, AScanOfManyRowsHoldsFewOfThemAtATime) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    constexpr int many = 30'000;
    store.execute("INSERT INTO bill (no, name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                  "WHERE i < ?) SELECT CAST(i AS TEXT), '甲乙' || CAST(i AS TEXT) FROM n",
                  {many});
    const QString query = "SELECT rid, no, name FROM bill WHERE no <> ? ORDER BY rid";
    const qulonglong trips = pg::Link::roundTrips();
    const double before = heapInUse();
    double most = 0;
    int seen = 0;
    store.scan(query, {""}, [&](const Row& row) {
        ++seen;
        if (row.text("name") != "甲乙" + QString::number(seen))
            ADD_FAILURE() << "row " << seen << " is " << row.text("name").toStdString();
        most = std::max(most, heapInUse() - before);
        return true;
    });
    EXPECT_EQ(seen, many);
    EXPECT_LT(most, 1.0 * 1024 * 1024);
    if (onServer()) {
        EXPECT_EQ(pg::Link::roundTrips() - trips, 1u + many / 2000);
    }

    for (const int stop : {1, 2500}) {
        seen = 0;
        store.scan(query, {""}, [&](const Row&) { return ++seen < stop; });
        EXPECT_EQ(seen, stop);
    }
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM bill").integer(), many);
}

/// Outside a transaction a server makes the rows of a scan as they are read, a batch ahead at most: a scan that stops
/// early never meets the row that the server cannot make, which one read to the end meets there, after the rows
/// before it. The visit may read, but a write in it is refused and stores nothing.
TEST_F(StoreValues, AServerMakesTheRowsOfAScanAsTheyAreRead) {
    if (!onServer())
        GTEST_SKIP() << "A file is read a row at a time as it stands.";
    constexpr int many = 5000;
    store.execute("INSERT INTO bill (no, amount) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                  "WHERE i < ?) SELECT CAST(i AS TEXT), CASE WHEN i < ? THEN 1 ELSE 0 END FROM n",
                  {many, many});
    const QString query = "SELECT no, 1 / amount AS share FROM bill";
    QStringList read;
    store.scan(query, {}, [&](const Row& row) {
        read << row.text("no");
        return read.size() < 2 && store.selectValue("SELECT count(*) FROM bill").integer() == many;
    });
    EXPECT_EQ(read, QStringList({"1", "2"}));
    int seen = 0;
    EXPECT_THROW(store.scan(query, {},
                            [&](const Row&) {
                                ++seen;
                                return true;
                            }),
                 StoreError);
    EXPECT_GE(seen, 2000);

    EXPECT_THAT(
        [&] {
            store.scan(query, {}, [&](const Row&) {
                addBill("W");
                return false;
            });
        },
        ThrowsMessage<StoreError>(HasSubstr("資料庫作業失敗")));
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM bill WHERE no = 'W'").integer(), 0);
    addBill("W");
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM bill WHERE no = 'W'").integer(), 1);
}

} // namespace
} // namespace nv::test
