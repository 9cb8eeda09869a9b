#include "shell/start_up.h"

#include <QApplication>

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    // Qt has taken its own options, such as -platform, out of the arguments.
    return nv::nverp_qz(QApplication::arguments().mid(1));
}
