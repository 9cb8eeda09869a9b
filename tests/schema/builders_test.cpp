/*
 * Checks that rebuilding the office databases either replaces them as a whole or leaves the old
 * ones as they were. New databases are built apart from the live files and then swapped in; a swap
 * cut short is finished by the next buildAbsentDatabases(), while one that failed is forgotten.
 * The tests set up such moments by renaming files and by putting a folder where a database
 * belongs. They then compare keys() and files() with what stood there before, so both lost rows
 * and leftover files are noticed.
 */
#include "platform/os/replace_file.h"
#include "schema/data_folder.h"
#include "schema/staged_databases.h"

#include <future>

namespace nv {
namespace {

using testing::ElementsAre;
using Builders = test::DataFolder;

TEST_F(Builders, EachEmptiesItsOwnDatabaseAndTellsItsSteps) {
    addOldRows();
    QStringList steps;
    _indexcr(data, [&](const QString& text) { steps << text; });
    EXPECT_THAT(steps, ElementsAre("Creating database...", "Creating table CRSEQNO...", "Creating table CRWKSEQNO...",
                                   "Creating table SVESEQNO...", "Creating table SVEVENT...", "Creating table WKMSG...",
                                   "Creating view SVEVENT_SV...", "Creating view SVEVENT_TV...",
                                   "Creating view WKMSG_SV...", "Creating view WKMSG_TV...", "Finished."));
    // The customer table is in the other database, so rebuilding the messages must not touch it.
    EXPECT_THAT(column("SELECT ctmno FROM ctm"), ElementsAre("OLD"));
    _indexzv(data);
    EXPECT_TRUE(keys().isEmpty());

    addOldRows();
    _index(data);
    EXPECT_TRUE(keys().isEmpty());
}

TEST_F(Builders, AFailedBuildLeavesTheOldData) {
    addOldRows();
    const QStringList before = files();
    // The progress callback throws when the build reaches WKMSG, which breaks it off after other
    // tables have been created.
    const auto failLate = [](const QString& text) {
        if (text.contains("WKMSG"))
            throw Error("disk full");
    };
    EXPECT_THROW(_index(data, failLate), Error);
    EXPECT_EQ(keys(), oldKeys);
    EXPECT_EQ(files(), before);
}

TEST_F(Builders, ASwapThatFailsIsNotTakenUpLater) {
    addOldRows();
    const QString messages = data + "/CR.sqlite";
    // A folder with the database's name stands in the way, so the build succeeds but the swap
    // cannot.
    ASSERT_TRUE(QFile::rename(messages, messages + ".kept") && QDir().mkdir(messages));
    EXPECT_THROW(_index(data), Error);
    ASSERT_TRUE(QDir().rmdir(messages) && QFile::rename(messages + ".kept", messages));

    // With the obstacle gone the swap could now go through. It must not, because its caller was
    // already told that it failed.
    buildAbsentDatabases(data);
    EXPECT_EQ(keys(), oldKeys);
}

TEST_F(Builders, TheNextStartFinishesASwapThatWasCutShort) {
    addOldRows();
    const QStringList before = files();
    // Killed after it was decided, with the old main database moved away and the new one not yet in its place.
    {
        // The folder "rebuilt" marks the swap as decided. Its copy still has the message that is
        // then deleted from the live database, so oldKeys can only come back if the copy is moved
        // in. The block closes the store before its files are renamed.
        Store store = open();
        store.snapshot(data + "/rebuilt");
        store.execute("DELETE FROM wkmsg");
    }
    ASSERT_TRUE(QFile::rename(data + "/ZV.sqlite", data + "/~1-ZV.sqlite"));

    buildAbsentDatabases(data);
    EXPECT_EQ(keys(), oldKeys);
    // Neither "rebuilt" nor the file moved aside may remain.
    EXPECT_EQ(files(), before);
}

/// The first column of each row of a table in the databases kept in `folder`.
QStringList keptColumn(const QString& folder, const QString& sql) {
    QStringList texts;
    for (const Row& row : Store(officeCatalogue(), folder).select(sql))
        texts << row.at(0).text();
    return texts;
}

TEST_F(Builders, TheReplacedDatabasesAreKeptAsTheyStoodAndApartFromTheNewOnes) {
    addOldRows();
    const QStringList before = files();
    const QString kept = working.filePath("bak/20250616_103000");
    {
        StagedDatabases staged(data);
        buildInto(staged);
        staged.commit(kept);
    }
    EXPECT_TRUE(keys().isEmpty());
    // The copies lie outside the data folder, so its list of files is unchanged.
    EXPECT_EQ(files(), before);
    // Rows written into the new files after the swap are not in the copies.
    open().execute("INSERT INTO ctm (ctmno) VALUES ('NEW')");
    // A copy that shared its file with the new database would list NEW here.
    EXPECT_THAT(keptColumn(kept, "SELECT ctmno FROM ctm"), ElementsAre("OLD"));
    EXPECT_THAT(keptColumn(kept, "SELECT tradeno FROM wkmsg"), ElementsAre("OLD"));
}

TEST_F(Builders, ASwapThatFailsKeepsNoCopyOfTheFilesThatStay) {
    addOldRows();
    const QString kept = working.filePath("bak/20250616_103000");
    const QString messages = data + "/CR.sqlite";
    ASSERT_TRUE(QFile::rename(messages, messages + ".kept") && QDir().mkdir(messages));
    {
        StagedDatabases staged(data);
        buildInto(staged);
        EXPECT_THROW(staged.commit(kept), Error);
    }
    // The old files are still in use, so a copy of them would only look like a replaced set.
    EXPECT_FALSE(QFileInfo::exists(kept));
    ASSERT_TRUE(QDir().rmdir(messages) && QFile::rename(messages + ".kept", messages));
    EXPECT_EQ(keys(), oldKeys);
}

TEST_F(Builders, ASwapFinishedAtTheNextStartKeepsTheDatabasesItReplaces) {
    addOldRows();
    // Killed after the main database was kept and moved away, before the message database was kept.
    {
        Store store = open();
        store.snapshot(data + "/rebuilt");
        store.execute("DELETE FROM wkmsg");
    }
    // Records where the copies go, as a relative path, so that the next start can go on keeping
    // them in the same place.
    os::replaceFile(data + "/rebuilt/kept-in", "../bak/cut");
    os::keepCopy(data + "/ZV.sqlite", working.filePath("bak/cut/ZV.sqlite"));
    ASSERT_TRUE(QFile::rename(data + "/ZV.sqlite", data + "/~1-ZV.sqlite"));

    buildAbsentDatabases(data);
    EXPECT_EQ(keys(), oldKeys);
    EXPECT_THAT(keptColumn(working.filePath("bak/cut"), "SELECT ctmno FROM ctm"), ElementsAre("OLD"));
    // The live message table was emptied above, while the rebuilt one still has its row. An empty
    // result shows that the replaced file was kept, not the new one.
    EXPECT_THAT(keptColumn(working.filePath("bak/cut"), "SELECT tradeno FROM wkmsg"), ElementsAre());
}

TEST_F(Builders, StartUpBuildsWhatIsAbsentAndLeavesWhatIsDamaged) {
    // A damaged file may still hold something worth rescuing, so it must stay byte for byte as it
    // is, even while the absent database beside it is built.
    for (const QByteArray damage : {"", "not a database"}) {
        os::replaceFile(data + "/ZV.sqlite", damage);
        QFile::remove(data + "/CR.sqlite");
        buildAbsentDatabases(data);
        EXPECT_EQ(os::readFile(data + "/ZV.sqlite"), damage);
        EXPECT_TRUE(QFile::exists(data + "/CR.sqlite"));
    }
}

TEST_F(Builders, StationsThatStartTogetherShareOneDatabase) {
    constexpr int stations = 6;
    QDir(data).removeRecursively();
    std::vector<std::future<void>> started;
    // launch::async gives each station its own thread; the default policy might run them one after
    // another.
    for (int station = 0; station < stations; ++station)
        started.push_back(std::async(std::launch::async, [this, station] {
            buildAbsentDatabases(data);
            open().execute("INSERT INTO ctm (ctmno) VALUES (?)", {station});
        }));
    for (auto& station : started)
        station.get();
    // Had one station replaced a database that another had already written to, a row would be
    // missing.
    EXPECT_EQ(keys().size(), stations);
}

} // namespace
} // namespace nv
