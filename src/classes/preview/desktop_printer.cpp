/*
 * Prints documents on a desktop printer, and opens the windows that preview or convert them or ask
 * for a page range. Printing, page setup and the printer's description all work on one QPrinter,
 * which is made on first use and replaced when the user picks another printer. A flag remembers
 * whether the user has confirmed a paper, and decides whether a job is fitted to that paper or
 * brings its own. The windows open through the desk, so showOn() must come before them; print()
 * does not need it.
 */
#include "classes/preview/desktop_printer.h"

#include "classes/preview/preview.h"
#include "platform/report/page_painter.h"

#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

namespace nv {
namespace {

constexpr int pagesBetweenNotices = 10;

/// Layouts and site programs number the trays as printer drivers do: 1 is the upper one, 7 the automatic choice.
constexpr std::pair<int, QPrinter::PaperSource> trays[] = {
    {1, QPrinter::Upper},       {2, QPrinter::Lower},          {3, QPrinter::Middle},         {4, QPrinter::Manual},
    {5, QPrinter::Envelope},    {6, QPrinter::EnvelopeManual}, {7, QPrinter::Auto},           {8, QPrinter::Tractor},
    {9, QPrinter::SmallFormat}, {10, QPrinter::LargeFormat},   {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
    {15, QPrinter::FormSource}};

/// Moves what is printed into `room`, and makes it smaller only when moving is not enough.
QTransform fittedInto(const QRectF& room, const report::Document& document) {
    const QRectF used = document.usedArea();
    // A document with nothing on it has no area to divide by, so it gets the identity transform.
    if (used.isEmpty())
        return {};
    const double scale = std::min({1.0, room.width() / used.width(), room.height() / used.height()});
    // The right limit is applied first and the left one last. In a room from 20 to 575, a print
    // 400 wide that starts at 10 moves to 20, and one that starts at 300 moves back to 175.
    const double left = std::max(room.left(), std::min(used.left(), room.right() - used.width() * scale));
    const double top = std::max(room.top(), std::min(used.top(), room.bottom() - used.height() * scale));
    // The steps take effect from last to first: the used corner goes to the origin, is scaled
    // there, and is then moved to its place.
    return QTransform::fromTranslate(left, top).scale(scale, scale).translate(-used.left(), -used.top());
}

} // namespace

DesktopPrinter::DesktopPrinter() = default;
DesktopPrinter::~DesktopPrinter() = default;

// Only the address is kept, so the desk must outlive its use here.
void DesktopPrinter::showOn(Desk& desk) {
    desk_ = &desk;
}

// The printer is made at the first call, even from const methods. choosePrinter() replaces it, so
// a reference must not be kept across that call.
QPrinter& DesktopPrinter::device() const {
    if (!device_)
        device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *device_;
}

void DesktopPrinter::requirePrinter() const {
    // A device that writes to a file needs no printer name, so either of the two is enough.
    if (device().printerName().isEmpty() && device().outputFileName().isEmpty())
        throw Refusal("W這台電腦尚未安裝印表機;可改用「報表轉檔」轉成PDF檔");
}

void DesktopPrinter::print(Station& station, const QString& layout, const report::Document& document,
                           report::PageRange range) {
    // The range is checked before the printer, so a wrong page number is reported even on a
    // computer without one.
    const report::Document pages = document.part(range);
    if (pages.pages.empty())
        throw Refusal(
            QString("W報表共 %1 頁,沒有第 %2 至 %3 頁").arg(document.pageCount()).arg(range.first).arg(range.last));
    requirePrinter();

    QPrinter& printer = device();
    const QPageLayout chosen = printer.pageLayout();
    // The job's settings must not stay on the shared device. The copies and the tray are read now,
    // before they are changed below, and the guard puts them back on every way out, also when
    // painting throws.
    const auto restore = qScopeGuard([&, copies = printer.copyCount(), tray = printer.paperSource()] {
        printer.setFullPage(false);
        printer.setPageLayout(chosen);
        printer.setCopyCount(copies);
        printer.setPaperSource(tray);
        station.msgbox("C");
    });
    printer.setDocName(pages.title.isEmpty() ? layout : pages.title);
    // A count of zero or less leaves the printer's own setting.
    if (pages.printer.copies > 0)
        printer.setCopyCount(pages.printer.copies);
    // A tray number that is not in the table changes nothing.
    for (const auto& [number, tray] : trays)
        if (number == pages.printer.paperSource)
            printer.setPaperSource(tray);

    const QPageLayout wanted = report::pageLayoutOf(pages);
    // The orientation must be set before the printable area is read, or the document would be
    // fitted to the page turned the other way. That area must also be read before full page is
    // switched on, since it then covers the whole sheet, margins included.
    printer.setPageOrientation(wanted.orientation());
    const QTransform placing =
        paperIsChosen_ ? fittedInto(printer.pageLayout().paintRectPoints(), pages) : QTransform();
    printer.setFullPage(true);
    // A paper that the user has confirmed keeps its size; otherwise the document's own is used,
    // unmoved and unscaled.
    if (!paperIsChosen_)
        printer.setPageSize(wanted.pageSize());
    // A job that has begun cannot be taken back here, so this notice has no cancel button.
    const auto notice = [&](int done, int total) {
        // The notice comes before pages 1, 11, 21 and so on, as `done` counts from 0.
        if (done % pagesBetweenNotices == 0)
            station.msgbox(station.text("C列印中 %1/%2", "CPrinting %1/%2").arg(done + 1).arg(total));
        return true;
    };
    report::paintPages(pages, printer, notice, placing);
}

std::optional<Value> DesktopPrinter::run(const QString& window, Values arguments, std::any details) {
    if (!desk_)
        throw Error("主視窗尚未開啟,無法顯示 " + window);
    return desk_->run(
        window, {.arguments = std::move(arguments), .details = std::move(details), .opener = desk_->activeWindow()});
}

void DesktopPrinter::preview(Station&, const QString& layout, const report::Document& document) {
    // The window gets the document's address, not a copy, so the document must stay alive for as
    // long as the window uses it. The same holds for convert().
    run("preview", {}, Previewed{layout, &document});
}

void DesktopPrinter::convert(Station&, const QString& layout, const report::Document& document) {
    run("nvpreview", {}, Previewed{layout, &document});
}

std::optional<report::PageRange> DesktopPrinter::askPages(Station&, int total) {
    const auto range = run("getpageno", {total});
    if (!range)
        return std::nullopt;
    // The answer is a text such as "3-7", which gives pages 3 to 7. A part that is not a number
    // becomes 0.
    return report::PageRange{range->text().section('-', 0, 0).toInt(), range->text().section('-', 1).toInt()};
}

bool DesktopPrinter::setUpPage() {
    requirePrinter();
    const bool confirmed = QPageSetupDialog(&device(), desk_).exec() == QDialog::Accepted;
    // Cancelling does not take back a paper confirmed earlier; only the choice of another printer
    // does.
    paperIsChosen_ |= confirmed;
    return confirmed;
}

bool DesktopPrinter::choosePrinter() {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty())
        throw Refusal("W這台電腦尚未安裝印表機");
    bool confirmed = false;
    // A printer that is not in the list gives -1, which becomes 0 and preselects the first name.
    const int current = std::max(0, static_cast<int>(names.indexOf(device().printerName())));
    const QString name = QInputDialog::getItem(desk_, "選擇印表機", "印表機名稱", names, current, false, &confirmed);
    if (confirmed) {
        // The new device starts with its own defaults, so the paper confirmed for the old one no
        // longer counts and the flag is cleared with it.
        device_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        paperIsChosen_ = false;
    }
    return confirmed;
}

PrinterSetup DesktopPrinter::setup() const {
    const QPrinter& printer = device();
    const QPrinterInfo info(printer);
    QPageLayout page = printer.pageLayout();
    // The units are changed on a copy, so the margins are reported in millimetres while the device
    // keeps its own units.
    page.setUnits(QPageLayout::Millimeter);
    // The tray table is read backwards here: Manual gives 4, and a source that it does not list
    // gives 0.
    const auto tray = std::ranges::find(trays, printer.paperSource(), [](const auto& each) { return each.second; });
    return {.name = printer.printerName(),
            .driver = info.makeAndModel(),
            .port = info.location(),
            .isDefault = info.isDefault(),
            .paperName = page.pageSize().name(),
            .paperCode = page.pageSize().windowsId(),
            .paper = page.pageSize().size(QPageSize::Millimeter),
            .landscape = page.orientation() == QPageLayout::Landscape,
            .margins = page.margins(),
            .smallestMargins = page.minimumMargins(),
            .copies = printer.copyCount(),
            .paperSource = tray == std::end(trays) ? 0 : tray->first,
            .resolution = printer.resolution()};
}

} // namespace nv
