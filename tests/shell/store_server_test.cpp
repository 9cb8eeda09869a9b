#include "core/station.h"
#include "platform/store/database_file.h"
#include "schema/schema.h"
#include "shell/rules/store_server.h"
#include "support/office.h"

#include <QTemporaryDir>

namespace nv::test {
namespace {

QStringList codesIn(Station& station) {
    QStringList codes;
    for (const Row& row : station.store().select("SELECT ctmno FROM ctm ORDER BY rid"))
        codes << row.text("ctmno");
    return codes;
}

TEST(StoreServer, AnOfficeMovesOntoAServerAndBackWithEveryRow) {
    if (!onServer())
        GTEST_SKIP() << "It needs a server.";
    QTemporaryDir folder;
    FakePorts fakes;
    const auto server = serverDatabaseFor(folder.path() + "/server");
    {
        // Started without the test office, whose settings would name the server already.
        Station files(folder.path(), fakes.ports());
        ASSERT_FALSE(files.store().server());
        for (const char* code : {"M00001", "M00002"})
            files.store().insert("ctm", files.store().newRow("ctm").set("ctmno", code));
        moveToServer(files, server->address());
        EXPECT_THROW(moveToServer(files, server->address()), Refusal);
    }
    {
        Station served(folder.path(), fakes.ports());
        ASSERT_EQ(served.store().server(), server->address());
        EXPECT_EQ(codesIn(served), (QStringList{"M00001", "M00002"}));
        served.store().insert("ctm", served.store().newRow("ctm").set("ctmno", "M00003"));
        moveToFiles(served);
    }
    Station files(folder.path(), fakes.ports());
    EXPECT_FALSE(files.store().server());
    EXPECT_EQ(codesIn(files), (QStringList{"M00001", "M00002", "M00003"}));
    // The server keeps its copy, so a second move onto it is refused.
    QString refusal;
    try {
        moveToServer(files, server->address());
    } catch (const Error& error) {
        refusal = error.message();
    }
    EXPECT_THAT(refusal.toStdString(), testing::HasSubstr("已有"));
}

} // namespace
} // namespace nv::test
