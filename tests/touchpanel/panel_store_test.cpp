/*
 * Checks that an office on a database server keeps both its change log and the panel's own tables
 * there, by searching the shop's folder for database files and then reading the rows back, once
 * through a store opened on an empty folder.
 */
#include "core/change_log.h"
#include "support/test_server.h"
#include "touchpanel/data/ordering_tables.h"
#include "touchpanel/shop.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace nv::touch {
namespace {

// The trailing asterisk in the pattern also catches companion files such as "x.sqlite-wal", and
// subfolders are searched, so an empty result covers the whole tree.
QStringList databaseFilesIn(const QString& folder) {
    QStringList files;
    for (QDirIterator found(folder, {"*.sqlite*"}, QDir::Files, QDirIterator::Subdirectories); found.hasNext();)
        files << found.next();
    return files;
}

TEST(OfficeOnAServer, KeepsTheChangeLogAndThePanelsOwnRowsThereAndNoDatabaseInTheFolder) {
    if (!test::onServer())
        GTEST_SKIP() << "Only a server keeps them out of the folder.";
    Shop shop;
    shop.settings().turn(setting::changeLog, true);
    shop.settings().save();
    insertlog(shop.station(), {"進入處理", "K1"});
    shop.rows("tsarea", "areano imaxno", {{"1F", 3}});

    EXPECT_THAT(databaseFilesIn(shop.folder()), testing::IsEmpty());
    // This one is an assertion that stops the test, since at(0) below needs a row.
    ASSERT_EQ(changeLogCount(shop.station()), 1);
    EXPECT_EQ(changeLogRows(shop.station()).at(0).text("tradeno"), "K1");
    // A folder that holds nothing finds the panel's rows all the same: they are the server's.
    const QTemporaryDir elsewhere;
    const auto ordering = openOrderingStore(elsewhere.path(), shop.store().server());
    EXPECT_EQ(ordering->selectValue("SELECT imaxno FROM tsarea WHERE areano = ?", {"1F"}).integer(), 3);
    EXPECT_THAT(databaseFilesIn(elsewhere.path()), testing::IsEmpty());
}

} // namespace
} // namespace nv::touch
