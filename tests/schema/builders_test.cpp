#include "platform/os/replace_file.h"
#include "schema/data_folder.h"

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
    ASSERT_TRUE(QFile::rename(messages, messages + ".kept") && QDir().mkdir(messages));
    EXPECT_THROW(_index(data), Error);
    ASSERT_TRUE(QDir().rmdir(messages) && QFile::rename(messages + ".kept", messages));

    buildAbsentDatabases(data);
    EXPECT_EQ(keys(), oldKeys);
}

TEST_F(Builders, TheNextStartFinishesASwapThatWasCutShort) {
    addOldRows();
    const QStringList before = files();
    // Killed after it was decided, with the old main database moved away and the new one not yet in its place.
    {
        Store store = open();
        store.snapshot(data + "/rebuilt");
        store.execute("DELETE FROM wkmsg");
    }
    ASSERT_TRUE(QFile::rename(data + "/ZV.sqlite", data + "/~1-ZV.sqlite"));

    buildAbsentDatabases(data);
    EXPECT_EQ(keys(), oldKeys);
    EXPECT_EQ(files(), before);
}

TEST_F(Builders, StartUpBuildsWhatIsAbsentAndLeavesWhatIsDamaged) {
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
    for (int station = 0; station < stations; ++station)
        started.push_back(std::async(std::launch::async, [this, station] {
            buildAbsentDatabases(data);
            open().execute("INSERT INTO ctm (ctmno) VALUES (?)", {station});
        }));
    for (auto& station : started)
        station.get();
    EXPECT_EQ(keys().size(), stations);
}

} // namespace
} // namespace nv
