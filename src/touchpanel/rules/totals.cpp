/*
 * Recomputes an order's summary boxes from its lines; the sums restart at zero, so a run can be
 * repeated after a change. The item count and the menu total are separate steps, while the tile
 * total also fills the header's invoice amounts. Both totals go through taxOn, which depends on
 * the invoice kind and tax already in the boxes.
 */
#include "touchpanel/rules/totals.h"

namespace nv::touch {

namespace {

constexpr int standardTaxRate = 5;

LineNames namesFor(const Till& till, const MenuTotalling& rules) {
    return rules.followsEnglishMode ? till.shortMenuNames() : LineNames{};
}

/// Tax is added on a three-part invoice; with any other kind the tax box stands.
Decimal taxOn(const Till& till, Decimal base, Decimal rate, bool english) {
    const OrderBoxes& boxes = till.order.boxes;
    const bool added = boxes.invoiceKind.trimmed() == (english ? "Plus_tax" : "三聯");
    return added ? percentOf(base, rate, till.decimals().cAmodec) : boxes.tax;
}

struct InvoiceAmounts {
    Decimal taxable;
    Decimal zeroRated;
};

// A zero-rated line also counts as taxable unless its goods carry `notaxmk`, so the caller
// subtracts one sum from the other. A line of 100 with `zmark` 1 and no other mark gives 100 and
// 100, a tax base of 0.
InvoiceAmounts amountsByGoods(const Till& till, Source& source) {
    const Decimals decimals = till.decimals();
    InvoiceAmounts amounts;
    for (const Row& line : till.order.opitem_v) {
        const Row goods =
            failingWith("S 通道無法建立，請重新進入系統。", [&] { return goodsNumbered(source, line.text("goodno")); });
        if (!goods.flag("notaxmk"))
            amounts.taxable += decimals.amountOf(line);
        // `stax` is an amount per unit: 3 units at 2 take 6 off the taxable sum.
        if (goods.integer("staxmk") == 1 && !goods.flag("shmark"))
            amounts.taxable -= (line.number("tradeqty") * goods.number("stax")).rounded(decimals.cAmodec);
        if (goods.integer("zmark") == 1)
            amounts.zeroRated += decimals.amountOf(line);
    }
    return amounts;
}

} // namespace

void countItems(Till& till, const MenuTotalling& rules) {
    const LineNames names = namesFor(till, rules);
    Decimal count;
    for (const Row& line : till.order.opitem_v) {
        const QString kind = kindOf(line);
        const QString name = line.text("goodname2").trimmed();
        const bool ofSetMeal = rules.setLinesByMark ? kind == names.attached : name.startsWith('-');
        const bool cancelled = kind == mark::cancelled && !rules.cancelledLinesAreItems;
        // Quantities are rounded line by line before they are added, so two lines of 1.6 count as
        // 4, not 3.
        if (!ofSetMeal && !cancelled && kind != names.discount && name != names.serviceCharge)
            count += line.number("tradeqty").rounded(0);
    }
    till.order.boxes.itemCount = count;
}

void totalOrder(Till& till, const MenuTotalling& rules) {
    const Decimals decimals = till.decimals();
    const QString discountMark = namesFor(till, rules).discount;
    OrderBoxes& boxes = till.order.boxes;
    boxes.amount = boxes.discounts = 0;
    for (const Row& line : till.order.opitem_v) {
        boxes.amount += decimals.amountOf(line);
        // A discount line is already part of `amount`; `discounts` just shows its share and must
        // not be deducted again.
        if (kindOf(line) == discountMark)
            boxes.discounts += decimals.amountOf(line);
    }
    const bool ownRate = rules.taxRate == TaxRate::OfOrder || till.isOn(setting::panel::taxRateOfOrder);
    const Decimal rate = ownRate ? till.order.outp_v.number("taxrate") : standardTaxRate;
    const bool english = rules.followsEnglishMode && till.isOn(setting::english);
    // On a three-part invoice, 200 at 5 percent gives a total of 210, while the tax box keeps its
    // old value.
    boxes.total = boxes.amount + taxOn(till, boxes.amount, rate, english);
}

void totalOrder(Till& till, Source& source, const TileTotalling& rules) {
    const Decimals decimals = till.decimals();
    Order& order = till.order;
    OrderBoxes& boxes = order.boxes;
    boxes.lineCount = order.opitem_v.count();
    boxes.quantities = order.opitem_v.sum("tradeqty").rounded(decimals.cQtydec);
    boxes.amount = 0;
    for (const Row& line : order.opitem_v)
        boxes.amount +=
            rules.storedAmounts ? line.number("gamount").rounded(decimals.cAmodec) : decimals.amountOf(line);

    // Without taxation by goods the whole amount is taxable, so `boxes.amount` must be complete by
    // now.
    const InvoiceAmounts invoice =
        till.isOn(rules.taxByGoods) ? amountsByGoods(till, source) : InvoiceAmounts{boxes.amount, 0};
    order.outp_v.set("taxamount", invoice.taxable).set("taxamount0", invoice.zeroRated);
    boxes.tax = taxOn(till, invoice.taxable - invoice.zeroRated, standardTaxRate, false);
    boxes.total = boxes.amount + boxes.tax;
}

} // namespace nv::touch
