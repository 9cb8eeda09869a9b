/*
 * Sets two stations against one database and checks what is stored once they have collided. The
 * races run on two threads that each open a station of their own through otherStation(); the
 * conflict over a stale row runs in a fixed order on one thread. The threads are joined where
 * their block closes, so the checks after it read finished results.
 */
#include "platform/store/shop.h"

#include <thread>

namespace nv::test {
namespace {

using Races = Shop;

TEST_F(Races, TwoStationsTakingNumbersFromOneCounterNeverGetTheSameOne) {
    addBill("C");
    constexpr int rounds = 150;
    std::array<std::vector<qint64>, 2> taken;
    const auto takeNumbers = [&](int station) {
        Store own = otherStation();
        for (int round = 0; round < rounds; ++round) {
            // The transaction begins before the read: were it begun after, both stations could
            // read 7 and both take 8.
            Transaction transaction(own);
            Row counter = own.find("bill", "no", "C").value();
            const qint64 next = counter["amount"].number().toInteger() + 1;
            own.update("bill", counter.set("amount", next));
            transaction.commit();
            taken[station].push_back(next);
        }
    };
    {
        const std::jthread first(takeNumbers, 0);
        const std::jthread second(takeNumbers, 1);
    }
    std::vector<qint64> all = taken[0];
    all.insert(all.end(), taken[1].begin(), taken[1].end());
    std::ranges::sort(all);
    std::vector<qint64> expected(2 * rounds);
    // Two stations of 150 rounds must give exactly 1 to 300; a number taken twice or skipped
    // breaks the equality.
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(store.lookUp("bill", "no", "C", "amount"), Value(2 * rounds));
}

TEST_F(Races, OfTwoStationsChangingOneRowTheLaterIsRefusedUnlessItOverwrites) {
    addBill("A", "first");
    Store other = otherStation();
    Row mine = store.find("bill", "no", "A").value();
    Row theirs = other.find("bill", "no", "A").value();
    other.update("bill", theirs.set("name", "theirs"), OnConflict::Fail);
    EXPECT_THROW(store.update("bill", mine.set("name", "mine"), OnConflict::Fail), ConflictError);
    EXPECT_EQ(stored("bill", "name"), "theirs");
    // The refused attempt had already set the name in `mine`, so the same stale row is stored now.
    store.update("bill", mine, OnConflict::Overwrite);
    EXPECT_EQ(stored("bill", "name"), "mine");
}

TEST_F(Races, TwoStationsStoringOneTypedKeyAtOnceStoreItOnce) {
    std::atomic<int> refused = 0;
    const auto storeKey = [&] {
        Store own = otherStation();
        try {
            own.insert("note", own.newRow("note").set("no", "K1"));
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("編號重複"));
            ++refused;
        }
    };
    {
        const std::jthread first(storeKey);
        const std::jthread second(storeKey);
    }
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(stored("note", "no"), "K1");
}

} // namespace
} // namespace nv::test
