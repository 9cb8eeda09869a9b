#pragma once

#include "platform/store/store.h"

namespace nv {

class Settings;

/// The kind of invoice a quotation is for, `taxmark`. Only the triplicate kind adds tax by itself.
enum class TaxKind { None = 0, Triplicate = 1, Duplicate = 2, ZeroTax = 3 };

/// How the settings of the office shape a quotation's figures.
struct QuotationRules {
    int priceDecimals = 2;
    int totalDecimals = 0;
    /// The clerk may type the tax. A zero tax of the triplicate kind is still worked out.
    bool taxTyped = false;

    static QuotationRules of(const Settings& settings);
};

/// The tax of the triplicate kind: 5 % of the subtotal, to the nearest whole unit.
Decimal standardTax(Decimal amount);
/// `rate` percent of the subtotal, to the nearest whole unit.
Decimal taxAtRate(Decimal amount, Decimal rate);

/// A new quotation is dated today, of the office's tax kind, and in its home currency at a rate of one.
void startQuotation(Row& quotation, const Settings& settings, Date today);

/// A line counts when it has a number and goods. The others are dropped at the save.
bool countsInQuotation(const Row& line);

/// The quantity at the price, to the total decimals.
Decimal lineAmount(const Row& line, const QuotationRules& rules);
/// What each unit earns: the price less the cost.
Decimal unitProfit(const Row& line);

/// Works out the subtotal, cost, profit, margin, tax and total of a quotation from the lines that count.
void totalQuotation(Row& quotation, const Cursor& lines, const QuotationRules& rules);

/// Makes a quotation fit to store: lines that do not count go first, so that the totals are those of the lines kept;
/// each line's profit is its price less its cost; every line takes the quotation's number, customer, date, currency
/// and rate.
void completeQuotation(Row& quotation, Cursor& lines, const QuotationRules& rules);

/// The payment terms written for a customer: "貨到" or "月結", the days in three places, " 天內期票".
QString paymentTerms(const Row& customer);

/// A line takes from its goods what it lacks: the standard price, as the base of discounts and, as `price` says, as
/// the price quoted; the cost, the units and their sizes. What the line holds already stays.
void fillFromGoods(Row& line, const Row& goods, const std::optional<Decimal>& price);

/// The price last quoted to the customer for the goods, when there is one.
std::optional<Decimal> latestPrice(Store& store, const QString& customer, const QString& goods);

/// The price a new line of the goods is quoted at, as the office has set it: the standard price, or the one last
/// quoted to the customer and else the standard one; or none.
std::optional<Decimal> quotedPrice(Store& store, const Settings& settings, const QString& customer, const Row& goods);

/// All the goods, each with a quantity of one and not ticked, for the clerk to choose among.
Cursor goodsOnOffer(Store& store);

/// The goods ticked among those on offer become lines at the end, in place of the blank ones. A line's cost is in the
/// quotation's currency, and its price as `quotedPrice` gives it.
void addTickedGoods(Store& store, const Settings& settings, const Row& quotation, Cursor& lines, const Cursor& offered,
                    const QuotationRules& rules);

/// The earlier quotation lines of a customer for the goods, newest first.
Cursor priceHistory(Store& store, const QString& customer, const QString& goods);

/// `discount` percent of the standard price, to the price decimals.
void applyDiscount(Row& line, Decimal discount, const QuotationRules& rules);

/// The quantity from large, middle and loose units.
Decimal quantityFromUnits(const Row& line);

/// Turns prices that include the 5 % tax into net prices. The quotation becomes of the triplicate kind, and its tax is
/// what the subtotal lost.
void convertToNetPrices(Row& quotation, Cursor& lines, const QuotationRules& rules);

/// Quotations of a period, and of one customer unless that is blank, with the customer's name; those whose customer
/// is unknown are left out.
Cursor quotationsDated(Store& store, Date from, Date to, const QString& customer);

} // namespace nv
