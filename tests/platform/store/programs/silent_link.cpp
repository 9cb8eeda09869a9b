// A station whose link to the database server goes silent: the connection stays open, and no packet passes, as when
// the server's machine loses power or a cable is pulled. A proxy of POSIX sockets plays the network, so it is a
// program of its own, which Linux builds.

#include "platform/store/shop.h"
#include "support/delaying_proxy.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <thread>

namespace nv::test {
namespace {

using namespace std::chrono_literals;

/// The bound of a wait for the stations behind the proxy, shortened from the program's.
constexpr auto silence = 1s;
/// What a step may take beyond its bound on a busy machine.
constexpr auto slack = 1500ms;

class SilentLink : public Shop {
protected:
    void SetUp() override {
        if (!onServer())
            GTEST_SKIP() << "Only a server has a link to go silent.";
    }

    ServerAddress behindProxy() const {
        ServerAddress address = database->address();
        address.host = "127.0.0.1";
        address.port = proxy->port();
        address.silence = silence;
        return address;
    }

    /// The milliseconds that `step` took, and the message of the StoreError that it failed with.
    static std::pair<std::chrono::milliseconds, QString> failureOf(const std::function<void()>& step) {
        QElapsedTimer timer;
        timer.start();
        QString message = "(no failure)";
        try {
            step();
        } catch (const StoreError& error) {
            message = error.message();
        }
        return {std::chrono::milliseconds(timer.elapsed()), message};
    }

    std::unique_ptr<DelayingProxy> proxy = std::make_unique<DelayingProxy>();
};

TEST_F(SilentLink, EveryWaitEndsWithinItsBoundAsACutLinkAndNothingIsStored) {
    std::unique_ptr<Store> station = std::make_unique<Store>(shopCatalogue(), folder.path(), behindProxy());
    station->insert("bill", station->newRow("bill").set("no", "A"));
    const auto writes = [](Store& on) {
        Transaction save(on);
        on.insert("bill", on.newRow("bill").set("no", "B"));
        on.execute("INSERT INTO note (no) VALUES ('B')");
        save.commit();
    };
    const struct {
        const char* step;
        std::function<void(Store&)> work;
        const char* message;
        std::chrono::milliseconds bound;
    } cases[] = {
        {"a read after the cut, which connects again", [](Store& on) { on.select("SELECT * FROM bill"); },
         "無法連線到資料庫伺服器", silence},
        {"a save after the cut, which connects again", writes, "與資料庫伺服器的連線中斷,資料未存入", silence},
    };
    {
        // Silent once the save holds the write lock: its writes wait in the pipeline for the commit.
        const auto [took, message] = failureOf([&] {
            Transaction save(*station);
            proxy->freeze();
            station->insert("bill", station->newRow("bill").set("no", "B"));
            station->execute("INSERT INTO note (no) VALUES ('B')");
            save.commit();
        });
        EXPECT_THAT(message.toStdString(), testing::HasSubstr("與資料庫伺服器的連線中斷,資料未存入"));
        EXPECT_LT(took, silence + slack);
    }
    for (const auto& each : cases) {
        const auto [took, message] = failureOf([&] { each.work(*station); });
        EXPECT_THAT(message.toStdString(), testing::HasSubstr(each.message)) << each.step;
        EXPECT_LT(took, each.bound + slack) << each.step;
    }
    const auto [took, message] = failureOf([&] { Store(shopCatalogue(), folder.path(), behindProxy()); });
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("無法連線到資料庫伺服器")) << "the start of a session";
    EXPECT_LT(took, silence + slack) << "the start of a session";

    // The server finds the station gone once the network closes its connections.
    station.reset();
    proxy.reset();
    EXPECT_EQ(stored("bill", "no"), "A");
    EXPECT_EQ(stored("note", "no"), "");
    addBill("D");
    EXPECT_EQ(stored("bill", "no"), "A,D");
}

/// The measures of a load's tables, which a scan and the station's end wait for, are given up with the first that
/// the silent link fails: the rest would each wait out the bound in turn.
TEST_F(SilentLink, TheMeasuresOfALoadAreGivenUpWithTheFirstThatTheLinkFails) {
    addBill("A");
    store.execute("INSERT INTO note (no) VALUES ('A')");
    const QTemporaryDir backup;
    store.snapshot(backup.path());
    auto station = std::make_unique<Store>(shopCatalogue(), folder.path(), behindProxy());
    station->replaceWithFiles(backup.path());
    proxy->freeze();
    QElapsedTimer timer;
    timer.start();
    station.reset();
    EXPECT_LT(std::chrono::milliseconds(timer.elapsed()), silence + slack);
}

TEST_F(SilentLink, AWaitForALockThatGoesSilentStillOffersRetryAndCancel) {
    constexpr auto patience = 600ms;
    // The clerk's answers to the lock's message, in turn, and what the save then says.
    const struct {
        std::vector<bool> retries;
        const char* message;
    } cases[] = {
        {{false}, "目前檔案被鎖定,請重試"},
        {{true}, "與資料庫伺服器的連線中斷,資料未存入"},
    };
    for (const auto& each : cases) {
        DelayingProxy link;
        ServerAddress address = behindProxy();
        address.port = link.port();
        Store station(shopCatalogue(), folder.path(), address);
        station.setLockPatience(patience);
        std::size_t asked = 0;
        station.onLockRefused([&] { return asked < each.retries.size() && each.retries[asked++]; });
        Transaction holding(store);
        addBill("H");
        // The link goes silent while the station waits for the lock.
        std::jthread silent([&] {
            std::this_thread::sleep_for(patience / 4);
            link.freeze();
        });
        const auto [took, message] = failureOf([&] {
            Transaction save(station);
            station.insert("bill", station.newRow("bill").set("no", "S"));
            save.commit();
        });
        EXPECT_EQ(asked, each.retries.size());
        EXPECT_THAT(message.toStdString(), testing::HasSubstr(each.message));
        // A retry connects again, and waits for that within the bound too.
        EXPECT_LT(took, (patience + silence) + asked * silence + slack);
    }
    EXPECT_EQ(stored("bill", "no"), "");
}

/// A statement that runs for longer than the bound, such as a long sorted scan before its first rows, is waited for
/// while the server says that it works on it; the same statement on a link that goes silent meanwhile is cut within
/// the bound of the silence.
TEST_F(SilentLink, AStatementSlowerThanTheBoundIsWaitedForUntilTheLinkGoesSilent) {
    constexpr auto running = 3 * silence;
    const struct {
        const char* step;
        std::optional<std::chrono::milliseconds> frozenAfter;
        const char* message;
    } cases[] = {
        {"a link that stays", std::nullopt, "(no failure)"},
        {"a link that goes silent", 3 * silence / 2, "與資料庫伺服器的連線中斷"},
    };
    for (const auto& each : cases) {
        DelayingProxy link;
        ServerAddress address = behindProxy();
        address.port = link.port();
        Store station(shopCatalogue(), folder.path(), address);
        std::jthread silent([&] {
            if (each.frozenAfter) {
                std::this_thread::sleep_for(*each.frozenAfter);
                link.freeze();
            }
        });
        QString said;
        const auto [took, message] = failureOf([&] {
            said = station
                       .selectAsItStands("SELECT 'done' AS said FROM pg_sleep(?::float8 / 1000)",
                                         {static_cast<int>(running.count() * 1000)})
                       .at(0)
                       .text("said");
        });
        EXPECT_THAT(message.toStdString(), testing::HasSubstr(each.message)) << each.step;
        if (each.frozenAfter) {
            EXPECT_LT(took, *each.frozenAfter + silence + slack) << each.step;
        } else {
            EXPECT_EQ(said, "done") << each.step;
            EXPECT_GE(took, running) << each.step;
        }
    }
}

} // namespace
} // namespace nv::test
