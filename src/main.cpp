#include "shell/start_up.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    return nv::nverp_qz(QDir::currentPath());
}
