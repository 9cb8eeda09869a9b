// take-numbers FOLDER COUNT: a workstation that starts in FOLDER, waits for a line on its input, and then takes COUNT
// voucher numbers and as many numbers of one month, printing each.

#include "core/numbering.h"
#include "support/office.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv) {
    using namespace nv;
    const QCoreApplication application(argc, argv);
    test::Office office(application.arguments().at(1));
    std::cout << "ready" << std::endl;
    std::cin.get();
    for (int count = application.arguments().at(2).toInt(); count > 0; --count) {
        std::cout << takeNumber(office.station(), numbering::vouchers).toStdString() << '\n';
        std::cout << getbotn(office.station(), {"sveseqno", "seqno", "T"}, {"1406", 4}, Draw::Take).toStdString()
                  << '\n';
    }
}
