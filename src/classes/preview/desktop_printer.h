#pragma once

#include "core/reporting/printer.h"

#include <QPointer>

#include <any>

class QPrinter;

namespace nv {

class Desk;

/// The desktop's printers, and the previews as windows of the desk.
///
/// A report asks for its own paper, until the user confirms the page set-up dialog. From then on, and until another
/// printer is chosen, it goes on the paper chosen there, made smaller where it would not fit within the margins.
class DesktopPrinter : public Printer {
public:
    DesktopPrinter();
    ~DesktopPrinter() override;

    /// The station, and so its ports, exist before the desk does.
    void showOn(Desk& desk);
    /// The current printer. Looking for printers can take seconds, so that is left until one is needed.
    QPrinter& device() const;

    void print(Station& station, const QString& layout, const report::Document& document,
               report::PageRange range) override;
    void preview(Station& station, const QString& layout, const report::Document& document) override;
    void convert(Station& station, const QString& layout, const report::Document& document) override;
    std::optional<report::PageRange> askPages(Station& station, int total) override;
    bool setUpPage() override;
    bool choosePrinter() override;
    PrinterSetup setup() const override;

private:
    std::optional<Value> run(const QString& window, Values arguments, std::any details = {});
    void requirePrinter() const;

    QPointer<Desk> desk_;
    mutable std::unique_ptr<QPrinter> device_;
    bool paperIsChosen_ = false;
};

} // namespace nv
