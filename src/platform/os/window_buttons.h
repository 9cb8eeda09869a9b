#pragma once

#include <QByteArray>

#include <cstdint>

namespace nv::os {

/// Greys the close box of a top-level window, given by its system handle, and the Close of its system menu, as the
/// system draws them for a window that cannot be closed, and keeps them so for the window's life: Alt+F4 does not
/// close it either. Only Windows draws a close box wherever it draws a minimise box; elsewhere the window simply has
/// none, and this does nothing.
void greyCloseBox(std::uintptr_t window);

/// For the native events of that window itself, which reach it past the filters of the program: the Close of its
/// system menu, and the menu itself, which Alt+Space shows with Close greyed. True where the event is taken.
bool keepsCloseGreyed(const QByteArray& type, void* message, qintptr* result);

} // namespace nv::os
