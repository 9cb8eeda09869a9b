#pragma once

#include "core/reporting/printer.h"
#include "core/reporting/report_runner.h"

namespace nv::test {

/// One print job or preview.
struct Printout {
    PrintMode mode;
    QString layout;
    report::Document document; ///< Only the pages that were asked for; the pages are shared, not copied.

    int pageCount() const { return document.pageCount(); }
    /// The rows of the page `number`, from 1: each the texts of its cells, parted by one blank.
    QStringList page(int number) const { return document.pages.at(number - 1)->lines(); }
    /// The rows of all pages: `EXPECT_THAT(printout.lines(), Contains("總計 共 3 筆 1,500"))`.
    QStringList lines() const {
        QStringList lines;
        for (const report::Page& each : document.pages)
            lines += each.lines();
        return lines;
    }
    QString text() const { return lines().join('\n'); }
};

class FakePrinter : public Printer {
public:
    std::vector<Printout> printouts;
    QStringList dialogsShown; ///< "setUpPage", "choosePrinter", or "askPages" and the total.
    bool confirmsDialogs = true;
    std::optional<report::PageRange> pagesToAnswer;
    PrinterSetup current{.name = "Office", .paperName = "A4", .paperCode = 9, .paper = {210, 297}};
    /// When set, it shows the previews too, after they are recorded.
    Printer* windows = nullptr;

    void print(Station&, const QString& layout, const report::Document& document, report::PageRange range) override {
        printouts.push_back({PrintMode::Printer, layout, document.part(range)});
    }

    void preview(Station& station, const QString& layout, const report::Document& document) override {
        printouts.push_back({PrintMode::Preview, layout, document});
        if (windows)
            windows->preview(station, layout, document);
    }

    void convert(Station& station, const QString& layout, const report::Document& document) override {
        printouts.push_back({PrintMode::Convert, layout, document});
        if (windows)
            windows->convert(station, layout, document);
    }

    std::optional<report::PageRange> askPages(Station& station, int total) override {
        dialogsShown << "askPages " + QString::number(total);
        return windows ? windows->askPages(station, total) : pagesToAnswer;
    }

    bool setUpPage() override { return shows("setUpPage"); }
    bool choosePrinter() override { return shows("choosePrinter"); }
    PrinterSetup setup() const override { return current; }

private:
    bool shows(const QString& dialog) {
        dialogsShown << dialog;
        return confirmsDialogs;
    }
};

} // namespace nv::test
