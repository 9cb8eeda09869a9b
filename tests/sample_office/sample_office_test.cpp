/*
 * Makes a small office on disk and queries its databases to see that the generated rows agree with
 * one another. Each test gets a fresh folder, which is filled before its Store is opened; count()
 * and sums() then turn fragments of SQL into numbers to compare. Several tests take their table
 * names from officeCatalogue(), so a table added there is checked without a change here. The last
 * test runs the separate program and compares its rows with the fixture's.
 */
#include "sample_office/sample_office.h"

#include "core/numbering.h"
#include "core/settings.h"
#include "platform/store/store.h"
#include "schema/schema.h"
#include "support/printing.h"
#include "support/programs.h"

#include <QTemporaryDir>

namespace nv {
namespace {

constexpr int customers = 40;

QStringList allTables() {
    QStringList names;
    for (const DatabaseDefinition& database : officeCatalogue().databases)
        for (const TableDefinition& table : database.tables)
            names << table.name;
    return names;
}

class SampleOffice : public testing::Test {
protected:
    // Static because it runs while the fixture's members are still being initialized. The office
    // has to exist on disk before the Store opens its data folder.
    static Store made(const QTemporaryDir& folder, int size) {
        makeSampleOffice(folder.path(), size);
        return Store(officeCatalogue(), folder.filePath("data"));
    }

    // The text goes right after FROM, so it may be a table with a WHERE clause or a whole subquery
    // in brackets.
    int count(const QString& rows, const Values& parameters = {}) {
        return store.selectValue("SELECT count(*) FROM " + rows, parameters).integer();
    }

    /// The query gives a key and the factors of an amount; this adds the amounts up by key, leaving out sums of 0.
    std::map<QString, Decimal> sums(const QString& query) {
        // With two columns the second is the amount itself; with three, as in "quotno, tradeqty,
        // saleprice", each row adds quantity times price to its key.
        std::map<QString, Decimal> sums;
        for (const Row& row : store.select("SELECT " + query))
            sums[row.at(0).text()] += row.at(1).number() * (row.columns().count() > 2 ? row.at(2).number() : 1);
        // A document whose total is 0 may have no lines at all. Without this step its key would
        // stand in one map and be absent from the other.
        std::erase_if(sums, [](const auto& sum) { return sum.second.isZero(); });
        return sums;
    }

    // The order matters: store is made from folder.
    QTemporaryDir folder;
    Store store = made(folder, customers);
};

TEST_F(SampleOffice, EveryTableHasRowsWhateverTheSize) {
    const QTemporaryDir other;
    // One customer is the hardest size, since no table may depend on a larger office to get its
    // first row.
    Store smallest = made(other, 1);
    for (const QString& table : allTables())
        EXPECT_TRUE(smallest.selectFirst("SELECT * FROM " + table)) << table.toStdString();
    EXPECT_EQ(count("ctm"), customers);
    // Each group is one customer with exactly ten charge lines, so the number of groups must equal
    // the number of customers.
    EXPECT_EQ(count("(SELECT 1 FROM chargei JOIN ctm USING (ctmno) GROUP BY ctmno HAVING count(*) = 10)"), customers);
    EXPECT_FALSE(Settings(folder.path()).isOn(setting::firstRun));
}

TEST_F(SampleOffice, TotalsEqualTheirLines) {
    // Each pair gives the same key and amount from two places. Where one column does not identify
    // a line, the key is joined from several.
    const std::pair<const char*, const char*> equal[] = {
        {"tradeno, tamount FROM charge", "tradeno, amount FROM chargei"},
        {"tradeno || itemno || exdate, payamo FROM chargei", "tradeno || itemno || exdate, tpay FROM paychai"},
        {"cashino, totpay FROM paycharge", "cashino, tpay FROM paychai"},
        {"cashino, totpay FROM paycharge", "cashino, tpricea FROM paycharge JOIN cash ON tradeno = cashno"},
        {"tradeno, tpricea FROM cash", "tradeno, tpricea FROM cashi"},
        {"tradeno, tpriceb FROM cash", "tradeno, tpriceb FROM cashi"},
        {"quotno, amount FROM quot", "quotno, tradeqty, saleprice FROM qitem"},
        {"quotno, totprofit FROM quot", "quotno, tradeqty, profit FROM qitem"},
        {"tradeno, tradeqty, saleprice FROM britem",
         "b.tradeno, tpricea FROM borrow b JOIN cash c ON c.tradeno = cashno"},
        {"tradeno || goodno, retqty FROM britem",
         "otradeno || goodno, returqty FROM retbor JOIN retitem USING (tradeno)"},
    };
    for (const auto& [totals, lines] : equal) {
        // Two empty results would be equal too, so a pair that finds nothing must fail here.
        EXPECT_FALSE(sums(totals).empty()) << totals;
        EXPECT_EQ(sums(totals), sums(lines)) << totals;
    }
    // A line is marked closed exactly when it is fully paid; the comparison yields 0 or 1, like
    // the mark.
    EXPECT_EQ(count("chargei WHERE clsmark <> (amount = payamo)"), 0);
}

TEST_F(SampleOffice, CodesNameRowsThatExist) {
    const std::pair<const char*, const char*> masters[] = {
        {"ctmno", "ctm"}, {"itemno", "costi"}, {"goodno", "goods"}, {"salesno", "sales"}, {"ckindno", "ckind"}};
    // These tables have fields of the same names whose codes do not refer to the masters above.
    const QStringList withCodesOfTheirOwn{"ctmp", "cpitem", "ctmaitem"};
    for (const QString& table : allTables())
        for (const auto& [field, master] : masters) {
            if (!officeCatalogue().table(table).columns->has(field) || withCodesOfTheirOwn.contains(table))
                continue;
            // An empty code means that no master row is named, so it is allowed.
            EXPECT_EQ(count(QString("%1 WHERE %2 <> '' AND %2 NOT IN (SELECT %2 FROM %3)").arg(table, field, master)),
                      0)
                << table.toStdString() << '.' << field;
        }
}

TEST_F(SampleOffice, CountersStandAtTheHighestNumber) {
    using namespace numbering;
    // The first name is qualified because plain customers would find the constant 40 declared
    // above.
    for (const Numbering& kind : {numbering::customers, prospects, vouchers, serviceCases, appointments, quotations,
                                  ceremonies, charges, payments, rentals, returns, messages, todoItems})
        EXPECT_EQ(store.selectValue(QString("SELECT %1 FROM %2").arg(kind.counterField, kind.counterTable)),
                  store.selectValue(QString("SELECT max(%1) FROM %2").arg(kind.keyField, kind.table)))
            << kind.table;
}

TEST_F(SampleOffice, DocumentsRunUpToTheSampleDayAndSomeAreOpen) {
    for (const QString dates :
         {"ctm.datadate", "charge.datadate", "paycharge.datadate", "cash.datadate", "quot.datadate", "borrow.tradedate",
          "retbor.pretdate", "serve.incedate", "devent.datadate", "mpack.datadate", "faxbook.datadate",
          "svevent.tradedate", "wkmsg.tradedate"})
        EXPECT_EQ(store.selectValue("SELECT max(" + dates + ") FROM " + dates.section('.', 0, 0)).date(), sampleDay)
            << dates.toStdString();
    // Two distinct values mean that both open and closed rows occur.
    for (const QString closed : {"clsmark FROM chargei", "closemark = 'Y' FROM britem", "clsdate <> '' FROM serve",
                                 "clsmark FROM devent", "clsmark FROM svevent", "okmark FROM wkmsg"})
        EXPECT_EQ(count("(SELECT DISTINCT " + closed + ")"), 2) << closed.toStdString();
}

TEST_F(SampleOffice, TheProgramMakesTheSameRowsAndNeverAddsToAnOffice) {
    const QTemporaryDir other;
    // The program is given a folder that does not exist yet. A second run into the same folder
    // must throw and not mix two sets of rows.
    test::outputOf(test::builtProgram("sample-office"), {other.filePath("new"), QString::number(customers)});
    EXPECT_THROW(makeSampleOffice(other.filePath("new"), customers), Error);

    Store same(officeCatalogue(), other.filePath("new/data"));
    // Flattens a table into one list of values. Ordering by rid makes the sequence definite, so
    // the comparison covers the row numbers as well as the contents.
    const auto contents = [](Store& store, const QString& table) {
        Values values;
        for (const Row& row : store.select("SELECT * FROM " + table + " ORDER BY rid"))
            for (int index = 0; index < row.columns().count(); ++index)
                values.push_back(row.at(index));
        return values;
    };
    for (const QString& table : allTables())
        EXPECT_EQ(contents(same, table), contents(store, table)) << table.toStdString();
}

} // namespace
} // namespace nv
