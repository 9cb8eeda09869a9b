// hold-locks FOLDER COMMANDS: a workstation that starts in FOLDER, runs COMMANDS as a site program that goes on, says
// "ready" and keeps its tables and locks until it is killed.

#include "core/scripting/program_run.h"
#include "support/office.h"

#include <QCoreApplication>
#include <QThread>

#include <iostream>

int main(int argc, char** argv) {
    using namespace nv;
    const QCoreApplication application(argc, argv);
    test::Office office(application.arguments().at(1));
    ProgramRun run(office.station());
    run.host().runCommand(application.arguments().at(2), run.scope());
    std::cout << "ready" << std::endl;
    for (;;)
        QThread::sleep(1);
}
