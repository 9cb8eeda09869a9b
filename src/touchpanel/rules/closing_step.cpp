/*
 * Ends a touch: totals the order, makes the wanted line current, refreshes the host's form, then
 * writes the customer's second screen and pole. `closeTouch` picks the menu or the tile path by
 * which totalling the profile holds, and the constant profiles name the settings that switch the
 * displays and the editing. The totals have to come first, because both displays read the total
 * from the order's boxes, and the current line has to be set before the form and the displays use
 * it.
 */
#include "touchpanel/rules/closing_step.h"

#include "platform/values/big5.h"
#include "touchpanel/display/second_screen.h"

namespace nv::touch {

namespace closing {

using namespace setting::panel;

const ClosingProfile itemButton{
    .totalling = MenuTotalling{.cancelledLinesAreItems = false,
                               .followsEnglishMode = false,
                               .taxRate = TaxRate::OfOrderBySetting},
    .addsItems = true,
    .countsLines = true,
    .pole = PoleProfile{poleDisplay, poleChinese, poleWidth, poleLayout},
    .screenSummary = secondScreen,
    .screenLines = secondScreenLines,
};

// Names neither a width nor a layout for the pole, so a pole that is not Chinese gets two lines of
// 20. The box with the line count is left alone here.
const ClosingProfile shortMenuItem{
    .totalling = MenuTotalling{.setLinesByMark = true},
    .addsItems = true,
    .pole = PoleProfile{.shown = plainPoleDisplay, .chinese = plainPoleChinese, .totalLabel = "Subtotal："},
};

// Without displays or editing, such a touch only totals the order, shows it and moves the grid's
// focus.
const ClosingProfile taste{.totalling = MenuTotalling{}};

const ClosingProfile localTile{
    .totalling = TileTotalling{tileTaxByGoods},
    .pole = PoleProfile{poleDisplay, tilePoleChinese, tilePoleWidth, tilePoleLayout, PoleSwitch::FromOne},
    .screenSummary = tileSecondScreen,
    .screenLines = tileSecondScreenLines,
    .editing = tileOpensEditing,
};

// With no setting for the second screen, that screen is never written for these tiles, whatever
// the shop has set.
const ClosingProfile serverTile{
    .totalling = TileTotalling{.taxByGoods = serverTileTaxByGoods, .storedAmounts = true},
    .pole = PoleProfile{serverTilePoleDisplay, serverTilePoleChinese, serverTilePoleWidth, serverTilePoleLayout},
    .editing = serverTileOpensEditing,
};

const ClosingProfile plainTile{
    .totalling = TileTotalling{plainTileTaxByGoods},
    .pole = PoleProfile{plainPoleDisplay, plainPoleChinese},
    .editing = plainTileOpensEditing,
};

} // namespace closing

namespace {

class ClosingStep {
public:
    // Keeps references to all its arguments, so a step must not outlive the call that made it.
    ClosingStep(Till& till, const ClosingProfile& profile, const Touched& touched)
        : till_(till), order_(till.order), profile_(profile), touched_(touched),
          ofTile_(std::holds_alternative<TileTotalling>(profile.totalling)) {}

    // A refused item still gets the order totalled and shown, but the name, the quantity and the
    // item counts stay as the last sale left them.
    void closeMenuTouch(const MenuTotalling& rules) {
        if (profile_.addsItems && !touched_.refused)
            tellOfItem();
        if (!touched_.refused)
            countItems(till_, rules);
        totalOrder(till_, rules);
        order_.goToLine(touched_.currentLine);
        till_.host.showOrder();
        // Without the keypad the grid takes the focus. With it, a station that is not mobile opens
        // the keypad and a mobile one does neither.
        if (!touched_.keypad)
            till_.host.focusGrid(GridColumn::First);
        else if (!till_.variables.xChkmobile)
            till_.host.openQuantityKeypad();
        tellCustomer(order_.opitem_v.current().text("goodname2"));
        till_.host.focusGrid(GridColumn::Second);
        if (profile_.addsItems)
            till_.host.advanceGridRow();
    }

    // The name is read from the goods record of the current line. The box gets it cut to 12, the
    // pole gets it whole.
    void closeTileTouch(Source& source, const TileTotalling& rules) {
        constexpr int nameBoxWidth = 12;
        totalOrder(till_, source, rules);
        order_.goToLine(touched_.currentLine);
        const Row& line = order_.opitem_v.current();
        const QString name = goodsNumbered(source, line.text("goodno")).text("goodname");
        order_.boxes.name = big5::cut(name, nameBoxWidth);
        order_.boxes.lineNumber = line.number("line_no");
        order_.boxes.quantity = line.number("tradeqty");
        till_.host.showOrder();
        tellCustomer(name);
        if (isOn(profile_.editing))
            till_.host.editQuantityAndPrice();
    }

private:
    // A setting the profile does not name counts as off.
    bool isOn(const std::optional<Setting>& setting) const { return setting && till_.isOn(*setting); }

    // Only lines with a blank `pkno` take a new key, so keys already given stay valid. The line
    // count includes lines that a promotion or a set meal has just added.
    void tellOfItem() {
        for (Row& line : order_.opitem_v)
            if (line.isBlank("pkno"))
                line.set("pkno", order_.takeLineKey());
        order_.boxes.name = touched_.name;
        order_.boxes.quantity = 1;
        if (profile_.countsLines)
            order_.boxes.lineCount = order_.opitem_v.count();
    }

    /// The sale stands whatever becomes of the displays.
    void tellCustomer(const QString& lineName) {
        // Each display has its own attempt: when the second screen fails, the failure is reported
        // and the pole is still written.
        if (isOn(profile_.screenSummary))
            attempt(till_.station, [&] { writeSecondScreen(); });
        if (profile_.pole)
            attempt(till_.station, [&] { writePole(*profile_.pole, lineName); });
    }

    void writeSecondScreen() {
        SecondScreen screen(till_.station);
        const Row& line = order_.opitem_v.current();
        const QString heading = ofTile_ ? touched_.name : line.text("goodname2").trimmed() + line.text("rem").trimmed();
        screen.writeSummary(heading, line, order_.boxes.lineCount, order_.boxes.total);
        if (!isOn(profile_.screenLines))
            return;
        // Keys without a line are passed over. `raised` holds for the whole list: its lines are
        // refreshed when the touched line was there before, and added otherwise.
        for (const int key : touched_.lines) {
            const Row* mirrored = order_.lineWithKey(key);
            if (mirrored && touched_.raised)
                screen.refreshLine(asMirrored(*mirrored));
            else if (mirrored)
                screen.addLine(asMirrored(*mirrored));
        }
    }

    Row asMirrored(Row line) const {
        const bool addedByPromotion = line.integer("pkno") != touched_.lines.front() && kindOf(line) == mark::promoted;
        if (ofTile_)
            line.set("goodname2", touched_.name).set("bpkno", 0);
        else if (addedByPromotion)
            line.set("okind", "").set("gnote2", "");
        return line;
    }

    PoleFormat poleFormat(const PoleProfile& pole) const {
        constexpr int plainTextWidth = 20;
        const Settings& settings = till_.station.settings();
        PoleFormat format{
            .chinese = settings.isOn(pole.chinese), .fitsPlainTexts = ofTile_, .totalLabel = pole.totalLabel};
        // The plain form is set first so that a width setting above 0 can still replace the 20. A
        // Chinese pole without a layout setting keeps the defaults of `PoleFormat`.
        if (!pole.layout && !format.chinese) {
            format.width = plainTextWidth;
            format.layout = PoleLayout::TwoLines;
        }
        if (pole.layout)
            format.layout = poleLayoutOf(settings.text(*pole.layout));
        if (pole.width && settings.number(*pole.width) > 0)
            format.width = settings.number(*pole.width);
        return format;
    }

    void writePole(const PoleProfile& pole, const QString& name) {
        // `FromOne` compares as text: empty and "0" are off, "1" and "2" are on.
        const bool shown = pole.switchedBy == PoleSwitch::FromOne ? till_.station.settings().text(pole.shown) >= "1"
                                                                  : till_.isOn(pole.shown);
        // A display that is not set is skipped, as one that cannot be reached.
        if (!shown || till_.variables.pdispport.port.isEmpty())
            return;
        const Decimals decimals = till_.decimals();
        const Row& line = order_.opitem_v.current();
        const PoleFigures figures{name, line.number("tradeqty"), decimals.amountOf(line), order_.boxes.total};
        sendToPole(till_.variables.pdispport, poleWrites(poleFormat(pole), figures, decimals));
    }

    Till& till_;
    Order& order_;
    const ClosingProfile& profile_;
    const Touched& touched_;
    const bool ofTile_;
};

} // namespace

// `source` is needed for tiles only. The variant has just two alternatives, so whatever is not
// tile totalling is menu totalling.
void closeTouch(Till& till, Source& source, const ClosingProfile& profile, const Touched& touched) {
    ClosingStep step(till, profile, touched);
    if (const auto* rules = std::get_if<TileTotalling>(&profile.totalling))
        step.closeTileTouch(source, *rules);
    else
        step.closeMenuTouch(std::get<MenuTotalling>(profile.totalling));
}

} // namespace nv::touch
