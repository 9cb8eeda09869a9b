#pragma once

#include "core/station.h"
#include "platform/script/cursor_object.h"

#include <list>

namespace nv {

/// The cursors that one site program has open, each under its alias, and the one of them that is selected. Aliases
/// are found in any case.
///
/// What the program changes in a table that it opened is stored when it unlocks or closes the table, or ends. A
/// program that fails stores nothing more, and what it did under a lock that it still held is undone.
class WorkAreas {
public:
    /// How a cursor is tied to where its rows are kept. Both are absent for one that lives in memory only.
    struct Source {
        std::function<void()> write;
        std::function<void()> reread;
    };

    explicit WorkAreas(Station& station) : station_(station) {}

    /// Opens a cursor of the caller, who also saves it. The first one becomes the selected one.
    void lend(Cursor& cursor);
    /// Opens `cursor` in place of any other of its alias, and selects it.
    CursorObject& open(std::shared_ptr<Cursor> cursor, Source source = {});
    /// The same, but the cursor that was selected stays so, unless there was none or it is the one replaced.
    CursorObject& openKeepingSelection(std::shared_ptr<Cursor> cursor);
    /// Nothing happens when there is no such alias. Closing the selected cursor leaves none selected.
    void close(const QString& alias);
    /// Closes all but the caller's cursors.
    void closeTables();

    /// Null when there is none.
    CursorObject* find(const QString& alias);
    CursorObject* selected() const { return selected_; }
    /// Throws Error when there is none.
    CursorObject& require(const QString& alias);
    CursorObject& requireSelected() const;
    void select(CursorObject* cursor) { selected_ = cursor; }
    bool isLent(const QString& alias);

    /// Waits for the store's write lock and reads the selected table afresh, staying on its row.
    void lock(LockKind kind);
    /// Stores the changes to the selected table. The write lock goes when no table is locked any more.
    void unlock();
    bool holdsLock() const { return transaction_.has_value(); }

private:
    struct Area {
        std::unique_ptr<CursorObject> object;
        Source source;
        bool lent = false;
        bool locked = false;
    };
    using Place = std::list<Area>::iterator;

    Place placeOf(const QString& alias);
    Area& selectedArea();
    void release(Area& area);
    void close(Place place);

    Station& station_;
    /// Closed ones too: a look-up under way, or the transaction, may still refer to them.
    std::vector<std::shared_ptr<Cursor>> kept_;
    std::list<Area> areas_;
    CursorObject* selected_ = nullptr;
    std::optional<Transaction> transaction_;
};

} // namespace nv
