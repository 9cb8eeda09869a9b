#include "classes/controls/edit_menu.h"

#include "classes/forms/stdforms.h"

#include <QMenu>
#include <QPointer>

namespace nv {

void showEditMenu(stdforms& form, const std::vector<MenuBar>& extra, const EditPrompts& prompts) {
    static const QByteArray commands[] = {"cut", "copy", "paste", "selectAll"};

    auto* menu = new QMenu(&form);
    menu->setObjectName("shortcut");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> box = form.focusWidget();
    const bool isBox = box && (box->inherits("QLineEdit") || box->inherits("QPlainTextEdit"));
    const bool writable = isBox && !box->property("readOnly").toBool();
    for (int index = 0; index < prompts.chinese.size(); ++index) {
        const QByteArray slot = commands[index];
        QAction* bar = menu->addAction(form.station().text(prompts.chinese[index], prompts.english[index]),
                                       [box, slot] { QMetaObject::invokeMethod(box, slot); });
        bar->setEnabled(slot == "cut" || slot == "paste" ? writable : isBox);
    }
    if (!extra.empty())
        menu->addSeparator();
    for (const MenuBar& bar : extra)
        menu->addAction(bar.prompt, [&form, action = bar.action] { form.act(action); });
    menu->popup(QCursor::pos());
}

} // namespace nv
