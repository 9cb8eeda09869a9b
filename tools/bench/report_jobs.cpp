#include "bench/bench.h"
#include "core/reporting/report_runner.h"
#include "platform/report/exports/exports.h"
#include "platform/report/exports/saved_document.h"
#include "platform/report/lettering.h"
#include "support/clerk.h"
#include "support/office.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamReader>
#include <QtEndian>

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
    for (auto page = document.pages.begin(); page != document.pages.end(); ++page) {
        if (page.index() > 0)
            writer.newPage();
        for (const report::Cell& cell : page->cells)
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

/// The customer list (`pctm`) or the member list (`pmeb`) of every customer, by the clerk: the print form, its tick
/// list, and the preview.
void previewCustomerList(const SharedOffice& shared, const QString& form = "pctm") {
    test::Office office(shared.folder, shared.database);
    test::Clerk clerk(office);
    clerk.open(form).press("prvbtn");
    clerk.window("ctmcho").press("okbtn");
    if (office.printout().pageCount() < 2)
        throw Error("the list has fewer than two pages");
}

/// The list at a million customers against a hundred times the list at ten thousand: no more than linear is a ratio
/// of at most 1. One run each, as the list at a million takes its time.
const Job listOfMillion("report-1m-customer-list-vs-10k", [] {
    const SharedOffice many = sharedSampleOffice(1'000'000);
    const SharedOffice few = sharedSampleOffice(10'000);
    const double once = fastest([&] { previewCustomerList(few); }, 3);
    return Result{fastest([&] { previewCustomerList(many); }, 1), once * 100};
});

/// The peak resident memory of the whole process from the opening of the office, against its limit.
const Job listMemory(
    "report-1m-customer-list-megabytes",
    [] {
        const SharedOffice many = sharedSampleOffice(1'000'000);
        forgetPeakMemory();
        previewCustomerList(many);
        return Result{peakMegabytes(), 300};
    },
    Job::Process::Own);

/// The member list of every customer against a scan of their whole rows in the list's order, one run each.
Result memberListAgainstScan(int customers) {
    const SharedOffice shared = sharedSampleOffice(customers);
    const double ours = fastest([&] { previewCustomerList(shared, "pmeb"); }, 1);
    test::Office office(shared.folder, shared.database);
    const double scan = fastest(
        [&] { office.store().scan("select * from ctm order by ctmno, rid", {}, [](const Row&) { return true; }); }, 1);
    return Result{ours, scan};
}

/// The peak resident memory of the whole process from the opening of the office, against its limit.
Result memberListMegabytes(int customers) {
    const SharedOffice shared = sharedSampleOffice(customers);
    forgetPeakMemory();
    previewCustomerList(shared, "pmeb");
    return Result{peakMegabytes(), 300};
}

const Job memberListOfMillion("pmeb-1m-vs-scan", [] { return memberListAgainstScan(1'000'000); });
const Job memberListOfMillionMemory(
    "pmeb-1m-megabytes", [] { return memberListMegabytes(1'000'000); }, Job::Process::Own);
const Job memberListOfHundredThousand("pmeb-100k-vs-scan", [] { return memberListAgainstScan(100'000); });
const Job memberListOfHundredThousandMemory(
    "pmeb-100k-megabytes", [] { return memberListMegabytes(100'000); }, Job::Process::Own);

/// The saved report of the whole list at a million customers, made once from the clerk's preview and kept.
QString savedListOfMillion() {
    return keptSampleFile(1'000'000, "customer-list.rpd", [](const QString& path) {
        const SharedOffice many = sharedSampleOffice(1'000'000);
        test::Office office(many.folder, many.database);
        test::Clerk clerk(office);
        clerk.open("pctm").press("prvbtn");
        clerk.window("ctmcho").press("okbtn");
        report::exportDocument(office.printout().document, report::Format::Rpd, path);
    });
}

/// Only the unpacking of a saved report and the reading of its XML, element by element, building nothing.
void readBare(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("cannot open " + path);
    file.read(7);
    QXmlStreamReader xml;
    qint64 elements = 0;
    for (;;) {
        const QByteArray length = file.read(4);
        if (length.size() < 4)
            break;
        xml.addData(qUncompress(file.read(qFromBigEndian<quint32>(length.constData()))));
        while (xml.readNext() != QXmlStreamReader::Invalid)
            elements += xml.isStartElement();
    }
    if (elements < 1'000'000)
        throw Error(QString("the saved report has %1 elements").arg(elements));
}

/// Opening the saved report of the whole list to its first page, against unpacking it and reading its XML. One run
/// each, as each takes its time.
const Job savedListOpen("saved-report-1m-open-vs-read", [] {
    const QString path = savedListOfMillion();
    return Result{fastest(
                      [&] {
                          const report::Document document = report::readSavedDocument(path);
                          if (document.pages.at(0)->cells.empty())
                              throw Error("the saved report's first page is empty");
                      },
                      1),
                  fastest([&] { readBare(path); }, 1)};
});

} // namespace
} // namespace nv::bench
