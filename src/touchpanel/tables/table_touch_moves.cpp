// The actions of a table button that change tables: move, split and restore.

#include "touchpanel/tables/table_touch.h"

namespace nv::touch {

namespace {

constexpr Wording notMovable{"W本桌%1,無法執行換桌作業!", "WThe table%1,can not change table!"};
constexpr Wording moveQuestion{"Y確定換桌至%1?", "YChange table to %1?"};
constexpr Wording moved{"S換桌完成!", "SIn other tables to complete!"};

} // namespace

void TableTouch::pickMoveSource() {
    const QString dining = isFull() ? state::dining : station_.text(state::dining, state::diningInEnglish);
    if (!condition_.isEmpty() && condition_ != dining)
        return endAction(store().text(notMovable).arg(condition_));
    if (binding_ == Binding::Merged)
        return endAction("W本桌已併桌,無法執行換桌作業!");
    const QString tradeno = store().openOrderOf(tableno_);
    if (tradeno.isEmpty())
        return endAction(store().text(nothingToMove));
    state_.move = {key_, tableno_, tradeno};
    onButton(key_, [](TableButton& button) { button.setOutline(Outline::Action); });
}

/// A target that its button refuses leaves the source chosen.
void TableTouch::pickMoveTarget() {
    if (!condition_.isEmpty())
        return endAction(store().text(targetNotEmpty));
    if (binding_ == Binding::Merged)
        return endAction(targetMerged);
    if (station_.confirms(store().text(moveQuestion).arg(tableno_)) &&
        written([this] { store().move(state_.move, key_, tableno_); })) {
        station_.msgbox(store().text(moved));
        onButton(state_.move.poldpkno, [](TableButton& source) {
            source.showTime(TimeUsed());
            source.showPrinted(false);
        });
    }
    onButton(state_.move.poldpkno, [](TableButton& source) { source.setOutline(Outline::None); });
    state_.move = {};
    endAction();
}

void TableTouch::splitOrRestore() {
    std::optional<Row> table;
    if (!written([&] { table = tables_.tableToSplit(key_); }))
        endAction();
    else if (table->integer("nvmark") == 1)
        restore(*table);
    else
        split(*table);
}

void TableTouch::split(const Row& main) {
    const QString tableno = main.text("tableno").trimmed();
    Cursor pieces(orderingTable("tstable").columns);
    const bool divided = host_.dividePieces(tableno, state_.pnowareano.trimmed(), key_, pieces);
    state_.pcmdtype = TableAction::Order;
    if (!divided)
        return endAction("W放棄拆桌作業");
    std::vector<Row> stored;
    if (!written([&] { stored = tables_.split(key_, pieces); }))
        return endAction();
    for (const Row& piece : stored)
        map_.draw(piece);
    endAction(QString("W%1拆桌作業完成!").arg(tableno));
}

void TableTouch::restore(const Row& touched) {
    if (touched.integer("mpkno") != key_)
        throw Refusal("W還原拆桌請點選主桌,請重新選擇");
    if (!station_.confirms("Y確定執行還原拆桌處理?")) {
        state_.pcmdtype = TableAction::Order;
        return;
    }
    std::optional<TableRowStore::Restored> restored;
    if (!written([&] { restored = tables_.restore(key_); }))
        return endAction();
    for (const int piece : restored->removedKeys)
        map_.remove(piece);
    map_.draw(restored->main);
    host_.runTimer(true);
    station_.msgbox("S桌位併桌已取消完成!");
}

} // namespace nv::touch
