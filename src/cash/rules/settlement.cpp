/*
 * Spreads amounts over the lines of a ledger and can undo that again. `resettle` makes a fresh
 * `Pool` for each settling, first to take back the stored ones and then to settle the wanted ones.
 * Both directions go through `spread`, which divides the amount, and `book`, which changes a line,
 * marks it and writes it to the store. Because every pool is read anew, settlings that share a key
 * build on each other's results.
 */
#include "cash/rules/settlement.h"

#include <algorithm>

namespace nv {
namespace {

// A key of the fields `a` and `b` gives `where a = ? and b = ?`, so the values must come in the
// order of `ledger.key`.
QString poolQuery(const Ledger& ledger) {
    return "select * from " + ledger.table + " where " + ledger.key.join(" = ? and ") + " = ? order by rid";
}

/// As much of `amount` as fits into `room`. Credits are negative, so either may have either sign.
Decimal fitting(Decimal amount, Decimal room) {
    // With an amount of 50, a room of 30 gives 30 and a room of -5 gives 0; with -50, a room of
    // -30 gives -30.
    return amount < 0 ? std::clamp(room, amount, Decimal()) : std::clamp(room, Decimal(), amount);
}

/// The lines under one key, as they are changed.
class Pool {
public:
    Pool(Store& store, const Ledger& ledger, const Values& key)
        : store_(store), ledger_(ledger), lines_(poolOf(store, ledger, key)) {}

    void settle(const Settling& settling) {
        // A closed line takes no regular share, even if it was closed with a balance left.
        const auto room = [this](const Row& line) { return isClosed(line) ? Decimal() : balance(line); };
        spread(settling.amount, inStoredOrder(), room, [&](Row& line, Decimal share) {
            for (const auto& [field, value] : settling.stamps)
                line.set(field, value);
            book(line, share, settling.closes);
        });
    }

    void takeBack(const Settling& settling) {
        std::vector<Row*> order = inStoredOrder();
        std::ranges::reverse(order);
        // The line that it closed short must open again, whatever was paid on the others since.
        if (settling.closes)
            std::ranges::stable_partition(order, [this](Row* line) { return isClosed(*line) && balance(*line) != 0; });
        const auto room = [this](const Row& line) { return line.number(ledger_.settled); };
        spread(settling.amount, order, room, [this](Row& line, Decimal share) { book(line, -share, false); });
    }

private:
    Decimal balance(const Row& line) const { return line.number(ledger_.owed) - line.number(ledger_.settled); }
    bool isClosed(const Row& line) const { return line[ledger_.mark] == ledger_.closed; }

    std::vector<Row*> inStoredOrder() {
        std::vector<Row*> order;
        for (Row& line : lines_)
            order.push_back(&line);
        return order;
    }

    /// Gives each line in turn what fits its room, and the pool's last line what is left then.
    void spread(Decimal amount, const std::vector<Row*>& order, const std::function<Decimal(const Row&)>& room,
                const std::function<void(Row&, Decimal)>& give) {
        for (Row* line : order) {
            if (const Decimal share = fitting(amount, room(*line)); share != 0) {
                give(*line, share);
                amount -= share;
            }
        }
        // Lines that owe 100 and 50 and get 170 take 100 and 50; the other 20 then go on the
        // second line as well, although it is full.
        if (amount != 0 && !lines_.isEmpty())
            give(lines_.at(lines_.count() - 1), amount);
    }

    void book(Row& line, Decimal amount, bool closes) {
        line.set(ledger_.settled, line.number(ledger_.settled) + amount);
        // A balance of -20 closes the line only with `excessCloses`. Taking back passes `closes`
        // as false, so the mark then follows the balance alone.
        const bool full = ledger_.excessCloses ? balance(line) <= 0 : balance(line) == 0;
        line.set(ledger_.mark, closes || full ? ledger_.closed : ledger_.open);
        store_.update(ledger_.table, line);
    }

    Store& store_;
    const Ledger& ledger_;
    Cursor lines_;
};

} // namespace

Cursor poolOf(Store& store, const Ledger& ledger, const Values& key) {
    return store.select(poolQuery(ledger), key);
}

std::vector<Cursor> poolsOf(Store& store, const Ledger& ledger, const std::vector<Values>& keys) {
    return store.selectEach(poolQuery(ledger), keys);
}

void resettle(Transaction& transaction, const Ledger& ledger, const std::vector<Settling>& stored,
              const std::vector<Settling>& wanted) {
    for (auto settling = stored.rbegin(); settling != stored.rend(); ++settling)
        Pool(transaction.store(), ledger, settling->key).takeBack(*settling);
    for (const Settling& settling : wanted)
        Pool(transaction.store(), ledger, settling.key).settle(settling);
}

} // namespace nv
