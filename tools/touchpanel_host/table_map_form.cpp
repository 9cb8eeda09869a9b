/*
 * Hosts a TableMap below a row of action keys. A key sets the action in the map's state, and
 * runTimer brings the keys back in line with that state. Questions that the map asks its host go
 * to callbacks, with a plain default when none is set.
 */
#include "touchpanel_host/table_map_form.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPushButton>

namespace nv::touch {

// The map gets the form's own copy of the sources, which is declared before it. actions_ is set
// after the map, so building a TableMap must not call runTimer.
TableMapForm::TableMapForm(Station& station, const Sources& branches, TableKind kind, const QString& area)
    : sources(branches), map(new TableMap(station, sources, *this, look, kind)), actions_(new QButtonGroup(this)) {
    setWindowTitle("桌位圖");
    map->state.pnowareano = area;
    auto* bar = new QHBoxLayout;
    for (const char* caption : {"點餐", "清桌", "保留", "換桌", "拆桌", "併桌"}) {
        auto* key = new QPushButton(caption);
        key->setCheckable(true);
        key->setMinimumSize(104, 48);
        // The count before adding is the key's id: 點餐 gets 0 and 併桌 gets 5. The ids are cast to
        // TableAction, so the captions must follow its order.
        actions_->addButton(key, bar->count());
        bar->addWidget(key);
    }
    bar->addStretch();
    connect(actions_, &QButtonGroup::idClicked, this,
            [this](int action) { map->state.pcmdtype = static_cast<TableAction>(action); });
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addLayout(bar);
    layout->addWidget(map, 1);
    resize(864, 512);
    runTimer(true);
}

void TableMapForm::drawTables() {
    // The rows stay in a member because layoutRows hands out a reference to them.
    tstable_v_ = sources.chosen().rows("tstable", {{"areano", map->state.pnowareano}});
    for (const Row& table : tstable_v_)
        map->draw(table);
}

/// The end of a move or split also ends its action.
void TableMapForm::runTimer(bool running) {
    timerRuns = running;
    // Checking one key releases the others, as a QButtonGroup is exclusive by default. It emits no
    // idClicked, so the state is not written back. An action without a key gives null and leaves
    // the keys alone.
    if (QAbstractButton* key = actions_->button(static_cast<int>(map->state.pcmdtype)))
        key->setChecked(true);
}

Verification TableMapForm::verifyWaiter(VerificationForm form) {
    return inVerification ? inVerification(form) : Verification();
}

void TableMapForm::takeOrder(const OrderCall& call) {
    if (inOrderForm)
        inOrderForm(call);
}

bool TableMapForm::dividePieces(const QString& /*tableno*/, const QString& /*areano*/, int /*key*/, Cursor& pieces) {
    return inSplitForm && inSplitForm(pieces);
}

} // namespace nv::touch
