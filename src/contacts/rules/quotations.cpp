#include "contacts/rules/quotations.h"

#include "core/settings.h"

namespace nv {
namespace {

const Decimal taxRate = 5;
constexpr int marginDecimals = 4;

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

bool countsInQuotation(const Row& line) {
    return !line.isBlank("line_no") && !line.isBlank("goodno");
}

void totalQuotation(Row& quotation, const Cursor& lines, const QuotationRules& rules) {
    Decimal amount, cost, profit;
    for (const Row& line : lines) {
        if (!countsInQuotation(line))
            continue;
        amount += lineTotal(line, "saleprice", rules.totalDecimals);
        cost += lineTotal(line, "cost", rules.totalDecimals);
        profit +=
            (line.number("tradeqty") * (line.number("saleprice") - line.number("cost"))).rounded(rules.totalDecimals);
    }
    quotation.set("amount", amount).set("totcost", cost).set("totprofit", profit);
    quotation.set("prate", amount.isZero() ? Decimal() : profit.dividedBy(amount, marginDecimals));

    const bool triplicate = quotation.integer("taxmark") == static_cast<int>(TaxKind::Triplicate);
    Decimal tax = rules.taxTyped ? quotation.number("tax") : Decimal();
    if (triplicate && (!rules.taxTyped || tax.isZero()))
        tax = standardTax(amount);
    quotation.set("tax", tax).set("tamount", amount + tax);
}

void completeQuotation(Row& quotation, Cursor& lines, const QuotationRules& rules) {
    lines.removeIf([](const Row& line) { return !countsInQuotation(line); });
    for (Row& line : lines)
        line.set("profit", line.number("saleprice") - line.number("cost"));
    totalQuotation(quotation, lines, rules);
    for (const char* field : {"quotno", "ctmno", "datadate", "curtype", "exrate"})
        lines.setAll(field, quotation[field]);
}

QString paymentTerms(const Row& customer) {
    const QString when = customer.integer("paytype") == 1 ? "貨到" : "月結";
    return when + QString::number(customer.integer("payday")).rightJustified(3) + " 天內期票";
}

void fillFromGoods(Row& line, const Row& goods, const std::optional<Decimal>& price) {
    if (line.isBlank("saleprice2")) {
        line.set("saleprice2", goods["listprice"]);
        line.set("saleprice", price.value_or(Decimal()));
    }
    for (const char* field : {"cost", "punit1", "punit2", "unit", "pquan1", "pquan2"})
        fillWhenBlank(line, field, goods);
}

Cursor priceHistory(Store& store, const QString& customer, const QString& goods) {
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

void applyDiscount(Row& line, Decimal discount, const QuotationRules& rules) {
    line.set("discrate", discount);
    line.set("saleprice", percentOf(line.number("saleprice2"), discount, rules.priceDecimals));
}

Decimal quantityFromUnits(const Row& line) {
    return line.number("pqty1") * line.number("pquan1") + line.number("pqty2") * line.number("pquan2") +
           line.number("pqty4");
}

void convertToNetPrices(Row& quotation, Cursor& lines, const QuotationRules& rules) {
    const QuotationRules computed{rules.priceDecimals, rules.totalDecimals, true};
    totalQuotation(quotation, lines, computed);
    const Decimal before = quotation.number("amount");
    for (Row& line : lines)
        line.set("saleprice", (line.number("saleprice") * 100).dividedBy(100 + taxRate, rules.priceDecimals));
    quotation.set("taxmark", static_cast<int>(TaxKind::Triplicate)).set("tax", 0);
    totalQuotation(quotation, lines, computed);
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
