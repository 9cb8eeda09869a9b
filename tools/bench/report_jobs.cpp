#include "bench/bench.h"
#include "core/reporting/report_runner.h"
#include "platform/report/lettering.h"
#include "support/office.h"

#include <QPainter>
#include <QPdfWriter>

namespace nv::bench {
namespace {

constexpr int pages = 200;

const char* const chargeList = R"(use list
title "期間應收明細表"
rows 36
column "會員代號" ctmno 22mm
column "會員名稱" ctmname
column "收費單號" tradeno 22mm
column "預計收款日" exdate 24mm
column "應收" amount 24mm money sum
column "已收" payamo 24mm money sum)";

/// Only the texts, each at the corner of its cell in one font: no measuring, aligning, lines or shading.
void drawBare(const report::Document& document, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72 * report::fontMagnification);
    writer.setPageMargins({});
    QPainter painter(&writer);
    painter.setFont(report::fontOf({}));
    for (const report::Page& page : document.pages) {
        if (&page != &document.pages.front())
            writer.newPage();
        for (const report::Cell& cell : page.cells)
            painter.drawText(cell.box.bottomLeft() * report::fontMagnification, cell.text);
    }
}

/// From the rows to the finished file: reading the layout, laying out, drawing and writing.
const Job listToPdf("report-200-pages-to-pdf", [] {
    test::Office office(sampleOffice(1000));
    office.write("rpt/charges.layout", chargeList);
    const Report report{"charges", office.store().select("SELECT i.*, c.ctmname FROM chargei i JOIN ctm c ON c.ctmno = "
                                                         "i.ctmno ORDER BY i.ctmno LIMIT ?",
                                                         {pages * 36})};
    const QString path = office.station().path("list.pdf");
    const report::Document document = *layOut(office.station(), report);
    if (document.pageCount() != pages)
        throw Error(QString("the list has %1 pages").arg(document.pageCount()));
    return fastestByTurns([&] { writePdf(office.station(), *layOut(office.station(), report), path); },
                          [&] { drawBare(document, path); });
});

} // namespace
} // namespace nv::bench
