// empty-mdi-window: the reference for the program's start. A main window that holds an empty MDI area, shown
// maximized. Once the area has first been painted it says "panel painted" on its output and ends, as the program does
// with NV_QUIT_ON_PANEL set, so that both are timed alike.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <cstdio>

namespace {

class QuitOnFirstPaint : public QObject {
public:
    explicit QuitOnFirstPaint(QWidget& watched) : QObject(&watched) { watched.installEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            target->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::fputs("panel painted\n", stdout);
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    window.resize(1280, 720);
    new QuitOnFirstPaint(*area->viewport());
    window.showMaximized();
    return QApplication::exec();
}
