#pragma once

#include "touchpanel/tables/table_store.h"

namespace nv::touch {

/// The store of the full table button: one row for each table, which can be in use, merged or split.
class TableRowStore : public TableStore {
public:
    using TableStore::TableStore;

    std::optional<Row> read(int key, const QString& tableno) override;
    std::optional<Row> withKey(int key);

    /// Tests the in-use mark and, with `mark`, sets it in the same step. Gives the other station that holds it.
    std::optional<QString> claim(const QString& tableno, const QString& station, bool mark);
    void release(const QString& tableno, const QString& station);

    /// The table itself and, when it is the main table of a merge, the tables merged into it.
    Cursor mergeGroupOf(const QString& tableno);
    /// Gives the tables merged into `main` its state, guests and amount, and reads them again.
    Cursor updateMergedTables(const Row& main);

    /// The row of a table that can be split or restored. Throws Refusal for any other.
    Row tableToSplit(int key);
    /// One transaction. Gives the rows of the pieces, in the order of `pieces`, one of which has the table's number.
    std::vector<Row> split(int key, const Cursor& pieces);

    struct Restored {
        Row main;
        std::vector<int> removedKeys;
    };
    /// One transaction. Throws Refusal while a piece is dining.
    Restored restore(int key);

protected:
    void moveGuests(int sourceKey, int targetKey) override;

private:
    FieldValues ofKey(const Value& key) const { return inArea({{"pkno", key}}); }
    /// Stores a new table for the piece and gives its key.
    Decimal addPiece(const Row& main, const Row& piece);
    /// Empties the fields of one table.
    void clear(const Value& key, const QStringList& fields);
};

} // namespace nv::touch
