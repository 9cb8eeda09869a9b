/*
 * Runs a nested event loop that swallows the application's input until Tab or the timer ends it;
 * the exit code, 1 or 0, is the answer.
 */
#include "core/server/tab_key.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

namespace nv {
namespace {

class InputTrap : public QEventLoop {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
            exit(true);
        // Swallowing alone would leave the event accepted, and the window would close.
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        // Once accepted, the key arrives as a plain KeyPress instead of setting off a shortcut.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return event->isInputEvent();
    }
};

} // namespace

bool isTabPressedWithin(std::chrono::milliseconds time) {
    InputTrap trap;
    QCoreApplication::instance()->installEventFilter(&trap);
    QTimer::singleShot(time, &trap, &QEventLoop::quit);
    return trap.exec() != 0;
}

} // namespace nv
