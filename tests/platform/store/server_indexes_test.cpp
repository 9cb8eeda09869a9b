#include "platform/store/shop.h"

namespace nv::test {
namespace {

using testing::ElementsAre;

/// Bills with a tag on the number and one on the number and the name, which begins with it.
const Catalogue& taggedCatalogue() {
    static const Catalogue catalogue{{
        {"A",
         {tableOf("bill", {"no C(6)", "name C(10)", "day D"},
                  {{"no", {"no"}}, {"noname", {"no", "name"}}, {"day", {"day"}}})},
         {}},
    }};
    return catalogue;
}

class ServerIndexes : public testing::Test {
protected:
    void SetUp() override {
        if (!onServer())
            GTEST_SKIP() << "A server's own indexes.";
    }

    static QString built(const QString& folder) {
        for (const DatabaseDefinition& database : taggedCatalogue().databases)
            Store::create(database, Store::fileOf(database, folder));
        return folder;
    }

    Store station() { return Store(taggedCatalogue(), folder.path(), serverOf(database)); }

    static QStringList indexes(Store& store) {
        QStringList names;
        for (const Row& row : store.select("SELECT indexname FROM pg_indexes WHERE tablename = 'bill' ORDER BY 1"))
            names << row.at(0).text();
        return names;
    }

    QTemporaryDir folder;
    std::shared_ptr<ServerDatabase> database = serverDatabaseFor(folder.path());
    QString files = built(folder.path());
};

/// Each tag keeps its index in Big5 order; of those in the server's own order, the one on the number alone is left
/// out, since the one on the number and the name answers the same look-ups. A server that an earlier version made
/// with every index, or without one, has them brought to these when a station connects; one that the site made
/// itself stays.
TEST_F(ServerIndexes, AnIndexThatALongerOneBeginsWithIsLeftOutAndAnEarlierServersAreBroughtToTheSame) {
    const QStringList design{"bill_day", "bill_no_big5", "bill_noname", "bill_noname_big5", "bill_pkey"};
    {
        Store first = station();
        EXPECT_EQ(indexes(first), design);
        first.insert("bill", first.newRow("bill").set("no", "A1").set("name", "甲"));
        first.execute("CREATE INDEX bill_no ON a.bill (no)");
        first.execute("CREATE INDEX bill_by_site ON a.bill (name)");
        first.execute("DROP INDEX a.bill_day");
        first.execute("COMMENT ON SCHEMA a IS NULL");
    }
    Store later = station();
    EXPECT_EQ(indexes(later), QStringList({"bill_by_site"}) + design);
    EXPECT_EQ(later.selectValue("SELECT name FROM bill WHERE no = ?", {"A1"}).text(), "甲");
    later.execute("SET enable_seqscan = off");
    QStringList plan;
    for (const Row& row : later.select("EXPLAIN SELECT name FROM bill WHERE no = 'A1'"))
        plan << row.at(0).text();
    EXPECT_THAT(plan.join('\n').toStdString(), testing::HasSubstr("bill_noname"));
}

/// A database loaded from files holds the same indexes as one made new, built once its rows are in.
TEST_F(ServerIndexes, ALoadedDatabaseHoldsTheIndexesOfANewOne) {
    Store store = station();
    store.insert("bill", store.newRow("bill").set("no", "A1").set("name", "甲"));
    QTemporaryDir copy;
    store.snapshot(copy.path());
    store.execute("DROP INDEX a.bill_day");
    store.replaceWithFiles(copy.path());
    EXPECT_EQ(indexes(store),
              QStringList({"bill_day", "bill_no_big5", "bill_noname", "bill_noname_big5", "bill_pkey"}));
    EXPECT_EQ(store.selectValue("SELECT name FROM bill WHERE no = ?", {"A1"}).text(), "甲");
}

} // namespace
} // namespace nv::test
