#include "classes/controls/lbox.h"

#include "classes/controls/edit_menu.h"
#include "classes/look/theme.h"

#include <QListWidget>

namespace nv {

lbox::lbox(stdforms& form, const QString& field, const QString& caption, const QStringList& items)
    : Entry(form, "lbox", field, caption), list_(new QListWidget) {
    setWidget(list_);
    makeLabel();
    list_->addItems(items);
    QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] { storeChoice(); });
}

bool lbox::RightClick() {
    showEditMenu(form());
    return true;
}

Value lbox::typedValue() const {
    const auto chosen = list_->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

void lbox::show(const Value& value) {
    const QSignalBlocker quiet(list_);
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setSelected(field().fitted(list_->item(row)->text()) == value);
    if (const auto chosen = list_->selectedItems(); !chosen.isEmpty())
        list_->setCurrentItem(chosen.first());
}

void lbox::fitWidth() {
    list_->setMinimumWidth(theme::widthOf(std::min(bytesWide(), 24)));
}

} // namespace nv
