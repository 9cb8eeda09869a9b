/*
 * Works out the figures of a quotation and fills its lines from goods and earlier prices.
 * QuotationRules carries the office's decimals and tax choice into the calculations, and
 * totalQuotation is where the line amounts become subtotal, margin, tax and total. A quotation
 * starts in startQuotation, gains lines through addTickedGoods and is made ready by
 * completeQuotation, which drops lines before it totals. The functions change the rows and cursors
 * passed in and write nothing to the store, which is only read.
 */
#include "contacts/rules/quotations.h"

#include "core/settings.h"

namespace nv {
namespace {

// In percent. Both standardTax and convertToNetPrices use it, so adding the tax and taking it out
// stay at the same rate.
const Decimal taxRate = 5;
constexpr int marginDecimals = 4;

// Multiplies first and rounds once, in the division: 1025 at 5 with no decimals is 5125 / 100 =
// 51.25, which gives 51.
Decimal percentOf(Decimal amount, Decimal rate, int decimals) {
    return (amount * rate).dividedBy(100, decimals);
}

Decimal lineTotal(const Row& line, const char* unitField, int decimals) {
    return (line.number("tradeqty") * line.number(unitField)).rounded(decimals);
}

void fillWhenBlank(Row& line, const char* field, const Row& goods) {
    if (line.isBlank(field))
        line.set(field, goods[field]);
}

} // namespace

QuotationRules QuotationRules::of(const Settings& settings) {
    // The setting says that the tax is computed, the rule that it is typed, hence the negation.
    return {.priceDecimals = settings.number(setting::priceDecimals),
            .totalDecimals = settings.number(setting::totalDecimals),
            .taxTyped = !settings.isOn(setting::quotationTaxComputed)};
}

Decimal standardTax(Decimal amount) {
    return taxAtRate(amount, taxRate);
}

Decimal taxAtRate(Decimal amount, Decimal rate) {
    return percentOf(amount, rate, 0);
}

void startQuotation(Row& quotation, const Settings& settings, Date today) {
    const QString kind = settings.text(setting::defaultTaxKind);
    // The setting counts one lower than the stored taxmark: "0" is stored as 1, "1" as 2 and "2"
    // as 3. Any other text gives None, 0.
    const TaxKind taxKind = kind == "0"   ? TaxKind::Triplicate
                            : kind == "1" ? TaxKind::Duplicate
                            : kind == "2" ? TaxKind::ZeroTax
                                          : TaxKind::None;
    const QString currency = settings.text(setting::homeCurrency).trimmed();
    quotation.set("datadate", today).set("taxmark", static_cast<int>(taxKind)).set("exrate", 1);
    quotation.set("curtype", currency.isEmpty() ? "NTD" : currency);
}

bool countsInQuotation(const Row& line) {
    return !line.isBlank("line_no") && !line.isBlank("goodno");
}

Decimal lineAmount(const Row& line, const QuotationRules& rules) {
    return lineTotal(line, "saleprice", rules.totalDecimals);
}

Decimal unitProfit(const Row& line) {
    return line.number("saleprice") - line.number("cost");
}

// Lines that do not count are skipped, so this also works on a quotation still being edited. Each
// figure is rounded per line before it is added. Totprofit can therefore differ from amount less
// totcost: one piece at 1.4 that costs 0.7, without decimals, gives amount 1, cost 1 and profit 1.
void totalQuotation(Row& quotation, const Cursor& lines, const QuotationRules& rules) {
    Decimal amount, cost, profit;
    for (const Row& line : lines) {
        if (!countsInQuotation(line))
            continue;
        amount += lineAmount(line, rules);
        cost += lineTotal(line, "cost", rules.totalDecimals);
        profit += (line.number("tradeqty") * unitProfit(line)).rounded(rules.totalDecimals);
    }
    quotation.set("amount", amount).set("totcost", cost).set("totprofit", profit);
    // A fraction, not a percentage: profit 250 on 1000 gives 0.25. A zero subtotal gives a margin
    // of zero instead of a division by zero.
    quotation.set("prate", amount.isZero() ? Decimal() : profit.dividedBy(amount, marginDecimals));

    const bool triplicate = quotation.integer("taxmark") == static_cast<int>(TaxKind::Triplicate);
    // A typed tax is kept for every tax kind. When the tax is not typed it starts at zero, and
    // only the triplicate kind raises it, so changing to another kind clears an earlier tax.
    Decimal tax = rules.taxTyped ? quotation.number("tax") : Decimal();
    if (triplicate && (!rules.taxTyped || tax.isZero()))
        tax = standardTax(amount);
    quotation.set("tax", tax).set("tamount", amount + tax);
}

void completeQuotation(Row& quotation, Cursor& lines, const QuotationRules& rules) {
    lines.removeIf([](const Row& line) { return !countsInQuotation(line); });
    for (Row& line : lines)
        line.set("profit", unitProfit(line));
    totalQuotation(quotation, lines, rules);
    // Copied after the totals, to the kept lines only. The reports and the price history read
    // customer and date from qitem itself, so these copies must agree with the quotation.
    for (const char* field : {"quotno", "ctmno", "datadate", "curtype", "exrate"})
        lines.setAll(field, quotation[field]);
}

QString paymentTerms(const Row& customer) {
    const QString when = customer.integer("paytype") == 1 ? "貨到" : "月結";
    // A paytype of 1 gives the first wording, any other the second. With payday 30 the number
    // becomes " 30", so the second reads "月結 30 天內期票".
    return when + QString::number(customer.integer("payday")).rightJustified(3) + " 天內期票";
}

void fillFromGoods(Row& line, const Row& goods, const std::optional<Decimal>& price) {
    // Saleprice2 decides for both prices: while it is blank, the two are set together, and a
    // missing `price` is written as 0.
    if (line.isBlank("saleprice2")) {
        line.set("saleprice2", goods["listprice"]);
        line.set("saleprice", price.value_or(Decimal()));
    }
    for (const char* field : {"cost", "punit1", "punit2", "unit", "pquan1", "pquan2"})
        fillWhenBlank(line, field, goods);
}

Cursor priceHistory(Store& store, const QString& customer, const QString& goods) {
    // Lines of the same day are ordered by rid, highest first; latestPrice relies on this when it
    // takes the first row.
    return store.select("SELECT qitem.quotno, qitem.datadate, qitem.ctmno,"
                        " (SELECT ctmname FROM ctm WHERE ctm.ctmno = qitem.ctmno) AS ctmname, qitem.saleprice"
                        " FROM qitem WHERE qitem.ctmno = ? AND qitem.goodno = ?"
                        " ORDER BY qitem.datadate DESC, qitem.rid DESC",
                        {customer, goods});
}

std::optional<Decimal> latestPrice(Store& store, const QString& customer, const QString& goods) {
    const Cursor history = priceHistory(store, customer, goods);
    if (history.isEmpty())
        return std::nullopt;
    return history.at(0).number("saleprice");
}

std::optional<Decimal> quotedPrice(Store& store, const Settings& settings, const QString& customer, const Row& goods) {
    const QString source = settings.text(setting::quotationPriceSource);
    if (source == "0")
        return goods.number("listprice");
    if (source == "1")
        return latestPrice(store, customer, goods.text("goodno")).value_or(goods.number("listprice"));
    // With any other setting no price is proposed, and fillFromGoods writes 0 into a new line.
    return std::nullopt;
}

Cursor goodsOnOffer(Store& store) {
    // Tradeqty and selmark are constants of the query, not columns of goods. They exist for the
    // clerk to change in the cursor, and addTickedGoods reads them back.
    return store.select("SELECT goodno, goodname, spec, unit, listprice, 1 AS tradeqty, 0 AS selmark"
                        " FROM goods ORDER BY goodno");
}

void addTickedGoods(Store& store, const Settings& settings, const Row& quotation, Cursor& lines, const Cursor& offered,
                    const QuotationRules& rules) {
    const Decimal rate = quotation.isBlank("exrate") ? Decimal(1) : quotation.number("exrate");
    const QString customer = quotation.text("ctmno");
    lines.removeIf([](const Row& line) { return line.isBlank("goodno"); });
    for (const Row& ticked : offered) {
        if (!ticked.flag("selmark"))
            continue;
        const std::optional<Row> goods = store.find("goods", "goodno", ticked["goodno"]);
        if (!goods)
            continue;
        Row& line = lines.append();
        line.set("goodno", ticked["goodno"]).set("tradeqty", ticked["tradeqty"]);
        // Set before fillFromGoods, which fills only a blank cost and would otherwise bring in the
        // unconverted one. A cost of 320 at a rate of 32 becomes 10.
        line.set("cost", goods->number("cost").dividedBy(rate, rules.priceDecimals));
        fillFromGoods(line, *goods, quotedPrice(store, settings, customer, *goods));
    }
    // Renumbering comes last, since blank lines have gone and new ones have no number yet;
    // countsInQuotation drops a line without one.
    lines.renumber("line_no");
}

void applyDiscount(Row& line, Decimal discount, const QuotationRules& rules) {
    line.set("discrate", discount);
    // The discount is the share that remains: 85 on a standard price of 200 gives 170. It starts
    // from saleprice2, so applying it again does not compound.
    line.set("saleprice", percentOf(line.number("saleprice2"), discount, rules.priceDecimals));
}

Decimal quantityFromUnits(const Row& line) {
    // For example 2 units of 12, 3 units of 4 and 5 loose ones make 24 + 12 + 5 = 41.
    return line.number("pqty1") * line.number("pquan1") + line.number("pqty2") * line.number("pquan2") +
           line.number("pqty4");
}

// Ten pieces at 105 total 1050 before; the price becomes 100, the subtotal 1000 and the tax 50, so
// the total is 1050 again. Each call divides the prices anew, so it must run once for prices that
// include tax.
void convertToNetPrices(Row& quotation, Cursor& lines, const QuotationRules& rules) {
    const QuotationRules computed{rules.priceDecimals, rules.totalDecimals, true};
    totalQuotation(quotation, lines, computed);
    const Decimal before = quotation.number("amount");
    for (Row& line : lines)
        line.set("saleprice", (line.number("saleprice") * 100).dividedBy(100 + taxRate, rules.priceDecimals));
    quotation.set("taxmark", static_cast<int>(TaxKind::Triplicate)).set("tax", 0);
    totalQuotation(quotation, lines, computed);
    // Replaces the tax that totalQuotation has just worked out from the net subtotal. Taking the
    // difference puts what the rounding of unit prices shifted into the tax, so that the total
    // stays at the earlier amount.
    const Decimal tax = (before - quotation.number("amount")).rounded(0);
    quotation.set("tax", tax).set("tamount", quotation.number("amount") + tax);
}

Cursor quotationsDated(Store& store, Date from, Date to, const QString& customer) {
    QString sql = "SELECT quot.quotno, quot.datadate, quot.ctmno, ctm.ctmname, quot.amount, quot.tax, quot.tamount,"
                  " quot.vaidity FROM quot JOIN ctm ON ctm.ctmno = quot.ctmno"
                  " WHERE quot.datadate BETWEEN ? AND ?";
    Values parameters{from, to};
    if (!customer.trimmed().isEmpty()) {
        sql += " AND quot.ctmno = ?";
        parameters.push_back(customer);
    }
    return store.select(sql + " ORDER BY quot.datadate, quot.quotno", parameters);
}

} // namespace nv
