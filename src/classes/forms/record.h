#pragma once

#include "platform/store/view.h"

#include <deque>

namespace nv {

/// A write of a record that failed, with the code that tells where.
class RecordNotWritten : public StoreError {
public:
    RecordNotWritten(const QString& reason, QString code) : StoreError(reason), code(std::move(code)) {}

    /// Eleven characters, for the master and then each detail: '0' where its write failed.
    QString code;
};

/// A master row and the lines that belong to it, read, written and dropped together.
class Record {
public:
    Record(Store& store, const QString& master, const QString& keyField, const QStringList& details);

    MasterView& master() { return master_; }
    std::deque<View>& details() { return details_; }
    /// Throws Error when the record has no such detail.
    View& detail(const QString& name);
    QString key() const;
    /// False once another station has deleted the current master row.
    bool isStillStored() const;

    /// Reads the lines of the current master row.
    void followMaster();
    void startNew();
    /// Gives every line the master's key, and drops those that were begun and left empty, except in the details
    /// named as keeping them.
    void stampLines(const QStringList& keptBlank = {});
    /// Throws RecordNotWritten. A record with details overwrites what others stored meanwhile; one without fails.
    void write(Transaction& transaction);
    /// Deletes the master and, unless they are kept, its lines as they are stored now.
    void erase(Transaction& transaction, bool keepLines);
    void revert();

    /// The rows of the master and of each detail as they stand, with their pending changes.
    std::vector<Cursor> snapshot() const;
    void restore(const std::vector<Cursor>& snapshot);

private:
    Store& store_;
    MasterView master_;
    std::deque<View> details_;
};

} // namespace nv
