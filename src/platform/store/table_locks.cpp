#include "platform/store/store.h"
#include "platform/store/store_state.h"

#include <QDeadlineTimer>

#include <thread>

namespace nv {
namespace {

QString keyOf(const QString& table) {
    return table.trimmed().toLower();
}

TableLock wholeOf(const QString& table) {
    return {keyOf(table), TableLock::whole};
}

TableLock openingOf(const QString& table) {
    return {keyOf(table), TableLock::open};
}

/// What this station's holding of a table amounts to, lock by lock, as the engine counts them.
std::vector<sql::LockRequest> locksOf(const QString& table, const TableHolding& holding) {
    std::vector<sql::LockRequest> locks;
    for (const RowId row : holding.rows)
        locks.push_back({{table, row}, LockHold::Exclusive});
    if (!holding.rows.empty())
        locks.push_back({wholeOf(table), LockHold::Shared});
    if (holding.whole)
        locks.push_back({wholeOf(table), LockHold::Exclusive});
    if (holding.opens > 0)
        locks.push_back({openingOf(table), LockHold::Shared});
    if (holding.alone)
        locks.push_back({openingOf(table), LockHold::Exclusive});
    return locks;
}

} // namespace

void Store::waitForLock(const std::function<bool()>& attempt) {
    if (attempt())
        return;
    if (inTransaction())
        throw state_->lockPolicy.givenUp();
    constexpr std::chrono::milliseconds pause{20};
    // A lock kept for the moment of another station's write is waited out unseen. One kept longer is the clerk's to
    // wait on, and its message comes after that moment, within the patience: the window is never held still longer.
    constexpr std::chrono::milliseconds moment{250};
    for (;;) {
        const QDeadlineTimer deadline(std::min(state_->lockPolicy.patience, moment));
        while (!deadline.hasExpired()) {
            std::this_thread::sleep_for(pause);
            if (attempt())
                return;
        }
        if (state_->lockPolicy.onRefused && !state_->lockPolicy.onRefused())
            throw state_->lockPolicy.givenUp();
    }
}

void Store::lockRecord(const QString& table, RowId row) {
    const QString name = keyOf(table);
    TableHolding& holding = state_->holdings->tables[name];
    if (holding.whole || holding.rows.contains(row))
        return;
    std::vector<sql::LockRequest> locks{{{name, row}, LockHold::Exclusive}};
    // The table's own lock, shared by the record locks, keeps out a table lock of another station.
    if (holding.rows.empty())
        locks.push_back({wholeOf(name), LockHold::Shared});
    waitForLock([&] { return engine().tryHold(locks); });
    holding.rows.insert(row);
}

void Store::lockTable(const QString& table) {
    TableHolding& holding = state_->holdings->tables[keyOf(table)];
    if (holding.whole)
        return;
    const sql::LockRequest lock{wholeOf(table), LockHold::Exclusive};
    waitForLock([&] { return engine().tryHold({&lock, 1}); });
    holding.whole = true;
}

void Store::unlockTable(const QString& table) {
    const QString name = keyOf(table);
    const auto place = state_->holdings->tables.find(name);
    if (place == state_->holdings->tables.end())
        return;
    TableHolding& holding = place->second;
    TableHolding released{.rows = std::exchange(holding.rows, {}), .whole = std::exchange(holding.whole, false)};
    if (state_->engine)
        engine().letGo(locksOf(name, released));
}

std::shared_ptr<void> Store::markOpen(const QString& table, Telling telling) {
    const QString name = keyOf(table);
    TableHolding& holding = state_->holdings->tables[name];
    // While the files are closed the next engine takes it with the rest.
    if (holding.opens == 0 && state_->engine &&
        (telling == Telling::AtOnce || !engine().holdWithNext(openingOf(name)))) {
        const sql::LockRequest lock{openingOf(name), LockHold::Shared};
        waitForLock([&] { return engine().tryHold({&lock, 1}); });
    }
    ++holding.opens;
    return {nullptr, [holdings = std::weak_ptr(state_->holdings), name](void*) {
                const std::shared_ptr<Holdings> held = holdings.lock();
                if (!held)
                    return;
                TableHolding& holding = held->tables[name];
                if (--holding.opens > 0 || !held->engine)
                    return;
                const sql::LockRequest lock{openingOf(name), LockHold::Shared};
                held->engine->letGo({&lock, 1});
            }};
}

bool Store::openAlone(const QString& table) {
    TableHolding& holding = state_->holdings->tables[keyOf(table)];
    if (holding.alone)
        return true;
    const sql::LockRequest lock{openingOf(table), LockHold::Exclusive};
    holding.alone = engine().tryHold({&lock, 1});
    return holding.alone;
}

void Store::endAlone(const QString& table) {
    TableHolding& holding = state_->holdings->tables[keyOf(table)];
    if (!std::exchange(holding.alone, false) || !state_->engine)
        return;
    const sql::LockRequest lock{openingOf(table), LockHold::Exclusive};
    engine().letGo({&lock, 1});
}

void Store::awaitRelease(const HeldLockError& held) {
    waitForLock([&] { return !engine().isInTheWay(held.locks()); });
}

bool Store::isRecordInTheWay(const HeldLockError& held) {
    // A write asks for its table's lock beside the lock of each row it changes, so the table's lock held by another
    // station stops it whatever the rows: then the file is what is locked.
    for (const auto& [lock, hold] : held.locks()) {
        const sql::LockRequest whole{lock, LockHold::Shared};
        if (lock.part == TableLock::whole && engine().isInTheWay({&whole, 1}))
            return false;
    }
    return std::ranges::any_of(held.locks(), [](const auto& lock) { return lock.first.isRecord(); });
}

std::shared_ptr<void> Store::holdForWrite(const QString& table, const std::set<RowId>& rows) {
    const QString name = keyOf(table);
    const auto own = state_->holdings->tables.find(name);
    const TableHolding* held = own == state_->holdings->tables.end() ? nullptr : &own->second;
    // What this station holds locked it writes without asking; its record locks share the table's lock already.
    if (held && held->whole)
        return {};
    const sql::LockRequest whole{wholeOf(name), LockHold::Shared};
    std::vector<sql::LockRequest> locks;
    if (!held || held->rows.empty())
        locks.push_back(whole);
    for (const RowId row : rows)
        if (!held || !held->rows.contains(row))
            locks.push_back({{name, row}, LockHold::Shared});
    if (locks.empty())
        return {};
    if (!engine().tryHold(locks))
        throw HeldLockError(state_->lockPolicy.givenUp().message(), locks);
    return {nullptr, [holdings = std::weak_ptr(state_->holdings), locks](void*) {
                if (const std::shared_ptr<Holdings> still = holdings.lock(); still && still->engine)
                    still->engine->letGo(locks);
            }};
}

void Store::guardWrite(const TableDefinition& table, Writes writes, RowId row) {
    const QString name = keyOf(table.name);
    // What this station holds locked it writes without asking.
    if (const auto own = state_->holdings->tables.find(name); own != state_->holdings->tables.end()) {
        if (own->second.whole || (writes == Writes::Row && own->second.rows.contains(row)))
            return;
        // Its record locks share the table's lock, which no other station can then hold alone.
        if (writes == Writes::NewRows && !own->second.rows.empty())
            return;
    }
    std::vector<sql::LockRequest> locks{
        {wholeOf(name), writes == Writes::AnyRows ? LockHold::Exclusive : LockHold::Shared}};
    if (writes == Writes::Row)
        locks.push_back({{name, row}, LockHold::Shared});
    engine().guard(locks, state_->lockPolicy.givenUp().message());
}

void Store::takeHoldingsAgain() noexcept {
    state_->holdings->engine = state_->engine.get();
    if (!state_->engine)
        return;
    try {
        // Mostly all of them are free still, and are taken in one step.
        std::vector<sql::LockRequest> all;
        for (const auto& [name, holding] : state_->holdings->tables)
            std::ranges::copy(locksOf(name, holding), std::back_inserter(all));
        if (engine().tryHold(all))
            return;
    } catch (const StoreError& error) {
        qWarning("%s", error.what());
        return;
    }
    for (auto& [name, holding] : state_->holdings->tables) {
        try {
            if (!engine().tryHold(locksOf(name, holding)))
                holding = heldOnly(name, holding);
        } catch (const StoreError& error) {
            qWarning("%s", error.what());
        }
    }
}

TableHolding Store::heldOnly(const QString& table, const TableHolding& holding) {
    // Another station took some of them meanwhile. This one keeps what it can take still, and no longer counts the
    // rest as its own: its next lock or save of them waits for the other station as any other does.
    const auto taken = [&](const TableHolding& part) { return engine().tryHold(locksOf(table, part)); };
    TableHolding kept{.opens = holding.opens};
    if (holding.whole && taken({.whole = true}))
        kept.whole = true;
    if (holding.alone && taken({.alone = true}))
        kept.alone = true;
    // A table's open marks are those of its live views, which stay open: where the other station has the table
    // alone they are not taken, and their closing lets go of nothing.
    if (holding.opens > 0 && !taken({.opens = 1}))
        qWarning("the table %s is opened alone by another station", qUtf8Printable(table));
    const sql::LockRequest shared{wholeOf(table), LockHold::Shared};
    if (holding.rows.empty() || !engine().tryHold({&shared, 1}))
        return kept;
    for (const RowId row : holding.rows) {
        const sql::LockRequest record{{table, row}, LockHold::Exclusive};
        if (engine().tryHold({&record, 1}))
            kept.rows.insert(row);
    }
    if (kept.rows.empty())
        engine().letGo({&shared, 1});
    return kept;
}

} // namespace nv
