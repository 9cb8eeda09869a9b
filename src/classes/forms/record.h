#pragma once

#include "platform/store/view.h"

#include <deque>
#include <functional>

namespace nv {

/// A write of a record that failed, with the code that tells where.
class RecordNotWritten : public StoreError {
public:
    RecordNotWritten(const QString& reason, QString code) : StoreError(reason), code(std::move(code)) {}

    /// Eleven characters, for the master and then each detail: '0' where its write failed.
    QString code;
};

/// A name that a form shows for a code: of the master row where `rows` is the record's master, or of each line where it
/// is one of its details; `look` of the code in the row's field `source`.
struct ShownName {
    const Cursor* rows = nullptr;
    QString source;
    LookUp look;
};

/// The names that came with a read: for each look-up, the rows that Store::lookingUp() gave.
using NamesRead = std::vector<std::pair<LookUp, Cursor>>;

/// A master row and the lines that belong to it, read, written and dropped together.
class Record {
public:
    Record(Store& store, const QString& master, const QString& keyField, const QStringList& details);

    MasterView& master() { return master_; }
    std::deque<View>& details() { return details_; }
    /// The names of codes that go to the server with each read of the master row and its lines, and what takes them
    /// once they are read, also after a save. A new record gives none, so that the names of the record shown before
    /// do not stay.
    void readNames(std::function<std::vector<ShownName>()> wanted, std::function<void(NamesRead)> take);
    /// Throws Error when the record has no such detail.
    View& detail(const QString& name);
    QString key() const;
    /// False once another station has deleted the current master row.
    bool isStillStored() const;

    /// Reads the lines of the current master row.
    void followMaster();
    /// The same for showing them, unless they came with the master row: each move of the master reads its lines in
    /// the same wait for the server.
    void showLines();
    /// Takes the master row and lines as the last save read them inside its transaction, after its writes; false
    /// when it did not.
    bool showStored();
    void startNew();
    /// Gives every line the master's key, and drops those that were begun and left empty, except in the details
    /// named as keeping them.
    void stampLines(const QStringList& keptBlank = {});
    /// Throws RecordNotWritten. A record with details overwrites what others stored meanwhile; one without fails.
    /// All its writes go to the server at once, with the reads of what is then stored, so that a save waits for the
    /// server once; only when something fails is it written again one part at a time, to tell which.
    void write(Transaction& transaction);
    /// Deletes the master and, unless they are kept, its lines as they are stored now.
    void erase(Transaction& transaction, bool keepLines);
    void revert();

    /// The rows of the master and of each detail as they stand, with their pending changes.
    std::vector<Cursor> snapshot() const;
    void restore(const std::vector<Cursor>& snapshot);

private:
    /// The reads of the lines of the master row that `keyOf` gives the query of; nothing when a view cannot be read
    /// so.
    std::vector<Query> linesOf(const MasterView::KeyQuery& keyOf) const;
    /// What goes with a read of the master row that `keyOf` gives the query of: its lines, where they can be read so,
    /// and the names wanted.
    struct Alongside {
        std::vector<Query> reads;
        bool lines = false;
        std::vector<LookUp> names;
    };
    Alongside alongside(const MasterView::KeyQuery& keyOf) const;
    /// Takes the results of what alongside() asked for.
    void takeAlongside(const Alongside& asked, std::vector<Cursor> results);
    void takeLines(std::vector<Cursor> lines);
    /// Writes every part together; false, with nothing written, when one failed.
    bool writeTogether(Transaction& transaction);

    Store& store_;
    MasterView master_;
    std::deque<View> details_;
    RowId linesFor_ = 0; ///< The master row whose lines came with it and are not yet shown.
    /// The master row and the lines of each detail as the last save read them, and what it read with them.
    std::vector<Cursor> stored_;
    Alongside storedAlongside_;
    Alongside asked_; ///< By the read of the master that is under way.
    std::function<std::vector<ShownName>()> namesWanted_;
    std::function<void(NamesRead)> takeNames_;
};

} // namespace nv
