#pragma once

#include "core/station.h"
#include "touchpanel/panel_settings.h"

namespace nv::touch {

struct Decimals {
    explicit Decimals(const Settings& settings);

    int cQtydec; ///< Of quantities.
    int cPridec; ///< Of unit prices.
    int cAmodec; ///< Of amounts, totals and tax.

    /// Quantity times unit price.
    Decimal amountOf(const Row& line) const;
};

/// `percent` per cent of `amount`. A discount is given as the percentage paid: 80 leaves four fifths.
Decimal percentOf(Decimal amount, Decimal percent, int decimals);

/// The quotient of two numbers above zero, cut to `decimals`.
Decimal cutQuotient(Decimal dividend, Decimal divisor, int decimals);

void report(Station& station, const Error& failure);
/// Runs a touch. A failure is shown and gives false; none reaches the host.
bool attempt(Station& station, const std::function<void()>& touch);

} // namespace nv::touch
