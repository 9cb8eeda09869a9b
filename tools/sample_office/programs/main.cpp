/*
 * Turns the command line into one call of makeSampleOffice, and reports wrong usage with exit code
 * 2 and an Error with 1.
 */
#include "platform/values/error.h"
#include "sample_office/sample_office.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // A missing or non-numeric count becomes 0, which the check below refuses.
    const int customers = arguments.value(2).toInt();
    if (arguments.size() != 3 || customers < 1) {
        std::cerr << "usage: sample-office FOLDER CUSTOMERS\n"
                     "Makes FOLDER a working folder with invented data for that many customers.\n";
        return 2;
    }
    try {
        nv::makeSampleOffice(arguments[1], customers);
    } catch (const nv::Error& error) {
        std::cerr << "sample-office: " << error.what() << '\n';
        return 1;
    }
}
