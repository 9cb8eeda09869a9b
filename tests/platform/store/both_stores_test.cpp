#include "platform/store/shop.h"
#include "platform/store/sql/functions.h"
#include "platform/values/big5.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace nv::test {
namespace {

/// A row's values as text, each with its kind, so that a difference of kind shows as plainly as one of value.
QString shown(const Row& row) {
    static const char* const kinds[] = {"T", "N", "D", "L"};
    QStringList values;
    for (int index = 0; index < row.columns().count(); ++index) {
        const Value& value = row.at(index);
        values << row.columns().at(index).name + '=' + kinds[static_cast<int>(value.kind())] + ':' + value.text();
    }
    return values.join(' ');
}

QString shown(const Cursor& rows) {
    QStringList lines;
    for (const Row& row : rows)
        lines << shown(row);
    return lines.join('\n');
}

/// The same data on the test server and in files. Only the test server has two stores to compare.
class BothStores : public Shop {
protected:
    void SetUp() override {
        if (!onServer())
            GTEST_SKIP() << "The server against the files.";
        for (Store* each : {&store, &files}) {
            for (const auto& [no, name, amount, day, rem] : bills)
                each->insert("bill", each->newRow("bill")
                                         .set("no", no)
                                         .set("name", name)
                                         .set("amount", *Decimal::parse(QString::fromUtf8(amount)))
                                         .set("day", Date::fromIso(QString::fromUtf8(day)))
                                         .set("rem", rem));
            for (const auto& [no, lineNo] : lines)
                each->insert("line", each->newRow("line").set("no", no).set("line_no", lineNo));
        }
    }

    /// The statement as each store answers it; `{order}` stands for a Big5 order of the given term. With
    /// `blanksAside`, texts are shown without trailing blanks, which say nothing on either store.
    void expectAlike(const QString& sql, const Values& parameters = {}, const QStringList& ordered = {},
                     bool blanksAside = false) {
        const auto written = [&](Store& each) {
            QString text = sql;
            for (int index = 0; index < ordered.size(); ++index)
                text.replace(QString("{%1}").arg(index), each.inBig5Order(ordered[index]));
            return text;
        };
        const auto answer = [&](Store& each) {
            const QString text = shown(each.select(written(each), parameters));
            return blanksAside ? text.split('\n').replaceInStrings(QRegularExpression(" +( |$)"), "\\1").join('\n')
                               : text;
        };
        const QString onFiles = answer(files);
        EXPECT_EQ(answer(store).toStdString(), onFiles.toStdString()) << sql.toStdString();
    }

    /// The messages with which the files and the server refuse the statement, each empty where it is answered.
    std::pair<QString, QString> refusals(const QString& sql) {
        const auto refusal = [&](Store& each) {
            try {
                each.select(sql);
            } catch (const StoreError& error) {
                return error.message();
            }
            return QString();
        };
        return {refusal(files), refusal(store)};
    }

    /// Each statement refused by both stores with one message, which has the words given beside it.
    void expectRefusedAlike(std::span<const std::pair<const char*, const char*>> cases) {
        for (const auto& [sql, named] : cases) {
            SCOPED_TRACE(sql);
            const auto [onFiles, onServer] = refusals(sql);
            EXPECT_THAT(onFiles.toStdString(), testing::HasSubstr(named));
            EXPECT_EQ(onServer, onFiles);
        }
    }

    struct Bill {
        const char *no, *name, *amount, *day, *rem;
    };
    // Chinese and ASCII codes, leading and trailing blanks, a user-defined character (U+E311, 8E40 in Big5), ones that
    // Big5 lacks (é, 한, 😀), and those that the server's conversion alone takes (¢, ①) or codes otherwise (═).
    static constexpr Bill bills[] = {
        {"人", "台灣電力(股)公司", "99999999999.9999", "2024-02-29", "abc  "},
        {"三", "3.5 吋", "-0.0001", "2023-12-31", "   "},
        {"大", "a\\b", "0", "", ""},
        {"A1", "$1+2|{x}^", "12.5", "2024-01-31", "abc"},
        {"a1", "１２３", "-12.5", "2000-02-29", "a\\b"},
        {" z", "\uE311名", "100", "2024-12-31", "é"},
        {"\uE311", "é王", "0.5", "1999-12-31", "한국"},
        {"é", "😀", "7", "2024-03-01", "😀"},
        {"한", "¢①═", "8", "2024-02-01", "①"},
        {"", "", "0", "", ""},
    };
    static constexpr std::pair<const char*, int> lines[] = {{"人", 1}, {"A1   ", 2}, {"a1", 3}, {"\uE311", 4}};

    QTemporaryDir filesFolder;
    Store files{shopCatalogue(), built(filesFolder.path())};
};

TEST_F(BothStores, TextsCompareAndSortInBigFiveOrder) {
    const Values bounds{"", " ", "人", "三", "大", "A1", "a", "\uE311", "é", "😀", "①", "～", "€"};
    for (const Value& bound : bounds) {
        SCOPED_TRACE(bound.text().toStdString());
        for (const QString sign : {"<", "<=", ">", ">=", "=", "<>"}) {
            for (const QString field : {"no", "name", "rem"})
                expectAlike(QString("SELECT no FROM bill WHERE %1 %2 ? ORDER BY {0}, rid").arg(field, sign), {bound},
                            {"no"});
        }
        expectAlike("SELECT no FROM bill WHERE no BETWEEN ? AND '大' ORDER BY {0}, rid", {bound}, {"no"});
        expectAlike("SELECT no FROM bill WHERE ? BETWEEN no AND name ORDER BY {0}, rid", {bound}, {"no"});
    }
    for (const QString field : {"no", "name", "rem", "cut(name, 3)"})
        expectAlike("SELECT no, name, rem FROM bill ORDER BY {0} DESC, rid", {}, {field});
    expectAlike(
        "SELECT min(no) AS a, max(no) AS b, min(name) AS c, max(name) AS d, min(rem) AS e, max(rem) AS f FROM bill");
    expectAlike("SELECT min(day) AS day FROM bill WHERE day <> ''");
    expectAlike("SELECT max(day) AS day FROM bill");
    // Codes with trailing blanks join as they compare.
    expectAlike("SELECT bill.no, line_no FROM bill JOIN line ON line.no = bill.no ORDER BY line_no");
    expectAlike("SELECT no FROM bill WHERE no IN (SELECT no FROM line) ORDER BY {0}", {}, {"no"});
}

TEST_F(BothStores, MemosCompareWithoutTrailingBlanks) {
    for (const Value& memo : Values{"abc", "abc ", "", "  ", "a\\b"}) {
        SCOPED_TRACE(memo.text().toStdString());
        expectAlike("SELECT no FROM bill WHERE rem = ? ORDER BY rid", {memo});
        expectAlike("SELECT no FROM bill WHERE rem <> ? ORDER BY rid", {memo});
        expectAlike("SELECT no FROM bill WHERE rem IN (?, 'x') ORDER BY rid", {memo});
    }
    expectAlike("SELECT no, rem FROM bill ORDER BY {0}, rid", {}, {"rem"});
}

TEST_F(BothStores, ExpressionsOfTextsCompareWithoutTrailingBlanks) {
    const QStringList conditions{"substr(name, 1, 1) = ' '",       "' ' = substr(rem, 1, 1)",
                                 "cut(rem, 3) = 'abc '",           "(rem || '  ') = rem",
                                 "substr(no, 1, 1) IN (' ', 'A')", "upper(rem) < 'ABC '",
                                 "ifnull(rem, '') <> ?",           "substr(rem, 1, 2) BETWEEN ? AND 'b'"};
    for (const QString& condition : conditions) {
        SCOPED_TRACE(condition.toStdString());
        expectAlike("SELECT no FROM bill WHERE " + condition + " ORDER BY rid",
                    condition.contains('?') ? Values{" "} : Values{});
    }
}

TEST_F(BothStores, PatternsAndSearchesMatchAlike) {
    const QStringList patterns{"*3.5*",   "*(股)*", "*\\*", "*[\\]*", "*$1+2|{x}^*", "[人三]*", "[^人]*", "?",
                               "*[0-9]*", "a*",     "A?",   "*名",    "*.*",         "*+*",     "é*",     "*😀*"};
    for (const QString& pattern : patterns) {
        SCOPED_TRACE(pattern.toStdString());
        expectAlike("SELECT no FROM bill WHERE glob(?, name) ORDER BY rid", {pattern});
    }
    for (const QString part : {"(股)", "\\", "1+", "$", "１", "a", "A", "ａ", "王", ""}) {
        SCOPED_TRACE(part.toStdString());
        expectAlike("SELECT no, instr(name, ?) AS at FROM bill ORDER BY rid", {part});
        expectAlike("SELECT no FROM bill WHERE undashed_instr(name, ?) > 0 ORDER BY rid", {part});
        // Where a pattern has a backslash, the rules name it the escape sign, as the server takes it by itself.
        if (part != "\\")
            for (const char* sign : {"LIKE", "NOT LIKE"})
                expectAlike(QString("SELECT no FROM bill WHERE name %1 ? ORDER BY rid").arg(sign), {"%" + part + "%"});
    }
    for (const int bytes : {0, 1, 3, 4, 10})
        expectAlike("SELECT no, cut(name, ?) AS part FROM bill ORDER BY rid", {bytes});
}

TEST_F(BothStores, NumbersAndDatesSortAlike) {
    expectAlike("SELECT no, amount, day FROM bill ORDER BY amount, rid");
    expectAlike("SELECT no, amount, day FROM bill ORDER BY day DESC, rid");
    expectAlike("SELECT no FROM bill WHERE day BETWEEN ? AND ? ORDER BY day", {Date(2024, 1, 1), Date(2024, 2, 29)});
    expectAlike("SELECT no FROM bill WHERE amount >= ? ORDER BY amount", {"-0.0001"_dec});
    expectAlike("SELECT count(*) AS n, min(amount) AS amount FROM bill");
}

TEST_F(BothStores, AnswersHaveTheSameKindsAsTheFieldsTheyComeFrom) {
    for (const Value& no : Values{"人", "A1", "none"}) {
        SCOPED_TRACE(no.text().toStdString());
        expectAlike("SELECT ifnull((SELECT day FROM bill WHERE no = ? LIMIT 1), '') AS day", {no});
        expectAlike("SELECT ifnull((SELECT amount FROM bill WHERE no = ? LIMIT 1), 0) AS amount", {no});
        expectAlike("SELECT coalesce((SELECT name FROM bill WHERE no = ? LIMIT 1), '') AS name", {no});
        expectAlike("SELECT max(amount) AS amount, min(day) AS day, max(line_no) AS line_no FROM bill "
                    "LEFT JOIN line USING (no) WHERE bill.no = ?",
                    {no});
    }
    // Unnamed, each store names the column its own way; the value is the same.
    for (const QString aggregate : {"max(line.rid)", "sum(line_no)", "max(amount)", "min(day)", "count(*)"}) {
        SCOPED_TRACE(aggregate.toStdString());
        for (const QString where : {"line.no = 'none'", "line.no <> ''"}) {
            const QString sql = "SELECT " + aggregate + " FROM line LEFT JOIN bill USING (no) WHERE " + where;
            const Value onServer = store.selectValue(sql), onFiles = files.selectValue(sql);
            EXPECT_EQ(onServer.kind(), onFiles.kind());
            EXPECT_EQ(onServer.text(), onFiles.text());
        }
    }
    expectAlike("SELECT 1 AS line_no, 'x' AS name, 2 AS \"order\", no FROM bill WHERE no = 'A1'");
    expectAlike("SELECT line_no + 1 AS next, line_no * 2 AS twice FROM line ORDER BY rid");
}

/// The kind of a result column comes from its expression, whatever its name.
TEST_F(BothStores, AnExpressionGivesItsKindUnderAnyName) {
    const QStringList statements{
        "SELECT max(rid) AS hi FROM bill WHERE no = 'none'",
        "SELECT max(rid) AS hi, count(*) AS n, min(line_no) AS lo FROM line",
        "SELECT sum(amount) AS s, sum(amount) AS total FROM bill",
        "SELECT sum(amount) AS s FROM bill WHERE no = 'none'",
        "SELECT sum(line_no) AS s FROM line",
        "SELECT no, ifnull((SELECT day FROM bill AS b WHERE b.no = line.no LIMIT 1), '') AS due FROM line ORDER BY rid",
        "SELECT no, coalesce((SELECT amount FROM bill AS b WHERE b.no = line.no), 0) AS due FROM line ORDER BY rid",
        "SELECT no, CASE WHEN no = 'A1' THEN day ELSE '' END AS due, CASE WHEN no = 'A1' THEN 1 ELSE 0 END AS flag "
        "FROM bill ORDER BY rid",
        "SELECT no, (SELECT max(line_no) FROM line WHERE line.no = bill.no) AS most FROM bill ORDER BY rid",
        "SELECT 'x' AS day, 7 AS name, amount AS day2 FROM bill WHERE no = 'A1'",
    };
    for (const QString& sql : statements)
        expectAlike(sql);
}

TEST_F(BothStores, PlainOrdersOfTextsFollowBigFive) {
    const QStringList statements{
        "SELECT no FROM bill ORDER BY no, rid",
        "SELECT no, name FROM bill ORDER BY name DESC, rid",
        "SELECT b.no FROM bill AS b ORDER BY b.no DESC NULLS LAST, b.rid",
        "SELECT bill.no AS code, line_no FROM line JOIN bill ON bill.no = line.no ORDER BY code DESC",
        "SELECT no, (SELECT later.no FROM bill AS later WHERE later.no > bill.no ORDER BY later.no LIMIT 1) AS next "
        "FROM bill ORDER BY rid",
        "SELECT no FROM bill WHERE no <> '' UNION SELECT name FROM bill WHERE name <> '' ORDER BY no",
        "SELECT DISTINCT bill.no FROM bill JOIN line ON line.no = bill.no ORDER BY bill.no DESC",
        "SELECT name, count(*) AS n FROM bill GROUP BY name ORDER BY name",
        "SELECT no, rem FROM bill WHERE rem <> '' ORDER BY rem, rid",
    };
    for (const QString& sql : statements)
        expectAlike(sql);
}

/// An empty text equals a blank, also where a side of the comparison is no field.
TEST_F(Shop, ATextThatAnExpressionGivesComparesWithoutTrailingBlanks) {
    store.insert("bill", store.newRow("bill").set("no", "E"));
    store.insert("bill", store.newRow("bill").set("no", "F").set("name", "王 "));
    EXPECT_EQ(listed(store.select("SELECT no FROM bill WHERE substr(name, 1, 1) = ' ' ORDER BY rid"), "no"), "E");
    EXPECT_EQ(listed(store.select("SELECT no FROM bill WHERE ? = substr(name, 1, 1) ORDER BY rid", {"王  "}), "no"),
              "F");
    EXPECT_EQ(listed(store.select("SELECT no FROM bill WHERE (name || ' ') IN ('王', ' ') ORDER BY rid"), "no"), "E,F");
}

/// A sum of numbers with decimals is exact on either store, under any name, and an empty one is a number too.
TEST_F(Shop, ASumOfDecimalsIsExactUnderAnyName) {
    for (const char* amount : {"0.1", "0.2", "99999999999.9999", "-12.3456"})
        store.insert("bill", store.newRow("bill").set("no", "S").set("amount", *Decimal::parse(QString(amount))));
    const Row sums = *store.selectFirst("SELECT sum(amount) AS s, sum(amount) AS amount, "
                                        "(SELECT sum(amount) FROM bill WHERE no = 'none') AS none, "
                                        "(SELECT max(rid) FROM bill WHERE no = 'none') AS hi FROM bill");
    for (const char* name : {"s", "amount"}) {
        EXPECT_EQ(sums[name].kind(), Value::Kind::Number) << name;
        EXPECT_EQ(sums[name].number(), *Decimal::parse(u"99999999987.9543")) << name;
    }
    for (const char* name : {"none", "hi"}) {
        EXPECT_EQ(sums[name].kind(), Value::Kind::Number) << name;
        EXPECT_TRUE(sums[name].number().isZero()) << name;
    }
    const Row due = *store.selectFirst("SELECT ifnull((SELECT day FROM bill WHERE no = 'none'), '') AS due");
    EXPECT_EQ(due["due"].kind(), Value::Kind::Date);
}

/// A list of the first codes in Big5 order reads the index on the keys, without sorting the table.
TEST_F(Shop, AnOrderOfTextsReadsTheIndexOnTheKeysOnTheServer) {
    if (!onServer())
        GTEST_SKIP() << "The server's plan.";
    std::vector<Row> rows;
    for (int index = 0; index < 5000; ++index)
        rows.push_back(store.newRow("bill").set("no", QString("%1%2").arg(QChar(0x4E00 + index % 500)).arg(index)));
    {
        Transaction transaction(store);
        store.insertAll("bill", rows);
        transaction.commit();
    }
    store.execute("ANALYZE bill");
    QStringList plan;
    for (const Row& row : store.select("EXPLAIN SELECT no, name FROM bill ORDER BY no DESC LIMIT 20"))
        plan << row.at(0).text();
    const QString shown = plan.join('\n');
    EXPECT_TRUE(shown.contains("bill_no_big5")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Sort")) << shown.toStdString();
}

/// The server plans a read by what it has measured of the tables, and measures them only a while after they have grown:
/// a transaction that has stored many rows in a table has it measured once it is committed, and a clerk's save does
/// not.
TEST_F(Shop, ATableThatHasJustTakenManyRowsIsMeasuredForTheServersPlans) {
    if (!onServer())
        GTEST_SKIP() << "The server's plan.";
    const auto measuredNow = [&] {
        return store.selectAsItStands("SELECT reltuples::bigint FROM pg_class WHERE oid = 'bill'::regclass")
            .at(0)
            .at(0)
            .integer();
    };
    const auto store = [&](int count) {
        Transaction transaction(this->store);
        for (int index = 0; index < count; ++index)
            this->store.insert("bill", this->store.newRow("bill").set("no", QString::number(index)));
        transaction.commit();
    };
    store(999);
    EXPECT_LE(measuredNow(), 0);
    store(1000);
    EXPECT_EQ(measuredRows(this->store, "bill", 1999), 1999);
}

/// Sums, greatest amounts, texts made by expressions, positions, missing partners and bare logicals, each of which
/// one store once answered otherwise.
TEST_F(BothStores, ExpressionsCompareGroupAndSortAsTheStoredValuesDo) {
    const QStringList statements{
        "SELECT no FROM bill GROUP BY no HAVING sum(amount) > 2 ORDER BY no",
        "SELECT no FROM bill GROUP BY no HAVING sum(amount) BETWEEN -13 AND 5 ORDER BY no",
        "SELECT no, sum(amount) AS s FROM bill GROUP BY no ORDER BY s, no",
        "SELECT no FROM bill ORDER BY (SELECT max(b.amount) FROM bill AS b WHERE b.no = bill.no), rid",
        "SELECT no FROM bill WHERE (SELECT sum(b.amount) FROM bill AS b WHERE b.no = bill.no) > 3 ORDER BY rid",
        "SELECT max(substr(no, 1, 1)) AS m FROM bill WHERE no IN ('人', '三')",
        "SELECT min(name || '') AS a, max(ifnull(name, '')) AS b, max(rtrim(rem)) AS c FROM bill",
        "SELECT no FROM bill WHERE no || '' > '人' ORDER BY rid",
        "SELECT no FROM bill WHERE CASE WHEN rid > 0 THEN no ELSE '' END > '人' ORDER BY rid",
        "SELECT no FROM bill WHERE rem || '' = 'abc' ORDER BY rid",
        "SELECT no FROM bill ORDER BY 1, rid",
        "SELECT no || '' AS code FROM bill ORDER BY 1 DESC, rid",
        "SELECT substr(name, 1, 2) AS part FROM bill ORDER BY part, rid",
        "SELECT bill.no, line.line_no FROM bill LEFT JOIN line ON line.no = bill.no ORDER BY line.line_no, bill.rid",
        "SELECT bill.no, line.no AS partner FROM bill LEFT JOIN line ON line.no = bill.no "
        "ORDER BY line.no DESC, bill.rid",
        "SELECT no FROM bill WHERE paid ORDER BY rid",
        "SELECT no FROM bill WHERE NOT paid AND amount > 0 ORDER BY rid",
        "SELECT no FROM bill WHERE no = 12 ORDER BY rid",
        "SELECT no FROM bill WHERE paid = TRUE ORDER BY rid",
        // A value worked out of a missing partner's is missing too, and sorts first.
        "SELECT bill.no FROM bill LEFT JOIN line USING (no) ORDER BY \"order\" + 0, bill.rid",
        "SELECT bill.no FROM bill LEFT JOIN line USING (no) ORDER BY upper(line.no) DESC, bill.rid",
        "SELECT bill.no FROM bill LEFT JOIN line USING (no) ORDER BY CASE WHEN amount > 0 THEN line_no ELSE 0 END, "
        "bill.rid",
        "SELECT 0 AS u FROM bill UNION ALL SELECT line_no FROM bill LEFT JOIN line USING (no) ORDER BY 1",
        // Whole numbers beside numbers with decimals sort and are alike by their values.
        "SELECT instr(rem, 'b') AS u FROM bill UNION ALL SELECT amount FROM bill ORDER BY 1",
        "SELECT \"order\" AS u FROM line UNION SELECT amount FROM bill ORDER BY 1",
        "SELECT no, CASE WHEN amount > 0 THEN length(name) ELSE amount END AS m FROM bill ORDER BY m, rid",
        "SELECT DISTINCT CASE WHEN amount > 0 THEN length(name) ELSE amount END AS m FROM bill ORDER BY 1",
        // Sums, differences and products of numbers with decimals are exact on both stores.
        "SELECT no, amount * 2 AS twice, amount - 0.5 AS less, -amount AS minus, 12.5 AS half, paid + 0.25 AS p "
        "FROM bill ORDER BY rid",
        "SELECT no FROM bill WHERE amount * 3 - 0.0003 > 1 ORDER BY amount + 0.5, rid",
        "SELECT sum(amount * 0.5) AS s, max(amount - 0.25) AS m FROM bill",
    };
    for (const QString& sql : statements)
        expectAlike(sql);
    // An empty memo and a blank one are one, as are texts that differ by trailing blanks alone.
    expectAlike("SELECT count(DISTINCT rem) AS n, count(DISTINCT rem || ' ') AS m FROM bill");
    for (const char* sql : {"SELECT rem, count(*) AS n FROM bill GROUP BY rem ORDER BY rem",
                            "SELECT upper(rem) AS r, count(*) AS n FROM bill GROUP BY rem ORDER BY 1",
                            "SELECT DISTINCT rem FROM bill ORDER BY rem",
                            "SELECT rem FROM bill UNION SELECT rem || ' ' FROM bill ORDER BY 1",
                            "SELECT rem, count(*) AS n FROM bill GROUP BY 1 ORDER BY 1",
                            // Groups of an expression of a memo, named, by position, in HAVING and the order.
                            "SELECT upper(rem) AS k, count(*) AS n FROM bill GROUP BY upper(rem) ORDER BY 1",
                            "SELECT rtrim(rem) AS k, sum(amount) AS s FROM bill GROUP BY 1 HAVING rtrim(rem) <> 'x' "
                            "ORDER BY rtrim(rem)",
                            "SELECT rem || '' AS k FROM bill GROUP BY rem || '' ORDER BY k",
                            "SELECT * FROM (SELECT rem FROM bill) AS s UNION SELECT ' ' ORDER BY 1"})
        expectAlike(sql, {}, {}, true);
    // A whole number that no field holds compares with one that has decimals as a number.
    for (const char* sql :
         {"SELECT no FROM bill WHERE length(name) < 2.5 ORDER BY rid",
          "SELECT no FROM bill WHERE CASE WHEN rid > 3 THEN rid ELSE 0 END BETWEEN 2 AND 12.5 "
          "ORDER BY rid",
          "SELECT no FROM bill GROUP BY no HAVING count(*) BETWEEN 0 AND 1.5 ORDER BY no",
          "SELECT no FROM bill WHERE length(no) IN (0, 1.5, 2) ORDER BY rid",
          // Numbers of fields of other widths are one column of numbers.
          "SELECT amount AS v FROM bill UNION SELECT line_no FROM line ORDER BY 1 DESC",
          // Each operator takes all the parts before it.
          "SELECT no FROM bill UNION ALL SELECT no FROM bill INTERSECT SELECT no FROM line ORDER BY 1",
          "SELECT no FROM line EXCEPT SELECT 'A1' INTERSECT SELECT no FROM bill ORDER BY 1",
          // A name is at most 63 bytes, and names of one column are told apart.
          "SELECT CASE WHEN amount > 0 THEN '正數的金額' WHEN amount < 0 THEN '負數的金額' ELSE '零' END "
          "FROM bill ORDER BY rid",
          "SELECT amount, amount FROM bill UNION SELECT 1, 2 ORDER BY 1, 2",
          "SELECT no AS a, name AS a FROM bill ORDER BY rid"})
        expectAlike(sql);
    // A choice of numbers and texts is refused alike.
    for (const char* sql : {"SELECT ifnull(amount, '') AS a FROM bill", "SELECT coalesce(rem, 0) AS a FROM bill",
                            "SELECT CASE WHEN amount > 0 THEN no ELSE 0 END AS a FROM bill",
                            "SELECT ifnull((SELECT day FROM bill AS b WHERE b.no = 'none'), 0) AS a",
                            "SELECT amount FROM bill UNION SELECT rem FROM bill",
                            "SELECT no, 1 FROM bill UNION ALL SELECT no, day FROM bill"}) {
        SCOPED_TRACE(sql);
        const auto [onFiles, onServer] = refusals(sql);
        EXPECT_THAT(onFiles.toStdString(), testing::HasSubstr("同一種類"));
        EXPECT_EQ(onServer, onFiles);
    }
    // A quick find on a whole-number column passes what the clerk typed.
    for (const Value& typed : Values{"0.5"_dec, "-0.5"_dec, 0, "2.5"_dec})
        for (const char* sql : {"SELECT no FROM line WHERE \"order\" < ? ORDER BY rid",
                                "SELECT no FROM line WHERE rid >= ? ORDER BY rid"})
            expectAlike(sql, {typed});
}

/// A work table or a DBF written from a result has one structure, whichever store gave it.
TEST_F(BothStores, ResultColumnsHaveOneKindAndWidthOnBothStores) {
    const auto structure = [](const Cursor& rows) {
        QStringList fields;
        for (const Field& field : rows.columns())
            fields << field.name + ' ' + field.typeNotation();
        return fields.join(", ").toStdString();
    };
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT 1 AS qty, length(name) AS l, instr(name, 'a') AS i, CASE WHEN rid > 0 THEN 1 ELSE 0 END AS c "
         "FROM bill WHERE no = 'A1'",
         "qty I, l I, i I, c I"},
        {"SELECT count(*) AS n, max(name) AS m, ifnull((SELECT amount FROM bill AS b WHERE b.no = 'A1'), 0) AS a, "
         "sum(amount) AS s FROM bill",
         "n I, m C(10), a N(16,4), s N(0,4)"},
        {"SELECT no FROM bill UNION SELECT name FROM bill", "no C(6)"},
        {"SELECT no, rem FROM bill UNION SELECT 'x', no FROM bill UNION SELECT NULL, NULL", "no M, rem M"},
        {"SELECT \"order\" AS u FROM line UNION SELECT amount FROM bill", "u N(0,4)"},
        {"SELECT DISTINCT bill.rid AS id, b.rid AS other FROM bill JOIN bill AS b USING (no)", "id I, other I"},
        {"SELECT amount / 3 AS q, \"order\" / 2 AS w, line_no / 2 AS l, amount % 3 AS r, 1 / 3.1234567 AS f "
         "FROM bill JOIN line USING (no)",
         "q N(0,6), w I, l N(0,6), r N(0,4), f N(0,7)"},
        {"SELECT CASE WHEN rid > 0 THEN paid ELSE 0 END AS a, CASE WHEN rid > 0 THEN paid ELSE 0.5 END AS b, "
         "ifnull(paid, FALSE) AS c, coalesce(amount > 0, 0) AS d FROM bill",
         "a I, b N(0,1), c L, d I"},
        {"SELECT paid FROM bill UNION SELECT 2", "paid I"},
        {"SELECT paid FROM bill UNION SELECT amount > 0 FROM bill", "paid L"},
        // What a write gives back is typed as a query's columns are.
        {"INSERT INTO bill (no, amount) VALUES ('R', 1) RETURNING amount * 2 AS twice, no || '' AS code, "
         "length(no) AS l",
         "twice N(0,4), code M, l I"},
    };
    for (const auto& [sql, expected] : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(structure(files.select(sql)), expected);
        EXPECT_EQ(structure(store.select(sql)), expected);
    }
}

/// A value that no field can hold is fitted, or refused, by the same rule on both stores.
TEST_F(BothStores, WritesOfValuesThatNoFieldCanHoldAreFittedOrRefusedAlike) {
    const QString latest = "SELECT no, name, amount FROM bill WHERE rid = (SELECT max(rid) FROM bill)";
    for (Store* each : {&store, &files}) {
        each->execute("INSERT INTO bill (no, name, amount) VALUES ('ABCDEFGHIJKL', ?, 1.000055)",
                      {"一二三四五六七八九十"});
        each->execute("UPDATE bill SET amount = ? WHERE rid = (SELECT max(rid) FROM bill)", {"-2.00005"_dec});
    }
    expectAlike(latest);
    EXPECT_EQ(shown(files.select(latest)).toStdString(), "no=T:ABCDEF name=T:一二三四五 amount=N:-2.0001");
    for (Store* each : {&store, &files})
        EXPECT_THROW(each->execute("UPDATE line SET \"order\" = ?", {"2147483648"_dec}), ValueError);
    expectAlike("SELECT \"order\" FROM line ORDER BY rid");
    // A number that a statement works out for a field is held as the field holds it: rounded to its decimals, and one
    // too wide refused alike.
    for (Store* each : {&store, &files}) {
        each->execute("UPDATE bill SET amount = amount / 3 WHERE no = 'A1'");
        each->execute("UPDATE line SET \"order\" = line_no / 2 + 0.5, line_no = line_no * 1.5");
        each->execute("INSERT INTO bill (no, amount) SELECT no || '一二', amount * 0.00005 FROM bill "
                      "WHERE no = 'a1' UNION ALL SELECT 'Q', 2 / 3.0");
        each->execute("INSERT INTO line (no, line_no, \"order\") SELECT no, amount, length(name) FROM bill "
                      "WHERE amount BETWEEN -100 AND 100 ORDER BY rid");
    }
    expectAlike("SELECT no, name, amount FROM bill ORDER BY rid");
    expectAlike("SELECT no, line_no, \"order\" FROM line ORDER BY rid");
    EXPECT_EQ(shown(files.select("SELECT no, name, amount FROM bill WHERE no IN ('A1', 'a1一二', 'Q') ORDER BY rid"))
                  .toStdString(),
              "no=T:A1 name=T:$1+2|{x}^ amount=N:4.1667\nno=T:a1一二 name=T: amount=N:-0.0006\n"
              "no=T:Q name=T: amount=N:0.6667");
    EXPECT_EQ(listed(files.select("SELECT \"order\" FROM line WHERE rid <= 4 ORDER BY rid"), "order"), "1,2,2,3");
    EXPECT_EQ(listed(files.select("SELECT line_no FROM line WHERE rid > 4 ORDER BY rid"), "line_no"),
              "0,0,4,-13,100,1,7,8,0,-2,0,1");
    for (const char* sql : {"UPDATE line SET line_no = line_no * 10000", "UPDATE line SET \"order\" = rid * 4294967296",
                            "UPDATE bill SET amount = amount * 100 WHERE no = '人'"}) {
        SCOPED_TRACE(sql);
        QStringList refusals;
        for (Store* each : {&store, &files})
            try {
                each->execute(sql);
            } catch (const StoreError& error) {
                refusals << error.message();
                // The field that a statement's value was fitted to is named by its shape.
                if (each == &files) {
                    EXPECT_THAT(error.detail().toStdString(),
                                testing::AllOf(testing::HasSubstr("超出欄位 "), Not(testing::HasSubstr("超出欄位  "))));
                }
            }
        EXPECT_EQ(refusals, QStringList({"資料庫作業失敗", "資料庫作業失敗"}));
    }
    expectAlike("SELECT no, line_no, \"order\" FROM line ORDER BY rid");
    expectAlike("SELECT no, amount FROM bill ORDER BY rid");
    // A value that the statement works out is fitted as a written one is, and one too wide refused alike.
    for (Store* each : {&store, &files}) {
        each->execute("UPDATE bill SET name = name || 'ABCDEFGHIJ', amount = amount + 0.00005 WHERE no = 'A1'");
        each->execute("INSERT INTO bill (no, amount) SELECT 'B', 1 UNION ALL SELECT no || '1234567', amount * 3 "
                      "FROM bill WHERE no = '大'");
    }
    expectAlike("SELECT no, name, amount FROM bill ORDER BY rid");
    EXPECT_EQ(shown(files.select("SELECT name, amount FROM bill WHERE no = 'A1'")).toStdString(),
              "name=T:$1+2|{x}^A amount=N:4.1668");
    for (const char* sql :
         {"UPDATE bill SET amount = amount * 10 WHERE no = '人'", "UPDATE bill SET amount = -amount WHERE no = '人'",
          "UPDATE line SET \"order\" = \"order\" + 2147483648"}) {
        SCOPED_TRACE(sql);
        QStringList refused;
        for (Store* each : {&store, &files}) {
            try {
                each->execute(sql);
                refused << QString();
            } catch (const Error& error) {
                refused << error.message();
            }
        }
        EXPECT_FALSE(refused[0].isEmpty());
        EXPECT_EQ(refused[0], refused[1]);
    }
    expectAlike("SELECT no, amount, \"order\" FROM bill LEFT JOIN line USING (no) ORDER BY bill.rid, line.rid");
}

/// A character field holds its text without trailing blanks however a statement stored it, and shows it so on both
/// stores, as it stands or through an expression; a memo keeps them.
TEST_F(BothStores, ATextOfACharacterFieldShowsWithoutTrailingBlanks) {
    for (Store* each : {&store, &files})
        each->execute("INSERT INTO bill (no, name, rem) VALUES ('B  ', ?, 'x  ')", {"王 "});
    const QString latest = " FROM bill WHERE rid = (SELECT max(rid) FROM bill)";
    const QStringList shownAs{"no, name, rem",
                              "name || '' AS a, substr(name, 1, 3) AS b, upper(no) AS c, rem || '' AS d",
                              "CASE WHEN rid > 0 THEN name ELSE rem END AS a, CASE WHEN rid > 0 THEN rem ELSE name "
                              "END AS b, CASE WHEN rid < 0 THEN '' ELSE no END AS c, ifnull(name, '') AS d"};
    for (const QString& columns : shownAs)
        expectAlike("SELECT " + columns + latest);
    expectAlike("SELECT max(name) AS a, min(no) AS b, max(rem) AS c FROM bill WHERE no = 'B'");
    // A literal keeps what it says beside a character field, in a union as anywhere.
    for (
        const char* sql :
        {"SELECT 'x  ' AS a, name FROM bill WHERE no = 'B' UNION SELECT no, 'y  ' FROM bill WHERE no = 'B' ORDER BY a",
         "SELECT no FROM bill WHERE no = 'B' UNION ALL SELECT 'B  ' UNION ALL SELECT rem FROM bill WHERE no = 'B'",
         "SELECT 'z  ' AS a UNION SELECT no FROM bill WHERE no = 'B' ORDER BY 1",
         "SELECT name FROM bill WHERE no = 'B' EXCEPT SELECT 'B  '",
         "SELECT 'x  ' AS a UNION SELECT max(name) FROM bill WHERE no = 'B' ORDER BY 1",
         "SELECT CASE WHEN rid < 0 THEN '' || 'x' ELSE (SELECT max(b.name) FROM bill AS b WHERE b.no = bill.no) END AS a "
         "FROM bill WHERE no = 'B'"})
        expectAlike(sql);
    // Texts that differ by trailing blanks alone are one; which of them a store shows is its own.
    expectAlike("SELECT no FROM bill WHERE no = 'B' INTERSECT SELECT 'B  '", {}, {}, true);
    EXPECT_EQ(shown(files.select("SELECT no FROM bill WHERE no = 'B' UNION ALL SELECT 'B  ' UNION ALL SELECT rem "
                                 "FROM bill WHERE no = 'B'"))
                  .toStdString(),
              "no=T:B\nno=T:B  \nno=T:x  ");
    EXPECT_EQ(shown(files.select("SELECT no, name, rem" + latest)).toStdString(), "no=T:B name=T:王 rem=T:x  ");
}

/// A statement outside the grammar is refused by both stores with one message, which names what is not allowed, however
/// it begins; none is taken as it stands by one store and answered otherwise by the other.
TEST_F(BothStores, AStatementOutsideTheGrammarIsRefusedAlikeNamingWhatIsNotAllowed) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT no::text AS code FROM bill", "::"},
        {"/* list */ SELECT no FROM bill ORDER BY no COLLATE \"C\"", "COLLATE"},
        {"(SELECT no FROM bill)", "「("},
        {"SELECT row_number() OVER () AS n FROM bill", "row_number"},
        {"SELECT no FROM bill RIGHT JOIN line USING (no)", "RIGHT JOIN"},
        {"SELECT hex(no) AS h FROM bill", "hex"},
        {"WITH n AS (SELECT 1 AS i) INSERT INTO line (line_no) SELECT i FROM n", "INSERT"},
    };
    expectRefusedAlike(cases);
    expectAlike("SELECT b.no FROM bill AS b ORDER BY b.no NULLS LAST, b.rid");
    expectAlike("SELECT bill.no, line_no FROM bill LEFT JOIN line USING (no) ORDER BY line_no DESC NULLS FIRST, "
                "bill.rid");
}

TEST_F(BothStores, ALogicalComparedWithATextIsRefusedAlike) {
    const auto [onFiles, onServer] = refusals("SELECT no FROM bill WHERE paid = 'T'");
    EXPECT_THAT(onFiles.toStdString(), testing::HasSubstr("邏輯值"));
    EXPECT_EQ(onServer, onFiles);
}

/// Quotients and remainders, terms of an order or a grouping that are constants, and logicals chosen beside numbers or
/// texts: each store once answered them otherwise, or refused what the other answered.
TEST_F(BothStores, QuotientsConstantTermsAndLogicalsAmongNumbersAreAlike) {
    for (Store* each : {&store, &files})
        each->execute("UPDATE bill SET paid = TRUE WHERE amount > 1");
    const QStringList answered{
        // A quotient that is not of whole numbers has six decimals, rounded; one of whole numbers is cut.
        "SELECT no, amount / 3 AS a, amount / -7 AS b, 1 / amount AS c, amount / 0.5 AS d FROM bill WHERE amount <> 0 "
        "ORDER BY rid",
        "SELECT no, line_no / 2 AS a, \"order\" / 2 AS b, -\"order\" / 3 AS c, line_no % 2 AS d, \"order\" % -3 AS e "
        "FROM line ORDER BY rid",
        "SELECT no, amount % 3 AS a, -amount % 0.3 AS b, amount % 7 / 2 AS c FROM bill ORDER BY rid",
        "SELECT 7 / 2 AS a, -7 / 2 AS b, 7 % -2 AS c, -7.5 % 2 AS d, 2 / 3.0 AS e, '10' / 4 AS f",
        "SELECT no FROM bill WHERE amount / 3 > 4 ORDER BY amount / 7 DESC, rid",
        "SELECT no, sum(amount / 3) AS s FROM bill GROUP BY no HAVING sum(amount / 3) > 1 ORDER BY sum(amount / 3), no",
        "SELECT count(*) / 3 AS a, sum(line_no) / count(*) AS b, max(line_no) % 3 AS c FROM line",
        "SELECT no, amount / 3 AS q FROM bill UNION SELECT 'x', 1 ORDER BY 2, 1",
        "SELECT no, CASE WHEN amount > 0 THEN amount / 3 ELSE 0 END AS q FROM bill ORDER BY q, rid",
        // A logical among numbers is its number, 1 or 0; among logicals alone it stays a logical.
        "SELECT no, CASE WHEN rid > 5 THEN paid ELSE 2 END AS a, CASE WHEN amount > 0 THEN paid ELSE 0.5 END AS b, "
        "CASE WHEN rid > 3 THEN amount > 9 ELSE 2 END AS c, CASE WHEN rid > 5 THEN amount > 9 ELSE paid END AS d "
        "FROM bill ORDER BY rid",
        "SELECT no, ifnull(paid, 0) AS a, coalesce(amount > 9, 0) AS b, coalesce(NULL, 2, paid) AS c, "
        "CASE WHEN rid > 5 THEN 3 ELSE paid END + 1 AS d FROM bill ORDER BY rid",
        "SELECT no FROM bill WHERE CASE WHEN rid > 5 THEN amount > 9 ELSE FALSE END ORDER BY rid",
        "SELECT no FROM bill WHERE CASE WHEN rid > 5 THEN paid ELSE 2 END = 2 ORDER BY rid",
        "SELECT paid AS v FROM bill UNION SELECT 2 ORDER BY 1",
        "SELECT amount > 9 AS v FROM bill UNION SELECT 2 ORDER BY 1",
        "SELECT paid AS v FROM bill UNION SELECT amount > 9 FROM bill ORDER BY 1",
        "SELECT 0.5 AS v UNION ALL SELECT paid FROM bill ORDER BY 1",
        "SELECT sum(CASE WHEN amount > 0 THEN TRUE ELSE 0 END) AS v FROM bill",
        // A number alone as a condition, as such a choice is, is whether it is not 0.
        "SELECT no FROM bill WHERE ifnull(paid, 0) ORDER BY rid",
        "SELECT no FROM bill WHERE NOT CASE WHEN rid > 5 THEN paid ELSE 0 END ORDER BY rid",
        "SELECT no, CASE WHEN coalesce(paid, 0) THEN 'y' ELSE 'n' END AS v FROM bill ORDER BY rid",
        "SELECT no FROM bill WHERE paid AND CASE WHEN rid > 5 THEN amount > 9 ELSE 1 END ORDER BY rid",
        "SELECT no FROM bill WHERE length(rem) OR amount * 0.5 - 0.25 ORDER BY rid",
        "SELECT no FROM bill GROUP BY no HAVING sum(amount) / 3 ORDER BY no",
    };
    for (const QString& sql : answered)
        expectAlike(sql);
    for (const char* sql : {"SELECT DISTINCT amount / 3 AS q FROM bill ORDER BY q",
                            "SELECT DISTINCT amount / 3 AS q FROM bill ORDER BY amount / 3 DESC",
                            "SELECT amount % 3 AS r, count(*) AS n FROM bill GROUP BY amount % 3 ORDER BY 1",
                            "SELECT no FROM bill GROUP BY no HAVING count(*) / 2 < sum(amount) / 3 ORDER BY no"})
        expectAlike(sql);
    // A quotient of a value that the statement is given.
    for (const Value& given : Values{4, "0.3"_dec, "-7"_dec}) {
        SCOPED_TRACE(given.text().toStdString());
        expectAlike("SELECT no, amount / ? AS a, ? / 7 AS b, \"order\" % ? AS c FROM bill LEFT JOIN line USING (no) "
                    "ORDER BY bill.rid",
                    {given, given, given});
    }
    const std::pair<const char*, const char*> refused[] = {
        {"SELECT no FROM bill ORDER BY 12.5", "不可依「12.5」"},
        {"SELECT no FROM bill ORDER BY 'x', rid", "不可依「'x'」"},
        {"SELECT no FROM bill ORDER BY TRUE", "不可依「TRUE」"},
        {"SELECT no FROM bill ORDER BY NULL", "不可依「NULL」"},
        {"SELECT no FROM bill ORDER BY 0", "(1 到 1)"},
        {"SELECT no, name FROM bill ORDER BY 1, 3", "不可依「3」"},
        {"SELECT no FROM bill UNION SELECT name FROM bill ORDER BY 2", "不可依「2」"},
        {"SELECT no, count(*) AS n FROM bill GROUP BY 12.5", "GROUP BY"},
        {"SELECT count(*) AS n FROM bill GROUP BY 2", "不可依「2」"},
        {"SELECT no, CASE WHEN rid > 5 THEN paid ELSE '' END AS v FROM bill", "邏輯值與文字"},
        {"SELECT no, ifnull(paid, name) AS v FROM bill", "邏輯值與文字"},
        {"SELECT paid FROM bill UNION SELECT 'x'", "邏輯值與文字"},
        // No quotient stands for a divisor of 0.
        {"SELECT amount / 0 AS q FROM bill", "除數是 0"},
        {"SELECT 7 / (SELECT count(*) FROM bill WHERE no = 'none') AS q", "除數是 0"},
        {"SELECT \"order\" % 0 AS r FROM line", "除數是 0"},
        {"SELECT no FROM bill WHERE amount % 0 > 1", "除數是 0"},
        // Wherever the quotient stands in an ordered union, intersection or difference, also past where the answer
        // is known: the first part's end, or the limit.
        {"SELECT no FROM bill WHERE no = 'none' EXCEPT SELECT no FROM bill WHERE amount / 0 > 1 ORDER BY 1",
         "除數是 0"},
        {"SELECT no FROM bill WHERE no = 'none' INTERSECT SELECT no FROM bill WHERE amount / 0 > 1 ORDER BY no",
         "除數是 0"},
        {"SELECT no FROM bill UNION ALL SELECT no FROM bill WHERE amount / 0 > 1 ORDER BY 1 LIMIT 1", "除數是 0"},
    };
    expectRefusedAlike(refused);
}

/// A text written as a number is that number against a number; any other text against a number worked out or stored
/// is refused alike.
TEST_F(BothStores, ANumberComparedWithATextIsAnsweredAsANumberOrRefusedAlike) {
    for (const char* sql : {"SELECT no FROM bill WHERE amount < '0.5' ORDER BY rid",
                            "SELECT no FROM bill WHERE length(name) IN ('3', 4) ORDER BY rid",
                            "SELECT no FROM bill WHERE 0 <> '0' OR 0 < '-0.0001' ORDER BY rid",
                            "SELECT no FROM bill WHERE no = 12 ORDER BY rid"})
        expectAlike(sql);
    for (const char* sql :
         {"SELECT no FROM bill WHERE amount = ''", "SELECT no FROM bill WHERE amount IN ('', 1)",
          "SELECT no FROM bill WHERE 12.5 IN ('', '0')", "SELECT no FROM bill WHERE length(name) = no",
          "SELECT no FROM bill WHERE amount IN (SELECT rem FROM bill)",
          "SELECT no FROM bill WHERE amount = (SELECT rem FROM bill WHERE rid = 1)",
          "SELECT no FROM bill WHERE (SELECT max(name) FROM bill) > rid"}) {
        SCOPED_TRACE(sql);
        const auto [onFiles, onServer] = refusals(sql);
        EXPECT_THAT(onFiles.toStdString(), testing::HasSubstr("數值不可與文字"));
        EXPECT_EQ(onServer, onFiles);
    }
}

/// A seeded grammar of statements over the bills and their lines, each answered by both stores in one process: the
/// answer is the kinds and widths of its columns and its rows, or the message of its refusal. The grammar holds
/// conditions of fields, constants, sums and greatest amounts and subqueries; every function that statements may
/// call; groups with HAVING, DISTINCT, unions, intersections and differences of texts with trailing blanks and of
/// numbers; quotients and remainders, logicals chosen beside numbers and constant terms of an order; orders by
/// positions, names and expressions; left joins with missing partners; and writes of values that no field can hold.
/// NV_GRAMMAR_SEED and NV_GRAMMAR_STATEMENTS run it with other seeds and at other counts.
class Grammar {
public:
    explicit Grammar(quint32 seed) : random_(seed) {}

    struct Statement {
        QString sql;
        /// Texts are compared without trailing blanks, where a store may show either of texts that are one.
        bool blanksAside = false;
        /// The order of the rows says nothing.
        bool unordered = false;
        /// A write, whose effect `sql` reads back.
        QString write;
        Values parameters;
    };

    Statement next() {
        switch (random_.bounded(13)) {
        case 0:
            return {"SELECT no FROM bill WHERE " + condition() + " ORDER BY rid"};
        case 1:
            return {"SELECT " + text(2) + " AS v FROM bill ORDER BY v, rid", true};
        case 2: {
            const QString shown = text(2);
            return {"SELECT max(" + shown + ") AS a, min(" + shown + ") AS b FROM bill WHERE " + condition(), true};
        }
        case 3:
            return grouped();
        case 4:
            return distinct();
        case 5:
        case 6:
            return compound();
        case 7:
            return leftJoined();
        case 8:
            return subqueries();
        case 9:
            return positioned();
        case 10:
            return aggregates();
        case 11:
            return {"SELECT no, " + number() + " AS n, " + text(1) + " AS t FROM bill WHERE " + condition() +
                        " ORDER BY n" + descending() + ", rid",
                    true};
        default:
            return written();
        }
    }

private:
    QString pick(const QStringList& from) { return from[random_.bounded(int(from.size()))]; }
    Value pickValue(const Values& from) { return from[random_.bounded(int(from.size()))]; }
    bool chance(int inEvery) { return random_.bounded(inEvery) == 0; }
    QString descending() { return chance(3) ? " DESC" : ""; }

    QString text(int depth) {
        static const QStringList texts{"no", "name", "rem", "'人'", "'abc '", "''", "' '", "'A1'", "'三'"};
        if (depth == 0 || chance(3))
            return pick(texts);
        switch (random_.bounded(8)) {
        case 0:
            return text(depth - 1) + " || " + text(depth - 1);
        case 1:
            return "substr(" + text(depth - 1) + ", 1, " + QString::number(random_.bounded(1, 4)) + ')';
        case 2:
            return "ifnull(" + text(depth - 1) + ", '')";
        case 3:
            return "rtrim(" + text(depth - 1) + ')';
        case 4:
            return "cut(" + text(depth - 1) + ", 3)";
        case 5:
            return pick({"upper(", "lower(", "trim(", "ltrim("}) + text(depth - 1) + ')';
        case 6:
            return "replace(" + text(depth - 1) + ", 'a', '')";
        default:
            return "CASE WHEN amount > 0 THEN " + text(depth - 1) + " ELSE " + text(depth - 1) + " END";
        }
    }

    QString number() {
        QStringList numbers{
            "amount", "0",           "12.5",       "-0.0001",      "1",       "length(name)", "instr(rem, 'b')",
            "rid",    "abs(amount)", "amount * 2", "amount - 0.5", "-amount", "amount + 1"};
        numbers << "amount / 4"
                << "length(name) / 2"
                << "amount % 3"
                << "rid / (rid - 3)"
                << "CASE WHEN amount > 0 THEN paid ELSE 1 END";
        if (chance(4))
            return "CASE WHEN " + condition(false) + " THEN " + pick(numbers) + " ELSE " + pick(numbers) + " END";
        return pick(numbers);
    }

    QString numberOfGroup() {
        return pick({"sum(amount)", "max(amount)", "min(amount)", "count(*)", "sum(amount * 2)", "max(abs(amount))",
                     "count(DISTINCT rem)", "sum(amount) - 1", "count(DISTINCT rem || ' ')"});
    }
    QString textOfGroup() {
        return pick({"max(name)", "min(no)", "max(rem)", "max(substr(name, 1, 1))", "min(name || '')",
                     "max(rtrim(rem))", "max(ifnull(name, ''))", "min(upper(rem))"});
    }

    QString sign() { return pick({"=", "<>", "<", "<=", ">", ">="}); }

    QString condition(bool subqueries = true) {
        switch (random_.bounded(subqueries ? 9 : 4)) {
        case 0:
            return text(2) + ' ' + sign() + ' ' + text(2);
        case 1:
            return number() + ' ' + sign() + ' ' + number();
        case 2:
            return text(1) + " BETWEEN " + text(1) + " AND " + text(1);
        case 3:
            return pick({"paid", "NOT paid", "day > '2024-01-01'", "day = ''", "amount BETWEEN -1 AND 12.5"});
        case 4:
            return "(SELECT " + numberOfGroup() + " FROM bill AS b WHERE b.no = bill.no) " + sign() + ' ' +
                   pick({"0", "3", "-4.4", "12.5"});
        case 5:
            return text(1) + pick({" IN ", " NOT IN "}) + "(SELECT " + pick({"rem", "no", "name", "rem || ' '"}) +
                   " FROM bill AS b WHERE b.amount " + sign() + " 0)";
        case 6:
            return text(1) + pick({" IN ", " NOT IN "}) + "(" + text(0) + ", " + text(0) + ", " + text(0) + ')';
        case 7:
            // Numbers against texts, of numbers or not.
            return chance(2)
                       ? number() + ' ' + sign() + ' ' + pick({"''", "'0'", "'12.5'", "' '", "no", "'-0.0001'"})
                       : number() + pick({" IN ", " NOT IN "}) + "('', '0', " + pick({"12.5", "'0.0'", "1"}) + ')';
        default:
            return QString(chance(2) ? "NOT " : "") + "EXISTS (SELECT 1 FROM line WHERE line.no = bill.no AND " +
                   pick({"line_no > 1", "\"order\" = 0", "line.no = ' '"}) + ')';
        }
    }

    QString having() {
        if (chance(2))
            return numberOfGroup() + ' ' + sign() + ' ' + pick({"2", "0", "-4.4", "12.5", "1"});
        if (chance(2))
            return numberOfGroup() + " BETWEEN " + pick({"-13", "0", "-4.40"}) + " AND " + pick({"5", "12.5"});
        return textOfGroup() + ' ' + sign() + ' ' + pick({"'人'", "''", "'abc'", "'A1'"});
    }

    Statement grouped() {
        static const QStringList keys{"no",  "rem",  "substr(name, 1, 1)", "rem || ''",
                                      "day", "paid", "rtrim(rem)",         "upper(no)"};
        const QString key = pick(keys);
        QString sql = "SELECT " + key + " AS k, " + numberOfGroup() + " AS a, " + textOfGroup() +
                      " AS b FROM bill GROUP BY " + (chance(3) ? QString("1") : key);
        if (chance(2))
            sql += " HAVING " + having();
        sql += " ORDER BY " + pick({"1", "k", "a, 1", "b, 1", "2 DESC, 1", numberOfGroup() + ", 1"});
        return {sql, true};
    }

    Statement distinct() {
        if (chance(3))
            return {"SELECT count(DISTINCT " + text(1) + ") AS n FROM bill"};
        if (chance(2))
            return {"SELECT DISTINCT " + text(1) + " AS v FROM bill ORDER BY 1" + descending(), true};
        return {"SELECT DISTINCT " + text(1) + " AS v, " + number() + " AS w FROM bill ORDER BY 2, 1", true};
    }

    /// A part of a compound: a text or a number of the bills or the lines.
    QString part(bool ofTexts, int columns) {
        QStringList items;
        const bool ofLines = chance(3);
        for (int column = 0; column < columns; ++column) {
            if (ofLines)
                items << (ofTexts && column == 0 ? pick({"no", "no || ' '", "''", "' '"})
                                                 : pick({"line_no", "\"order\"", "rid", "0", "12.5"}));
            else
                items << (ofTexts && column == 0 ? text(1) : number());
        }
        QString sql = "SELECT " + items.join(", ") + (ofLines ? " FROM line" : " FROM bill");
        if (chance(3))
            sql += ofLines ? " WHERE line_no > 1" : " WHERE " + condition(false);
        return sql;
    }

    Statement compound() {
        const bool ofTexts = !chance(3);
        const int columns = chance(3) ? 2 : 1;
        QString sql = part(ofTexts, columns);
        sql.replace(QRegularExpression("^SELECT (.*?)( FROM|, )"),
                    columns == 1 ? "SELECT \\1 AS v\\2" : "SELECT \\1\\2");
        const int parts = random_.bounded(1, 3);
        for (int index = 0; index < parts; ++index)
            sql += ' ' + pick({"UNION", "UNION ALL", "INTERSECT", "EXCEPT", "UNION"}) + ' ' +
                   part(chance(12) ? !ofTexts : ofTexts, columns);
        if (!ofTexts && chance(4))
            sql += " UNION SELECT paid" + QString(columns == 2 ? ", 1" : "") + " FROM bill";
        if (chance(4))
            return {sql, true, true};
        sql += columns == 2 ? pick({" ORDER BY 1, 2", " ORDER BY 2 DESC, 1"}) : " ORDER BY 1" + descending();
        if (chance(5))
            sql += ", 12.5";
        return {sql, true};
    }

    Statement leftJoined() {
        static const QStringList partners{
            "line.line_no",        "line.no",     "line.\"order\"",
            "upper(line.no)",      "line_no + 1", "CASE WHEN amount > 0 THEN line_no ELSE 0 END",
            "ifnull(line.no, '')", "line.rid",    "coalesce(line_no, amount)"};
        if (chance(3))
            return {"SELECT bill.no, max(line_no) AS m, count(line.rid) AS c, min(line.no) AS l FROM bill LEFT JOIN "
                    "line ON line.no = bill.no GROUP BY bill.no ORDER BY " +
                    pick({"m", "c DESC", "l", "2"}) + ", 1"};
        const QString partner = pick(partners);
        return {"SELECT bill.no, " + partner + " AS p FROM bill LEFT JOIN line " +
                pick({"ON line.no = bill.no", "USING (no)"}) + " ORDER BY " + pick({"p", partner, "2"}) + descending() +
                ", bill.rid"};
    }

    Statement subqueries() {
        switch (random_.bounded(3)) {
        case 0:
            return {"SELECT no, (SELECT " + pick({numberOfGroup(), textOfGroup()}) +
                        " FROM bill AS b WHERE b.no = bill.no) AS s FROM bill ORDER BY s" + descending() + ", rid",
                    true};
        case 1:
            return {"SELECT no FROM bill ORDER BY (SELECT " + numberOfGroup() +
                    " FROM bill AS b WHERE b.no = bill.no)" + descending() + ", rid"};
        default:
            return {"SELECT no, ifnull((SELECT " + pick({"amount", "name", "day", "rem", "line_no"}) +
                    " FROM bill AS b LEFT JOIN line USING (no) WHERE b.no = bill.no LIMIT 1), " +
                    pick({"0", "''", "NULL"}) + ") AS a FROM bill ORDER BY rid"};
        }
    }

    Statement positioned() {
        const QString first = chance(2) ? text(1) : number();
        const QString second = chance(2) ? text(1) : number();
        return {"SELECT " + first + " AS a, " + second + " AS b FROM bill ORDER BY " +
                    pick({"2" + descending() + ", 1", "1" + descending(), "b, a"}) + ", rid",
                true};
    }

    Statement aggregates() {
        return {"SELECT " + numberOfGroup() + " AS a, " + textOfGroup() + " AS b, " + numberOfGroup() +
                    " AS c FROM bill WHERE " + condition(),
                true};
    }

    Statement written() {
        static const Values texts{"ABCDEFGHIJKL", "一二三四五六七八九十", "人 ", "", " x", "é王"};
        static const Values numbers{
            "1.00005"_dec, "99999999999.99995"_dec, "999999999999.5"_dec, 2147483648, -1, "12.5"_dec, "-0.00005"_dec,
            12345};
        const QString read = "SELECT * FROM bill WHERE rid = (SELECT max(rid) FROM bill)";
        switch (random_.bounded(4)) {
        case 0:
            return {read,
                    false,
                    false,
                    "INSERT INTO bill (no, name, amount, rem) VALUES (?, ?, ?, ?)",
                    {pickValue(texts), pickValue(texts), pickValue(numbers), pickValue(texts)}};
        case 1:
            return {read, false, false,
                    "INSERT INTO bill (no, name, amount) VALUES (" + pick({"'ABCDEFGHIJKL'", "'人人人人'", "'x  '"}) +
                        ", " + text(1) + ", " +
                        pick({"1.00005", "99999999999.99995", "2147483648", "-12.34567", "amount"}) + ")"};
        case 2:
            return {"SELECT no, name, amount, rem FROM bill ORDER BY rid", false, false,
                    "UPDATE bill SET " +
                        pick({"amount = amount * 1.00001", "amount = amount + 0.00005", "name = name || 'ABCDEFGHIJ'",
                              "no = " + text(1), "amount = -amount * 100000000"}) +
                        " WHERE " + condition(false)};
        default:
            return {"SELECT no, line_no, \"order\" FROM line ORDER BY rid",
                    false,
                    false,
                    "UPDATE line SET " + pick({"\"order\"", "line_no"}) + " = ?",
                    {pickValue(numbers)}};
        }
    }

    QRandomGenerator random_;
};

/// Each store's answer to a statement of the grammar, as text.
QString answerOf(Store& store, const Grammar::Statement& statement) {
    try {
        std::optional<Transaction> transaction;
        if (!statement.write.isEmpty()) {
            transaction.emplace(store);
            store.execute(statement.write, statement.parameters);
        }
        const Cursor rows = store.select(statement.sql, statement.write.isEmpty() ? statement.parameters : Values{});
        QStringList fields;
        for (const Field& field : rows.columns())
            fields << field.name + ' ' + field.typeNotation();
        QStringList lines = shown(rows).split('\n');
        if (statement.blanksAside)
            lines.replaceInStrings(QRegularExpression(" +( |$)"), "\\1");
        if (statement.unordered)
            lines.sort();
        return fields.join(", ") + '\n' + lines.join('\n');
    } catch (const Error& error) {
        return "refused: " + error.message();
    }
}

TEST_F(BothStores, ARandomGrammarOfStatementsIsAnsweredAlike) {
    QStringList calls;
    for (const sql::Function& function : sql::functions())
        calls << function.cases;
    for (const QString& call : calls)
        expectAlike("SELECT " + call + " AS v FROM bill" +
                    (sql::functionNamed(call.section('(', 0, 0))->isAggregate ? QString() : " ORDER BY rid"));
    // Groups of more than one bill, with sums below zero, and texts that differ by trailing blanks alone.
    for (Store* each : {&store, &files})
        for (const auto& [no, name, amount, rem] :
             {std::tuple("人", "三", "-4.4", ""), std::tuple("A1", "", "2.2", "abc "),
              std::tuple("三", "台灣", "-4.40", "  "), std::tuple("", "人", "12.5", "abc")})
            each->insert("bill", each->newRow("bill")
                                     .set("no", no)
                                     .set("name", name)
                                     .set("amount", *Decimal::parse(QString::fromUtf8(amount)))
                                     .set("rem", rem)
                                     .set("paid", QString(no) == "A1"));
    const quint32 seed =
        qEnvironmentVariableIsSet("NV_GRAMMAR_SEED") ? qEnvironmentVariableIntValue("NV_GRAMMAR_SEED") : 41;
    const int count = qEnvironmentVariableIsSet("NV_GRAMMAR_STATEMENTS")
                          ? qEnvironmentVariableIntValue("NV_GRAMMAR_STATEMENTS")
                          : 1500;
    Grammar grammar(seed);
    QStringList differing;
    for (int index = 0; index < count; ++index) {
        const Grammar::Statement statement = grammar.next();
        const QString onFiles = answerOf(files, statement);
        const QString onServer = answerOf(store, statement);
        if (onFiles != onServer)
            differing << (statement.write.isEmpty() ? QString() : statement.write + " ; ") + statement.sql +
                             "\n  files:  " + QString(onFiles).replace('\n', " | ") +
                             "\n  server: " + QString(onServer).replace('\n', " | ");
    }
    EXPECT_EQ(differing.size(), 0) << differing.mid(0, 30).join('\n').toStdString();
}

/// A server database in the machine's locale would change the case of letters beyond ASCII in a parameter alone.
TEST_F(Shop, AServerDatabaseWhoseCharacterClassesAreNotCIsRefusedNamingTheSetting) {
    if (!onServer())
        GTEST_SKIP() << "A server's own setting.";
    QTemporaryDir other;
    const auto localised = std::make_shared<ServerDatabase>(other.path(), true, "C.utf8");
    EXPECT_THAT([&] { Store(shopCatalogue(), other.path(), serverOf(localised)); }, failsSaying("LC_CTYPE 是 C.utf8"));
}

/// Every character of the Basic Multilingual Plane but the surrogates has one key, that of memory, on either store.
TEST_F(Shop, EveryCharacterHasTheKeyOfMemory) {
    std::vector<Row> characters;
    for (char16_t unit = 1; unit != 0; ++unit)
        if (!QChar::isSurrogate(unit))
            characters.push_back(store.newRow("bill").set("name", QString(QChar(unit))));
    ASSERT_EQ(characters.size(), 63487u);
    {
        Transaction transaction(store);
        store.insertAll("bill", characters);
        transaction.commit();
    }
    const QString key = onServer() ? "encode(big5key(name), 'hex')" : "lower(hex(big5key(name)))";
    const Cursor keys = store.selectAsItStands("SELECT name, " + key + " AS k FROM bill ORDER BY rid");
    ASSERT_EQ(keys.count(), std::ssize(characters));
    QStringList differing;
    for (int index = 0; index < keys.count(); ++index) {
        const QString character = characters[index].text("name");
        const QString expected = QString::fromLatin1(big5::sortKey(character).toHex());
        if (keys.at(index).text("k") != expected)
            differing << QString("U+%1 %2/%3")
                             .arg(characters[index].text("name").at(0).unicode(), 4, 16, QChar('0'))
                             .arg(keys.at(index).text("k"), expected);
    }
    EXPECT_EQ(differing.size(), 0) << differing.mid(0, 40).join(", ").toStdString();
}

} // namespace
} // namespace nv::test
