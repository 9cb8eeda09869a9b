// A restart of the database server in the middle of a save. It restarts the server that every test uses, so it
// runs alone: `server-restart`, with the test script's NV_SERVER_CONTROL and NV_SERVER_DATA.

#include "platform/store/shop.h"

#include <cstdlib>

namespace nv::test {
namespace {

class ServerRestart : public Shop {
protected:
    void SetUp() override {
        if (!onServer() || qEnvironmentVariableIsEmpty("NV_SERVER_CONTROL"))
            GTEST_SKIP() << "Only for the test script's own server.";
    }

    /// As after a power cut: the server stops without finishing anything, and starts again.
    static void restartServer() {
        // The server writes to a log of its own, and so holds no output of the test open.
        const QString command =
            QString("%1 -D %2 -l %2/../restart.log -m immediate -w -s restart </dev/null >/dev/null 2>&1")
                .arg(qEnvironmentVariable("NV_SERVER_CONTROL"), qEnvironmentVariable("NV_SERVER_DATA"));
        ASSERT_EQ(std::system(command.toLocal8Bit().constData()), 0);
    }
};

TEST_F(ServerRestart, ASaveThatARestartCutsFailsWholeAndTheStationGoesOn) {
    addBill("A");
    {
        Transaction save(store);
        addBill("B");
        store.execute("INSERT INTO note (no) VALUES ('B')");
        restartServer();
        QString failure;
        try {
            addBill("C");
            save.commit();
        } catch (const StoreError& error) {
            failure = error.message();
        }
        EXPECT_THAT(failure.toStdString(), testing::HasSubstr("連線中斷"));
    }
    EXPECT_EQ(stored("bill", "no"), "A");
    EXPECT_EQ(stored("note", "no"), "");
    addBill("D");
    EXPECT_EQ(stored("bill", "no"), "A,D");
    EXPECT_FALSE(otherStation().isAlone());
}

} // namespace
} // namespace nv::test
