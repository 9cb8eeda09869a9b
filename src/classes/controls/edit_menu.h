#pragma once

#include "classes/controls/control.h"

namespace nv {

struct MenuBar {
    QString prompt;
    Action action;
};

/// Shows cut, copy, paste and select all at the mouse, for the box that has the focus, and `extra` bars below them.
void showEditMenu(stdforms& form, const std::vector<MenuBar>& extra = {},
                  const QStringList& prompts = {"剪  下", "複  製", "貼 上", "全 選"});

} // namespace nv
