// The choice of action, and the actions that only select tables.

#include "touchpanel/tables/table_touch.h"

namespace nv::touch {

namespace {

constexpr Wording alreadyCollected{"W本桌已選入,不必重覆選取",
                                   "WThis table has been selected,do not have to repeat the selected"};

} // namespace

TableTouch::TableTouch(TableMap& map, const TableButton& touched)
    : map_(map), state_(map.state), host_(map.host_), station_(map.station_), key_(touched.ppkno),
      tableno_(touched.pnowtableno), condition_(touched.face().tbnowcond), binding_(touched.ptablebind),
      inLayoutMode_(touched.prunmode), source_(isFull() ? map.sources_.chosen() : map.sources_.local),
      tables_(station_, source_, state_.pnowareano), areaRow_(station_, source_, state_.pnowareano) {}

void TableTouch::run() {
    const TableAction action = state_.pcmdtype;
    if (isFull() && condition_ == state::paid && action != TableAction::Clear)
        throw Refusal("S  請先清桌後,再行點餐!");
    if (inLayoutMode_)
        return selectForLayout();
    host_.runTimer(false);
    if (action == TableAction::Order)
        order();
    else if (action == TableAction::Clear)
        collectToClear();
    else if (action == TableAction::Move)
        state_.move.poldpkno == 0 ? pickMoveSource() : pickMoveTarget();
    else if (isFull() && action == TableAction::Reserve)
        collect(key_, Outline::Action);
    else if (isFull() && action == TableAction::Split)
        splitOrRestore();
    else if (isFull() && action == TableAction::Merge)
        pickForMerge();
}

void TableTouch::selectForLayout() {
    if (state_.ptablesize || state_.ptablemove)
        return;
    onButton(state_.pprepkno, [](TableButton& button) { button.setOutline(Outline::None); });
    if (isFull() && host_.layoutRows().locate("pkno", key_))
        host_.showLayoutFields(host_.layoutRows().current());
    onButton(key_, [](TableButton& button) { button.setOutline(Outline::Layout); });
    state_.pprepkno = key_;
}

void TableTouch::collect(int key, Outline outline) {
    state_.ppklist.push_back(key);
    onButton(key, [=](TableButton& button) { button.setOutline(outline); });
}

/// The main table of a merge brings its whole group.
void TableTouch::collectToClear() {
    const auto isCollected = [this](int key) { return std::ranges::count(state_.ppklist, key) > 0; };
    onButton(key_, [](TableButton& button) { button.setOutline(Outline::Action); });
    if (isCollected(key_))
        throw Refusal(store().text(alreadyCollected));
    collect(key_, Outline::Action);
    if (binding_ != Binding::Merged)
        return;
    for (const Row& table : tables_.mergeGroupOf(tableno_))
        if (const int key = table.integer("pkno"); !isCollected(key) && map_.button(key))
            collect(key, Outline::Action);
}

/// The first touch picks the main table, which alone may be dining.
void TableTouch::pickForMerge() {
    const bool isMain = state_.paddtableno.trimmed().isEmpty();
    if (condition_ == state::reserved || (condition_ == state::dining && !isMain)) {
        station_.msgbox(QString("W本桌%1無法執行併桌作業,請重新選擇").arg(condition_));
        if (isMain)
            host_.runTimer(true);
        return;
    }
    const std::optional<Row> table = tables_.withKey(key_);
    if (!table)
        throw Refusal("W本桌已撤桌無法執行併桌作業,請重新選擇");
    if (bindingOf(*table) == Binding::Merged)
        throw Refusal("W本桌已併桌,無法再執行併桌作業,請重新選擇");
    if (!isMain)
        return collect(key_, Outline::MergeMember);
    state_.paddtableno = table->text("tableno");
    state_.paddtablepk = key_;
    onButton(key_, [](TableButton& button) { button.setOutline(Outline::Action); });
}

TableStore& TableTouch::store() {
    return isFull() ? static_cast<TableStore&>(tables_) : areaRow_;
}

void TableTouch::onButton(int key, const std::function<void(TableButton&)>& change) {
    if (TableButton* button = map_.button(key))
        change(*button);
}

bool TableTouch::written(const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const ServerFailure&) {
        throw;
    } catch (const Error& error) {
        report(station_, error);
        return false;
    }
}

void TableTouch::endAction() {
    state_.pcmdtype = TableAction::Order;
    host_.runTimer(true);
}

void TableTouch::endAction(const QString& message) {
    station_.msgbox(message);
    endAction();
}

} // namespace nv::touch
