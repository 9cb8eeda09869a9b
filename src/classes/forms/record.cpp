/*
 * Keeps a master row and the lines of its details in step as they are read, written, deleted and
 * undone. The queries for the lines and for the shown names are built on a query for the master's
 * key, so they can travel with the read of the master itself. alongside() fixes their order, and
 * takeAlongside() hands out the results by that order alone. A save first tries everything in one
 * nested transaction and reads the outcome back inside it, for showStored() to use once. When that
 * attempt fails, write() repeats the parts singly to build the code of the failure.
 */
#include "classes/forms/record.h"

namespace nv {

Record::Record(Store& store, const QString& master, const QString& keyField, const QStringList& details)
    : store_(store), master_(store, master, keyField) {
    for (const QString& name : details)
        details_.emplace_back(store, name);
    // Both callbacks hold `this`, so a Record must stay at the address where it was built. What
    // was asked is kept in asked_, because the results come back as a bare list of cursors.
    master_.readAlongside(
        [this](const MasterView::KeyQuery& keyOf) {
            asked_ = alongside(keyOf);
            return asked_.reads;
        },
        [this](std::vector<Cursor> results) { takeAlongside(asked_, std::move(results)); });
}

void Record::readNames(std::function<std::vector<ShownName>()> wanted, std::function<void(NamesRead)> take) {
    namesWanted_ = std::move(wanted);
    takeNames_ = std::move(take);
}

namespace {

constexpr char goneElsewhere[] = "此筆資料已被其他使用者刪除";

} // namespace

std::vector<Query> Record::linesOf(const MasterView::KeyQuery& keyOf) const {
    std::vector<Query> reads;
    for (const View& view : details_) {
        const std::optional<Query> key = keyOf(view.definition().parentField);
        const std::optional<Query> lines = key ? view.followingFound(*key) : std::nullopt;
        // One detail that has no such query drops the lines of all: takeAlongside() expects a
        // result for every detail or for none.
        if (!lines)
            return {};
        reads.push_back(*lines);
    }
    return reads;
}

Record::Alongside Record::alongside(const MasterView::KeyQuery& keyOf) const {
    Alongside asked{.reads = linesOf(keyOf)};
    asked.lines = !asked.reads.empty();
    if (!namesWanted_)
        return asked;
    for (const ShownName& name : namesWanted_()) {
        // The code of the master row, or the codes of a detail's lines.
        std::optional<Query> codes;
        if (name.rows == &master_)
            codes = keyOf(name.source);
        // The rows are matched by address, so a ShownName must point to this record's own master
        // or detail and not to a copy of it.
        const auto detail = std::ranges::find_if(details_, [&](const View& view) { return &view == name.rows; });
        if (detail != details_.end())
            if (const std::optional<Query> key = keyOf(detail->definition().parentField))
                codes = detail->fieldOfFollowingFound(*key, name.source);
        // A name without a query is left out of both lists, so that the look-ups in `names` and
        // their reads stay in the same order.
        if (!codes)
            continue;
        asked.reads.push_back(store_.lookingUp(name.look, *codes));
        asked.names.push_back(name.look);
    }
    return asked;
}

void Record::takeAlongside(const Alongside& asked, std::vector<Cursor> results) {
    // The lines come first, one cursor for each detail, and then the names. With two details and
    // three names, results 0 and 1 are lines and `names` starts at 2; where no lines were asked
    // for, it starts at 0.
    auto names = results.begin();
    if (asked.lines) {
        names += static_cast<std::ptrdiff_t>(details_.size());
        takeLines({std::make_move_iterator(results.begin()), std::make_move_iterator(names)});
    }
    if (!takeNames_)
        return;
    NamesRead read;
    for (const LookUp& look : asked.names)
        read.emplace_back(look, std::move(*names++));
    takeNames_(std::move(read));
}

void Record::takeLines(std::vector<Cursor> lines) {
    for (std::size_t place = 0; place < details_.size(); ++place)
        details_[place].take(std::move(lines[place]));
    // Taken from the current row, which is why showStored() lets the master arrive before it hands
    // over the lines.
    linesFor_ = master_.current().id();
}

void Record::showLines() {
    // 0 means that no lines are waiting. The id is compared as well, because the master may have
    // moved to another row since they were taken.
    const bool came =
        linesFor_ != 0 && !master_.eof() && master_.current().isStored() && master_.current().id() == linesFor_;
    // Spent at once: a second call for the same row reads its lines from the server again.
    linesFor_ = 0;
    if (!came)
        followMaster();
}

bool Record::showStored() {
    // The exchange empties stored_, so the outcome of a save is shown at most once.
    std::vector<Cursor> stored = std::exchange(stored_, {});
    if (stored.empty() || !master_.arrive(std::move(stored.front())))
        return false;
    takeAlongside(storedAlongside_,
                  {std::make_move_iterator(stored.begin() + 1), std::make_move_iterator(stored.end())});
    return true;
}

View& Record::detail(const QString& name) {
    for (View& view : details_)
        if (view.alias() == name)
            return view;
    throw Error("資料檔未開啟:" + name);
}

QString Record::key() const {
    return master_.current().text(master_.keyField());
}

bool Record::isStillStored() const {
    return store_.selectFirst("select 1 from " + master_.table() + " where rid = ?", {master_.current().id()})
        .has_value();
}

void Record::followMaster() {
    // Lines stored under a blank key belong to no new record, and to no empty screen.
    if (master_.eof() || !master_.current().isStored()) {
        for (View& view : details_)
            view.forget();
        return;
    }
    // The lines of every grid are read together: each waits for the server no longer than one.
    std::vector<Query> reads;
    for (const View& view : details_)
        reads.push_back(view.following(master_.current()));
    std::vector<Cursor> lines = store_.selectTogether(reads);
    for (std::size_t place = 0; place < details_.size(); ++place)
        details_[place].take(std::move(lines[place]));
}

void Record::startNew() {
    master_.startNew();
    followMaster();
    if (takeNames_)
        takeNames_({});
}

void Record::stampLines(const QStringList& keptBlank) {
    for (View& view : details_) {
        // Lines are tested for being empty before the key is written into them, so that the key
        // itself cannot count as a change.
        if (!keptBlank.contains(view.definition().name))
            view.removeIf([](const Row& line) { return !line.isStored() && !line.isChanged(); });
        view.setAll(view.definition().parentField, key());
    }
}

bool Record::writeTogether(Transaction& transaction) {
    Store& store = transaction.store();
    const OnConflict conflict = details_.empty() ? OnConflict::Fail : OnConflict::Overwrite;
    try {
        Transaction all(store);
        if (master_.current().isStored())
            store.expect("select 1 from " + master_.table() + " where rid = ?", {master_.current().id()},
                         goneElsewhere);
        master_.writeWithin(all, conflict);
        for (View& view : details_)
            view.writeWithin(all, conflict);
        // What is stored now, which the form shows after the save, read with the writes: the first wait for the
        // server, which answers for every write sent before it.
        const RowId id = master_.current().id();
        // The master's row goes first, where showStored() looks for it, and the rest follows in
        // the order that takeAlongside() expects.
        std::vector<Query> reads{master_.rowRead(id)};
        Alongside asked = alongside([&](const QString& field) { return master_.keyOfRow(field, id); });
        reads.insert(reads.end(), asked.reads.begin(), asked.reads.end());
        std::vector<Cursor> stored = store.selectTogether(reads);
        all.commit();
        // Kept only after the writes, the reads and the commit have all succeeded.
        stored_ = std::move(stored);
        storedAlongside_ = std::move(asked);
        // The commit above ends only the nested transaction. When the outer one is rolled back,
        // the rows read here were not stored after all, and showStored() must then give false. The
        // callback holds `this`, so the record has to outlive the transaction.
        transaction.onRollback([this] { stored_.clear(); });
        return true;
    } catch (const HeldLockError&) {
        // Another station's lock on what is written: the whole save waits for it, and is made again.
        throw;
    } catch (const StoreError&) {
        // Rolled back to before the parts, which are then written again one at a time.
        return false;
    }
}

void Record::write(Transaction& transaction) {
    // What an earlier save read must not pass for the outcome of this one, which may end in the
    // single attempts that read nothing back.
    stored_.clear();
    if (writeTogether(transaction))
        return;
    // The master has place 0 and the details the places after it, which leaves room for ten. If
    // only the second detail fails, the code is "11011111111".
    QString code(11, '1');
    QString reason;
    const auto attempt = [&](int place, View& view) {
        // A part with nothing to write needs no savepoint.
        if (!view.writes())
            return;
        try {
            // A transaction for each part: a failing part undoes itself alone, and the parts after
            // it are still tried, so that the code can mark each failure.
            Transaction part(transaction.store());
            view.writeWithin(part, details_.empty() ? OnConflict::Fail : OnConflict::Overwrite);
            part.commit();
        } catch (const HeldLockError&) {
            throw;
        } catch (const StoreError& error) {
            code[place] = '0';
            // The first message that is not empty is kept; later failures only mark their place in
            // the code.
            reason = reason.isEmpty() ? error.message() : reason;
        }
    };
    // An unchanged master is not written, so its deletion elsewhere would pass unseen and leave the lines orphans.
    if (master_.current().isStored() && !isStillStored())
        throw RecordNotWritten(goneElsewhere, code.replace(0, 1, '0'));
    attempt(0, master_);
    for (int place = 0; place < static_cast<int>(details_.size()); ++place)
        attempt(place + 1, details_[place]);
    if (!reason.isEmpty())
        throw RecordNotWritten(reason, code);
}

void Record::erase(Transaction& transaction, bool keepLines) {
    if (!keepLines) {
        // Read again first, so that lines which another station has added meanwhile are deleted
        // too and unsaved ones on the screen play no part.
        followMaster();
        for (View& view : details_) {
            view.clear();
            view.write(transaction);
        }
    }
    transaction.store().remove(master_.table(), master_.current());
}

void Record::revert() {
    master_.revert();
    for (View& view : details_)
        view.revert();
}

std::vector<Cursor> Record::snapshot() const {
    // Only the Cursor part of each view is copied: the master at 0, then the details in their
    // order.
    std::vector<Cursor> cursors{master_};
    cursors.insert(cursors.end(), details_.begin(), details_.end());
    return cursors;
}

void Record::restore(const std::vector<Cursor>& snapshot) {
    // Assigns the Cursor part alone, and leaves what the views add to it as it is. The snapshot
    // must come from a record with the same details, as neither its size nor its order is checked.
    static_cast<Cursor&>(master_) = snapshot.front();
    for (std::size_t place = 0; place < details_.size(); ++place)
        static_cast<Cursor&>(details_[place]) = snapshot[place + 1];
}

} // namespace nv
