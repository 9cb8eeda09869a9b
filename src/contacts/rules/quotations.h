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

/// A line counts when it has a number and goods. The others are dropped at the save.
bool countsInQuotation(const Row& line);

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
