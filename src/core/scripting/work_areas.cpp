#include "core/scripting/work_areas.h"

#include <QScopeGuard>

namespace nv {

void WorkAreas::lend(Cursor& cursor) {
    areas_.push_back({.object = std::make_unique<CursorObject>(cursor), .lent = true});
    if (!selected_)
        selected_ = areas_.back().object.get();
}

CursorObject& WorkAreas::open(std::shared_ptr<Cursor> cursor, Source source) {
    close(cursor->alias());
    kept_.push_back(cursor);
    areas_.push_back({std::make_unique<CursorObject>(*cursor), std::move(source)});
    selected_ = areas_.back().object.get();
    return *selected_;
}

CursorObject& WorkAreas::openKeepingSelection(std::shared_ptr<Cursor> cursor) {
    close(cursor->alias());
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
    release(*place);
    if (selected_ == place->object.get())
        selected_ = nullptr;
    areas_.erase(place);
}

void WorkAreas::closeTables() {
    for (Place place = areas_.begin(); place != areas_.end();) {
        if (const Place closing = place++; !closing->lent)
            close(closing);
    }
}

WorkAreas::Place WorkAreas::placeOf(const QString& alias) {
    const QString wanted = alias.trimmed();
    return std::ranges::find_if(areas_, [&](const Area& area) {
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

void WorkAreas::lock(LockKind kind) {
    Area& area = selectedArea();
    if (area.locked || !area.source.reread)
        return;
    if (!transaction_) {
        station_.reportLockWaitsAs(kind);
        const auto restore = qScopeGuard([this] { station_.reportLockWaitsAs(LockKind::File); });
        transaction_.emplace(station_.store());
    }
    area.locked = true;

    Cursor& rows = area.object->cursor();
    area.source.write();
    const RowId current = rows.current().id();
    area.source.reread();
    rows.go(static_cast<int>(std::ranges::find(rows, current, &Row::id) - rows.begin()));
}

void WorkAreas::unlock() {
    release(selectedArea());
}

void WorkAreas::release(Area& area) {
    if (area.source.write)
        area.source.write();
    area.locked = false;
    if (transaction_ && std::ranges::none_of(areas_, &Area::locked)) {
        transaction_->commit();
        transaction_.reset();
    }
}

} // namespace nv
