/*
 * Keeps one button for each table key and reuses it whenever its row is drawn again. The buttons
 * are children of the map widget, and `buttons_` is the index by which they are found.
 */
#include "touchpanel/tables/table_map.h"

#include "touchpanel/tables/table_touch.h"

namespace nv::touch {

TableMap::TableMap(Station& station, const Sources& sources, TableMapHost& host, const HostLook& look, TableKind kind)
    : station_(station), sources_(sources), host_(host), look_(look), kind_(kind) {
    setObjectName("tablectn");
}

TableButton& TableMap::draw(const Row& table) {
    const int key = table.integer("pkno");
    TableButton*& drawn = buttons_[key];
    if (!drawn) {
        drawn = new TableButton(station_, look_, kind_, key, this);
        // Connected once, at creation. The pointer is captured by value because `drawn` refers to
        // a map entry that remove() erases.
        connect(drawn, &Card::clicked, this,
                [this, touched = drawn] { attempt(station_, [&] { TableTouch(*this, *touched).run(); }); });
    }
    drawn->setUp(table);
    drawn->show();
    return *drawn;
}

TableButton* TableMap::button(int key) const {
    const auto found = buttons_.find(key);
    return found == buttons_.end() ? nullptr : found->second;
}

void TableMap::remove(int key) {
    if (TableButton* removed = button(key)) {
        buttons_.erase(key);
        // It may be the very button whose touch is running.
        removed->hide();
        // Until the deferred deletion runs, a new button with the same key could otherwise share
        // its name.
        removed->setObjectName({});
        removed->deleteLater();
    }
}

} // namespace nv::touch
