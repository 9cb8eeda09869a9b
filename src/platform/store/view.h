#pragma once

#include "platform/store/store.h"

namespace nv {

/// The columns of rows read for a view, with the fields that it presents in a type of its own.
std::shared_ptr<const Columns> presentedColumns(std::shared_ptr<const Columns> read,
                                                const std::vector<Field>& presented);
/// A row as read, in the columns that presentedColumns() gives.
Row presentedRow(const Row& read, const std::shared_ptr<const Columns>& columns, const std::vector<Field>& presented);

/// A cursor over a view of the catalogue. Changes stay in memory until write(); its alias is the view's name.
class View : public Cursor {
public:
    /// Empty until the first requery().
    View(Store& store, const QString& name);
    View(Store& store, ViewDefinition definition);

    const ViewDefinition& definition() const { return definition_; }

    /// Reads the rows afresh, dropping pending changes; the first row becomes current.
    void requery(const Values& parameters = {});
    /// For a line view: reads the lines of `parent`.
    void follow(const Row& parent);
    /// The read that requery() makes, so that several views are read together; take() then takes its result.
    Query requerying(const Values& parameters = {}) const;
    Query following(const Row& parent) const;
    /// The read of the lines of the parent whose key `key` gives, a query of one value: so that the lines go to the
    /// server with the read that finds their parent, before it has answered. Nothing where the view's condition is
    /// not the parent's key alone.
    std::optional<Query> followingFound(const Query& key) const;
    /// The same read for the view's table's field `field` alone: a query of one column, the codes of those lines.
    std::optional<Query> fieldOfFollowingFound(const Query& key, const QString& field) const;
    /// Takes the rows of its read in place of the present ones, as requery() does.
    void take(Cursor rows) { load(std::move(rows)); }

    /// Holds no rows and no pending changes.
    void forget() { load(Cursor()); }

    /// Other stations no longer see the table open here, although the view lives on.
    void markClosed() { opened_.reset(); }

    bool hasChanges() const;
    /// Deletes the removed rows, updates the changed fields of the others and inserts the new ones. When the
    /// transaction is rolled back the changes are pending again. The view outlives the transaction.
    /// Lookup and open-items views write nothing. Fields from addColumn() are never written and count as no change.
    void write(Transaction& transaction, OnConflict conflict = OnConflict::Overwrite);
    /// Writes as write() does, inside `own`: a transaction that the caller has begun for this write and the ones it
    /// goes with, and that it rolls back whole on a failure. The view then needs no savepoint of its own.
    void writeWithin(Transaction& own, OnConflict conflict = OnConflict::Overwrite);
    /// Whether write() would write anything.
    bool writes() const;
    /// Drops the pending changes, without reading the store.
    void revert();

protected:
    /// The query for the view's fields of the rows that meet `where`.
    QString selection(const QString& where) const;
    const QString& selectList() const { return selectList_; }
    /// The view's ORDER BY clause.
    QString ordering() const;
    /// Takes freshly read rows in place of the present ones.
    void load(Cursor rows);
    /// Called by write() once the store has the changes.
    virtual void written() {}

    Store& store_;
    ViewDefinition definition_;

private:
    /// The view's condition with the query of the parent's key in place of its one value.
    std::optional<QString> conditionOfFound(const Query& key) const;
    bool isPending(const Row& row) const;
    void noteStoredOrder();

    const TableDefinition& table_;
    QString selectList_;
    std::vector<RowId> storedOrder_; ///< The rows as they were last read or written, for revert().
    /// Tells other stations that the table is open here, for as long as the view lives.
    std::shared_ptr<void> opened_;
};

/// The record that an entry form shows. It holds one row at a time, or none, and moves through its table in key
/// order by fetching the neighbour, so it never loads the table and sees what other stations stored. A move drops
/// pending changes.
class MasterView : public View {
public:
    /// Over the edit view or the table `name`, in the order of `keyField`. It starts with no row.
    MasterView(Store& store, const QString& name, const QString& keyField);

    const QString& table() const { return definition_.table; }
    const QString& keyField() const { return keyField_; }

    bool goTop() override;
    bool goBottom() override;
    /// Steps from where the row stood in key order, also when it has been deleted meanwhile.
    bool skip(int rows = 1) override;
    bool locate(QAnyStringView field, const Value& value) override;

    /// How a step of the navigation bar ended.
    enum class BarStep {
        Moved,
        PastEnd, ///< Nothing lies that way; the row stays as it was.
        Gone,    ///< Back, with no row left at or after the current one's place; the row stays as it was.
    };
    /// A step of the navigation bar, `rows` 1 or -1, which reads the table again first: it steps from the first row
    /// at or after the current one's place in key order, which is the row itself while it is still stored there. So
    /// with A, B, C on A and A deleted elsewhere, the next row is C; on C with C deleted, there is none to step back
    /// from. One wait for the server.
    BarStep stepAsRead(int rows);
    /// Reads the current row again; false, and no row, when it is gone. In place of a new row that was never
    /// stored, it reads the row that was current before.
    bool reload();
    /// Replaces the current row by a new, empty one.
    Row& startNew();
    /// Takes `found`, the row as a read of it by row id gave it, as the current one; false, and nothing changes, when
    /// it is empty.
    bool arrive(Cursor found);
    /// The query of the row that has the id, as a move reads it.
    Query rowRead(RowId id) const;
    /// The query for the key field `field` of the row that has the id.
    std::optional<Query> keyOfRow(const QString& field, RowId id) const;

    /// Gives, for the query of a key field of the row that a move will find, the reads to send with the move's own;
    /// `take` gets their results once a row has been found. So the lines of a record go to the server with the read
    /// of the record, and a move waits for the server once.
    using KeyQuery = std::function<std::optional<Query>(const QString& field)>;
    void readAlongside(std::function<std::vector<Query>(const KeyQuery&)> reads,
                       std::function<void(std::vector<Cursor>)> take);

private:
    enum class Direction { Forward, Backward };
    /// A place in key order.
    struct Place {
        Value key;
        RowId id = 0;
    };

    void written() override { notePlace(); }
    void notePlace();
    /// Goes past the last row, and answers false.
    bool leaveRows();
    /// Where a move looks: the first row that meets the condition, in key order that way.
    struct Seek {
        QString condition;
        Values parameters;
        Direction direction;
        /// A condition of no row, which the seek needs to hold: tested before the index is read, or in its limit,
        /// so that where it fails the index is not read at all. Beside the others it might be tried on each row
        /// beyond the place, to the end of the index.
        std::optional<Query> onlyIf = {};
    };
    /// Reads the first row that one of the seeks finds, trying them in order, all in one wait for the server, with
    /// the reads alongside. When there is none, nothing changes.
    bool fetch(const std::vector<Seek>& seeks);
    bool fetch(const QString& condition, const Values& parameters, Direction direction);
    /// The query of a seek, for the select list `columns`.
    Query fetching(const Seek& seek, const QString& columns) const;
    bool step(Direction direction);
    /// The two seeks of the rows after the place that way: the same key and a later row id, and a later key.
    std::vector<Seek> seeksBeyond(const Place& place, Direction direction) const;
    /// SQL that holds when one of the seeks finds a row.
    Query findsAny(const std::vector<Seek>& seeks) const;
    /// The key field's term, or its parameter's, in the order that the key's tag keeps.
    QString orderedKey(const QString& term) const;
    /// SQL that holds where the two terms are the same key in that order.
    QString sameKey(const QString& term, const QString& other) const;

    QString keyField_;
    std::function<std::vector<Query>(const KeyQuery&)> alongside_;
    std::function<void(std::vector<Cursor>)> takeAlongside_;
    std::optional<Place> place_; ///< Of the last stored row that was current; nothing past the last row.
};

} // namespace nv
