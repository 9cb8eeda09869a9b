#pragma once

#include "platform/report/document.h"

namespace nv::report {

/// Every cell of `page` in words, each number to its last digit, so that two pages compare as wholes.
inline QStringList described(const Page& page) {
    QStringList cells;
    for (const Cell& cell : page.cells)
        cells << QString("%1 %2 %3 %4 s%5 p%6 [%7] [%8] %9:%10")
                     .arg(cell.box.x(), 0, 'g', 17)
                     .arg(cell.box.y(), 0, 'g', 17)
                     .arg(cell.box.width(), 0, 'g', 17)
                     .arg(cell.box.height(), 0, 'g', 17)
                     .arg(cell.style)
                     .arg(cell.picture)
                     .arg(cell.text, cell.unbroken)
                     .arg(int(cell.value.kind()))
                     .arg(cell.value.text());
    return cells;
}

} // namespace nv::report
