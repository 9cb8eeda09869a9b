#pragma once

#include "core/station.h"
#include "platform/script/cursor_object.h"

#include <list>

namespace nv {

/// The cursors that one site program has open, each under its alias, and the one of them that is selected. Aliases
/// are found in any case.
///
/// What the program changes in a table that it opened is stored when it locks, unlocks or closes the table, or ends.
/// A program that fails stores nothing more. Its locks are the station's locks on the table, on the office's store,
/// which keep other stations off that record or table alone, and go when it unlocks or closes the table, or ends.
class WorkAreas {
public:
    /// How a cursor is tied to where its rows are kept. All are absent for one that lives in memory only.
    struct Source {
        std::function<void()> write;
        std::function<void()> reread;
        /// What other stations know the table by, for its locks.
        QString lockName;
        /// Tells other stations that the table is closed here.
        std::function<void()> closed;
    };

    explicit WorkAreas(Station& station) : station_(station) {}
    /// Lets go of the locks, storing nothing more.
    ~WorkAreas();
    WorkAreas(const WorkAreas&) = delete;
    WorkAreas& operator=(const WorkAreas&) = delete;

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

    /// Stores the changes to the selected table, waits for the lock of its current record or of the whole table,
    /// and reads the table afresh, staying on its row.
    void lock(LockKind kind);
    /// Stores the changes to the selected table and lets go of its locks.
    void unlock();
    bool holdsLock() const;
    /// Has the selected table alone, or closes it and throws Error when another station has it open too.
    void openAlone();

private:
    struct Area {
        std::unique_ptr<CursorObject> object;
        Source source;
        bool lent = false;
        bool locked = false;
        bool alone = false;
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
};

} // namespace nv
