#include "platform/os/log.h"
#include "shell/start_up.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    // Before Qt's first message: started from the Windows desktop the program has no standard error to write to.
    nv::os::keepLog(QDir::currentPath() + "/temp/nverp_qz.log");
    const QApplication application(argc, argv);
    // Qt has taken its own options, such as -platform, out of the arguments.
    return nv::nverp_qz(QApplication::arguments().mid(1));
}
