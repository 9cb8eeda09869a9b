/*
 * Checks the in-memory rows of the store from the single field outward: how a field fits a value,
 * how a row finds fields and tells its changes, and how a cursor moves, removes, sorts and gains a
 * column. The cursor tests mostly start from a small helper that makes one row per letter, so the
 * letters and their numbers show which rows remain and in what order.
 */
#include "platform/store/shop.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace nv::test {
namespace {

Cursor lettered(const QString& letters) {
    Cursor rows = Cursor::of({"letter C(1)", "n N(4)"});
    for (const QChar letter : letters)
        rows.append().set("letter", QString(letter));
    rows.renumber("n");
    return rows;
}

TEST(Field, FitsValuesToItsType) {
    // Character widths count Big5 bytes: each of these Chinese characters takes two, so C(5) holds
    // two of them and not half of a third. Cutting " a  b" to four leaves trailing blanks, which
    // go too.
    const struct {
        const char* type;
        Value given;
        Value stored;
    } cases[] = {
        {"C(5)", "許功蓋", "許功"},
        {"C(5)", " a  b", " a  b"},
        {"C(4)", " a  b", " a"},
        {"C(5)", 12, "12"},
        {"N(5,1)", "999.94"_dec, "999.9"_dec},
        {"N(6)", "1,500", 1500},
        {"N(6)", "", 0},
        {"I", "-2.5"_dec, -3},
        {"D", "", Date()},
        {"L", 1, true},
        {"M", "a  ", "a  "},
    };
    for (const auto& [type, given, stored] : cases)
        EXPECT_PRED2(isIdentical, Field::parse(QString("f ") + type).fitted(given), stored) << type;

    // Rounded to one decimal this is 1000.0, six characters for a width of five; -100.0 is as
    // long.
    EXPECT_THROW(Field::parse("f N(5,1)").fitted("999.95"_dec), ValueError);
    EXPECT_THROW(Field::parse("f N(5,1)").fitted(-100), ValueError);
    EXPECT_THROW(Field::parse("f I").fitted(1LL << 31), ValueError);
    for (const QString definition : {"f", "f C", "f X(3)", "f N(2,2)", "f C(4,1)"})
        EXPECT_THROW(Field::parse(definition), Error) << definition.toStdString();
}

TEST(Row, FindsFieldsInAnyCaseAndEncodingAndKnowsItsChanges) {
    Cursor rows = Cursor::of({"Name C(4)", "金額 I", "數量 I", "rem M"});
    Row& row = rows.append().set(QString("NAME"), "a").set("數量", 2).set(QLatin1String("rem"), "x");
    EXPECT_EQ(row.integer(u"數量"), 2);
    EXPECT_EQ(row.integer("金額"), 0);
    EXPECT_THROW(row["nam"], Error);

    row.markStored(1);
    // C(4) drops the trailing blanks, so the value is again the stored "a"; a memo keeps them, so
    // "x " differs from "x".
    EXPECT_FALSE(row.set("name", "b").set("name", "a  ").isChanged());
    EXPECT_TRUE(row.set("rem", "x ").isChanged());
    rows.addColumn("day D");
    EXPECT_EQ(row.original("rem").text(), "x");
    EXPECT_FALSE(row.isChanged("day"));
}

TEST(Cursor, StopsBeforeTheFirstRowAndGoesPastTheLast) {
    Cursor rows = lettered("ab");
    EXPECT_FALSE(rows.skip(-5));
    EXPECT_EQ(rows.current().text("letter"), "a");
    EXPECT_FALSE(rows.skip(2));
    // Past the last row there is none to write to: the value is dropped, and the search below
    // finds no "x".
    rows.current().set("letter", "x");
    EXPECT_TRUE(rows.current().isBlank("letter"));
    EXPECT_TRUE(rows.skip(-1));
    EXPECT_EQ(rows.current().text("letter"), "b");
    EXPECT_FALSE(rows.locate("letter", "x"));
    EXPECT_TRUE(rows.eof());
}

TEST(Cursor, TheCurrentRowSurvivesTheRemovalOfOthers) {
    Cursor rows = lettered("abacad");
    rows.locate("letter", "c");
    // The condition reads row 0, itself to be removed, so it must stay readable until every row is
    // tested.
    rows.removeIf([&](const Row& row) { return row["letter"] == rows.at(0)["letter"]; });
    EXPECT_EQ(rows.current().text("letter"), "c");
    rows.remove(0);
    EXPECT_EQ(rows.current().text("letter"), "c");
    EXPECT_EQ(listed(rows, "letter"), "c,d");
}

TEST(Cursor, CopiesItsOwnRowAndSortsStably) {
    Cursor rows = lettered("baba");
    // The argument refers into the very rows that grow.
    rows.append(rows.at(0));
    rows.sortBy({"letter"});
    EXPECT_EQ(listed(rows, "n"), "2,4,1,3,1");
    EXPECT_EQ(rows.sum("n"), 11);
}

TEST(Cursor, AnAddedColumnCostsEachRowOnlyItsNewValue) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the heap in use is counted through the GNU C library";
#else
    // A printed list of a million customers gains its message column this way, so each byte here is a megabyte there.
    QStringList fields;
    for (int field = 0; field < 11; ++field)
        fields << QString("f%1 C(20)").arg(field);
    Cursor rows = Cursor::of(fields);
    constexpr int count = 20'000;
    for (int row = 0; row < count; ++row)
        rows.append().set("f0", QString::number(row));
    const auto inUse = [] { return static_cast<double>(mallinfo2().uordblks); };
    const double before = inUse();
    rows.addColumn("telmsg C(100)");
    // Storage doubled from 11 values to 22 would add eleven a row and fail here.
    EXPECT_LT((inUse() - before) / count, 2.0 * sizeof(Value));
    EXPECT_TRUE(rows.at(count - 1).isBlank("telmsg"));
    EXPECT_TRUE(rows.at(count - 1).isChanged("f0"));
    EXPECT_FALSE(rows.at(count - 1).isChanged("telmsg"));
#endif
}

} // namespace
} // namespace nv::test
