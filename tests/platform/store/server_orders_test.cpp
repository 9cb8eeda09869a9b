/*
 * Checks as plain text, with no database, how ORDER BY terms are rewritten to sort by a Big5 key.
 * One test feeds statements and a set of text names to pg::inBig5Orders and compares the whole
 * result; the other checks how pg::textNames draws such a set from a catalogue.
 */
#include "platform/store/pg/orders.h"

#include "platform/store/shop.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

// Each case pairs a statement with its exact result, so spacing, letter case and everything
// outside the order must survive. Where both strings are equal, the statement must come back
// untouched.
TEST(ServerOrders, TermsThatNameTextsSortByTheirKeys) {
    // `rid`, `amount`, `day` and `code` are not in the set and get no key by their own names. Case
    // does not matter in the look-up: `Name` is keyed as `name` is.
    const QSet<QString> texts{"no", "name", "rem"};
    // `code` is keyed only through what it shows: with `l.no AS code` the term becomes the key of
    // `l.no`. Once a DISTINCT is wrapped, only its output names can be reached, so there `l.no`
    // turns into `code` instead. A LIMIT moves outside with the order, since inside it would cut
    // the rows before they are sorted. A DISTINCT whose order needs no key, as by `amount`, is not
    // wrapped.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT no FROM bill ORDER BY no", "SELECT no FROM bill ORDER BY norvane.big5key(no)"},
        {"select * from bill b order by b.no desc, rid, Name nulls last",
         "select * from bill b order by norvane.big5key(b.no) desc, rid, norvane.big5key(Name) nulls last"},
        {"SELECT ifnull((SELECT no FROM line WHERE line.no = bill.no ORDER BY no LIMIT 1), '') AS n FROM bill "
         "ORDER BY name ASC",
         "SELECT ifnull((SELECT no FROM line WHERE line.no = bill.no ORDER BY norvane.big5key(no) LIMIT 1), '') AS n "
         "FROM bill ORDER BY norvane.big5key(name) ASC"},
        // Output columns: one that shows a text is keyed by it, one made by an expression is left alone.
        {"SELECT b.no, l.no AS code FROM bill b JOIN line l USING (rid) ORDER BY no, code",
         "SELECT b.no, l.no AS code FROM bill b JOIN line l USING (rid) ORDER BY norvane.big5key(b.no), "
         "norvane.big5key(l.no)"},
        {"SELECT rtrim(name) AS no, amount name FROM bill ORDER BY no, name",
         "SELECT rtrim(name) AS no, amount name FROM bill ORDER BY no, name"},
        {"SELECT no, count(*) AS n FROM line GROUP BY no ORDER BY no",
         "SELECT no, count(*) AS n FROM line GROUP BY no ORDER BY norvane.big5key(no)"},
        // Expressions, numbers and names that are no text are left alone.
        {"SELECT no FROM bill ORDER BY norvane.big5key(no), no || '', 1, amount, day DESC",
         "SELECT no FROM bill ORDER BY norvane.big5key(no), no || '', 1, amount, day DESC"},
        // A union and DISTINCT may only order by what they list: they are ordered from outside.
        {"SELECT no, amount FROM bill UNION SELECT no, 0 FROM line ORDER BY no DESC, 2 LIMIT 3",
         "SELECT * FROM (SELECT no, amount FROM bill UNION SELECT no, 0 FROM line) AS ordered ORDER BY "
         "norvane.big5key(no) DESC, 2 LIMIT 3"},
        {"SELECT DISTINCT l.no AS code, b.name FROM line l JOIN bill b USING (no) ORDER BY l.no, name",
         "SELECT * FROM (SELECT DISTINCT l.no AS code, b.name FROM line l JOIN bill b USING (no)) AS ordered ORDER BY "
         "norvane.big5key(code), norvane.big5key(name)"},
        {"SELECT DISTINCT no, amount FROM bill ORDER BY amount",
         "SELECT DISTINCT no, amount FROM bill ORDER BY amount"},
        {"SELECT DISTINCT no FROM line ORDER BY upper(no)", "SELECT DISTINCT no FROM line ORDER BY upper(no)"},
        {"SELECT DISTINCT ON (no) no, name FROM bill ORDER BY no, name",
         "SELECT DISTINCT ON (no) no, name FROM bill ORDER BY no, name"},
        {"SELECT no FROM bill WHERE no IS DISTINCT FROM rem ORDER BY no",
         "SELECT no FROM bill WHERE no IS DISTINCT FROM rem ORDER BY norvane.big5key(no)"},
        {"SELECT no FROM bill WHERE no IN (SELECT DISTINCT no FROM line) ORDER BY no",
         "SELECT no FROM bill WHERE no IN (SELECT DISTINCT no FROM line) ORDER BY norvane.big5key(no)"},
        // Quotes, comments and dollar quotes are no SQL.
        {"SELECT 'order by no' AS x, \"no\" FROM bill -- order by no\nORDER BY \"no\", name LIMIT ?",
         "SELECT 'order by no' AS x, \"no\" FROM bill -- order by no\nORDER BY \"no\", norvane.big5key(name) LIMIT ?"},
        {"SELECT row_number() OVER (PARTITION BY name ORDER BY no) AS n FROM bill FOR UPDATE",
         "SELECT row_number() OVER (PARTITION BY name ORDER BY norvane.big5key(no)) AS n FROM bill FOR UPDATE"},
        {"UPDATE bill SET rem = 'x' WHERE no = ?", "UPDATE bill SET rem = 'x' WHERE no = ?"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(pg::inBig5Orders(sql, texts).toStdString(), expected);
}

// The rewriting gets names without their tables, so a name that is a text in one table and a
// number in another cannot be keyed by name alone.
TEST(ServerOrders, ANameIsATextOnlyWhereEveryTableHasItAsOne) {
    Catalogue catalogue{{{"a",
                          {tableOf("one", {"code C(6)", "rem M", "mixed C(4)", "day D"}),
                           tableOf("two", {"code C(10)", "mixed N(4)", "amount N(8,2)"})}}}};
    // `code` stays although its widths differ, 6 and 10, and `rem` although just one table has it.
    // `mixed` is C in one table and N in two, so it drops out.
    const QSet<QString> expected{"code", "rem"};
    EXPECT_EQ(pg::textNames(catalogue), expected);
}

} // namespace
} // namespace nv::test
