#pragma once

#include "platform/store/store.h"

namespace nv {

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

    /// Holds no rows and no pending changes.
    void forget() { load(Cursor()); }

    bool hasChanges() const;
    /// Deletes the removed rows, updates the changed fields of the others and inserts the new ones. When the
    /// transaction is rolled back the changes are pending again. The view outlives the transaction.
    /// Lookup and open-items views write nothing. Fields from addColumn() are never written and count as no change.
    void write(Transaction& transaction, OnConflict conflict = OnConflict::Overwrite);
    /// Drops the pending changes, without reading the store.
    void revert();

protected:
    /// The query for the view's fields of the rows that meet `where`.
    QString selection(const QString& where) const;
    /// Takes freshly read rows in place of the present ones.
    void load(Cursor rows);
    /// Called by write() once the store has the changes.
    virtual void written() {}

    Store& store_;
    ViewDefinition definition_;

private:
    bool isPending(const Row& row) const;
    void noteStoredOrder();

    const TableDefinition& table_;
    QString selectList_;
    std::vector<RowId> storedOrder_; ///< The rows as they were last read or written, for revert().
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
    /// Reads the current row again; false, and no row, when it is gone. In place of a new row that was never
    /// stored, it reads the row that was current before.
    bool reload();
    /// Replaces the current row by a new, empty one.
    Row& startNew();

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
    /// Reads the first row that meets `condition`. When there is none, nothing changes.
    bool fetch(const QString& condition, const Values& parameters, Direction direction);
    bool step(Direction direction);
    /// The key field's term, or its parameter's, in the order that the key's tag keeps.
    QString orderedKey(const QString& term) const;

    QString keyField_;
    std::optional<Place> place_; ///< Of the last stored row that was current; nothing past the last row.
};

} // namespace nv
