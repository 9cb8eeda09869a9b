/*
 * Keeps the open cursors of a program in a list and opens, closes, selects and locks them there.
 * Opening first closes the area that has the same alias, and closing by alias or in bulk ends in
 * close(Place), which writes changes back and gives up locks before the area goes. Locking and
 * unlocking work on the selected area, which is looked up again from the selected_ pointer. The
 * destructor takes a shorter way: it gives locks back without writing.
 */
#include "core/scripting/work_areas.h"

#include <QScopeGuard>

namespace nv {

void WorkAreas::lend(Cursor& cursor) {
    areas_.push_back({.object = std::make_unique<CursorObject>(cursor), .lent = true});
    if (!selected_)
        selected_ = areas_.back().object.get();
}

CursorObject& WorkAreas::open(std::shared_ptr<Cursor> cursor, Source source) {
    // placeOf stops at the first match, so an old area left under this alias would hide the new
    // one.
    close(cursor->alias());
    kept_.push_back(cursor);
    areas_.push_back({std::make_unique<CursorObject>(*cursor), std::move(source)});
    selected_ = areas_.back().object.get();
    return *selected_;
}

CursorObject& WorkAreas::openKeepingSelection(std::shared_ptr<Cursor> cursor) {
    close(cursor->alias());
    // Taken after the close: if the replaced cursor was the selected one this is null, and the new
    // one stays selected, instead of a pointer to a destroyed object being put back.
    CursorObject* before = selected_;
    CursorObject& opened = open(std::move(cursor));
    if (before)
        selected_ = before;
    return opened;
}

void WorkAreas::close(const QString& alias) {
    if (const Place place = placeOf(alias); place != areas_.end())
        close(place);
}

void WorkAreas::close(Place place) {
    // Comes first because it can throw: when the write fails, the area stays in the list with its
    // lock and its selection.
    release(*place);
    if (std::exchange(place->alone, false))
        station_.store().endAlone(place->source.lockName);
    if (place->source.closed)
        place->source.closed();
    if (selected_ == place->object.get())
        selected_ = nullptr;
    areas_.erase(place);
}

void WorkAreas::closeTables() {
    for (Place place = areas_.begin(); place != areas_.end();) {
        // The iterator moves on before the close erases its element; a std::list keeps its other
        // iterators valid.
        if (const Place closing = place++; !closing->lent)
            close(closing);
    }
}

WorkAreas::Place WorkAreas::placeOf(const QString& alias) {
    const QString wanted = alias.trimmed();
    return std::ranges::find_if(areas_, [&](const Area& area) {
        // A blank alias matches nothing, not even a cursor whose own alias is blank.
        return !wanted.isEmpty() && area.object->cursor().alias().compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

CursorObject* WorkAreas::find(const QString& alias) {
    const Place place = placeOf(alias);
    return place == areas_.end() ? nullptr : place->object.get();
}

CursorObject& WorkAreas::require(const QString& alias) {
    if (CursorObject* found = find(alias))
        return *found;
    throw Error("檔案未開啟:" + alias);
}

CursorObject& WorkAreas::requireSelected() const {
    if (!selected_)
        throw Error("沒有選取的檔案");
    return *selected_;
}

bool WorkAreas::isLent(const QString& alias) {
    const Place place = placeOf(alias);
    return place != areas_.end() && place->lent;
}

WorkAreas::Area& WorkAreas::selectedArea() {
    const CursorObject* wanted = &requireSelected();
    return *std::ranges::find_if(areas_, [&](const Area& area) { return area.object.get() == wanted; });
}

WorkAreas::~WorkAreas() {
    for (Area& area : areas_) {
        // An exception that left the destructor would end the process, so it is logged and the
        // remaining areas still get their turn.
        try {
            if (area.locked)
                station_.store().unlockTable(area.source.lockName);
            if (area.alone)
                station_.store().endAlone(area.source.lockName);
        } catch (const Error& error) {
            qWarning("%s", qUtf8Printable(error.message()));
        }
    }
}

bool WorkAreas::holdsLock() const {
    return std::ranges::any_of(areas_, &Area::locked);
}

void WorkAreas::lock(LockKind kind) {
    Area& area = selectedArea();
    if (!area.source.reread)
        return;
    Cursor& rows = area.object->cursor();
    // A record that is new gets its id, by which other stations know its lock, when it is stored.
    area.source.write();
    // Zero stands for no row: at the end a record lock is skipped, while a file lock is still
    // taken.
    const RowId current = rows.eof() ? 0 : rows.current().id();
    if (!area.source.lockName.isEmpty() && (kind == LockKind::File || current > 0)) {
        station_.reportLockWaitsAs(kind);
        // Runs also when the wait ends in an exception.
        const auto restore = qScopeGuard([this] { station_.reportLockWaitsAs(LockKind::File); });
        kind == LockKind::File ? station_.store().lockTable(area.source.lockName)
                               : station_.store().lockRecord(area.source.lockName, current);
        area.locked = true;
    }
    // Read once the lock is held, so that the rows include what others stored during the wait.
    area.source.reread();
    // The row is found by its id, as its position may have changed: if it is now the third, this
    // goes to 2.
    rows.go(static_cast<int>(std::ranges::find(rows, current, &Row::id) - rows.begin()));
}

void WorkAreas::openAlone() {
    Area& area = selectedArea();
    // A table without a lock name passes without asking the store, and is not marked as held
    // alone.
    if (area.source.lockName.isEmpty() || station_.store().openAlone(area.source.lockName)) {
        area.alone = !area.source.lockName.isEmpty();
        return;
    }
    // Copied for the message, as the area does not outlive the close.
    const QString name = area.object->cursor().alias();
    close(area.object->cursor().alias());
    throw Error(station_.text("檔案使用中", "File in use") + '(' + name + ')');
}

void WorkAreas::unlock() {
    release(selectedArea());
}

void WorkAreas::release(Area& area) {
    // Stored before the lock goes, so that the next station to get it reads the new rows.
    if (area.source.write)
        area.source.write();
    if (std::exchange(area.locked, false))
        station_.store().unlockTable(area.source.lockName);
}

} // namespace nv
