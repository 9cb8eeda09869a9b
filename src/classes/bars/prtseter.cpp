/*
 * Builds the print bar and turns its clicks into print runs. Each output button hands `runbtn_`
 * its mode with the page range 0 to 0, and a right click on the print button asks for a range
 * first. The other buttons set up the printer, open the adjustment window or log and finish the
 * form.
 */
#include "classes/bars/prtseter.h"

#include "classes/dialogs/getppage.h"
#include "classes/forms/stdforms.h"
#include "core/reporting/printer.h"
#include "core/reporting/printer_setup.h"

namespace nv {

void setUpPrinter(Station& station) {
    // The setting decides between the program's own dialog and the page set-up of the station's
    // printer port.
    if (station.settings().isOn(setting::ownPageSetup))
        setprinter(station);
    else
        station.ports().printer->setUpPage();
}

prtseter::prtseter(stdforms& form, std::function<void(const PrintRun&)> runbtn)
    : Strip(form, "prtseter"), runbtn_(std::move(runbtn)) {
    const auto button = [&](const char* name, const char* icon, const char* caption, const char* english,
                            Action action) -> scmdbtn& {
        return add(form.button(name, station().text(caption, english), std::move(action)).icon(icon).flat());
    };
    // Makes the click handler for one mode. Only an export gets a name: the program `abc` gives
    // "ex_abc".
    const auto output = [this](PrintMode mode) {
        return [this, mode] {
            runbtn_({mode, 0, 0, mode == PrintMode::Export ? "ex_" + this->form().programName() : QString()});
        };
    };
    widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    button("prtbtn", "print", "印表列印\\<W", "   Print\\<W", output(PrintMode::Printer))
        .needs(Right::ToPrinter)
        .tip(station().text("按左鍵列印至印表機,按右鍵可選擇列印頁數",
                            "Press the left button to print to a printer, right-click to select print pages"))
        .onRightClick([this] { printRange(); });
    button("prvbtn", "preview", "螢幕預視\\<V", "  Preview\\<V", output(PrintMode::Preview))
        .needs(Right::Preview)
        .prominent();
    button("trsbtn", "convert", "報表轉檔\\<T", "  Convert\\<T", output(PrintMode::Convert)).needs(Right::Convert);
    // The button is added even when the setting hides it.
    button("exportbtn", "export", "資料匯出\\<E", "DataExprot\\<E", output(PrintMode::Export))
        .needs(Right::Export)
        .setVisible(!form.settings().isOn(setting::exportButtonHidden));
    button("prtsetbtn", "printer_setup", "印表機設定\\<X", " Print Set\\<X", [this] { setUpPrinter(station()); })
        .needs(Right::PrinterSetup)
        .onRightClick([this] { station().ports().printer->choosePrinter(); });
    button("prgsetbtn", "adjust", "程式調整\\<G", "  Modify\\<G", [&form] {
        form.openAdjustmentWindow();
    }).needs(Right::Adjust);
    addStretch();
    button("exitbtn", "close", " 結束離開\\<H", "   Exit\\<H", [this] { leave(); }).cancels();
    // Must follow the last `button` call to reach them all. The form may hold command buttons
    // elsewhere, so those outside this strip are skipped.
    for (scmdbtn* member : form.controlsOf<scmdbtn>())
        if (member->container() == this)
            member->stacked();
}

void prtseter::printRange() {
    const auto scope = askPageScope(form(), station().text("列印頁數選擇視窗", "Print pages to select"));
    // Without an answer from the dialog nothing is printed.
    if (!scope)
        return;
    // "3-7" gives 3 for part 0 and 7 for part 1. A scope without a hyphen gives 0 for both, the
    // same range that a left click passes.
    const auto page = [&](int part) {
        return scope->contains('-') ? Value(scope->section('-', part, part)).integer() : 0;
    };
    runbtn_({PrintMode::Printer, page(0), page(1)});
}

void prtseter::leave() {
    // Logged under the exit button's name before the form is finished.
    form().log(station().text("離開列印", "Quit print"), "exitbtn");
    form().finish();
}

} // namespace nv
