#pragma once

#include "classes/controls/control.h"

namespace nv {

struct MenuBar {
    QString prompt;
    Action action;
};

/// The prompts of cut, copy, paste and select all, in Chinese and in English mode.
struct EditPrompts {
    QStringList chinese;
    QStringList english;
};

/// Those of the menu that a right click on a box or a window shows.
inline const EditPrompts boxEditPrompts{{"剪  下", "複  製", "貼 上", "全 選"}, {"Cut", "Copy", "Paste", "Select all"}};

/// Shows cut, copy, paste and select all at the mouse, for the box that has the focus, and `extra` bars below them.
void showEditMenu(stdforms& form, const std::vector<MenuBar>& extra = {}, const EditPrompts& prompts = boxEditPrompts);

} // namespace nv
