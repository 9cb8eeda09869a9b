/*
 * Holds the rounding and the failure handling that the touches share, with the numbers of decimals
 * read from the settings.
 */
#include "touchpanel/rules/conventions.h"

namespace nv::touch {

Decimals::Decimals(const Settings& settings)
    : cQtydec(settings.number(setting::receiptQuantityDecimals)),
      cPridec(settings.number(setting::receiptPriceDecimals)), cAmodec(settings.number(setting::amountDecimals)) {}

Decimal Decimals::amountOf(const Row& line) const {
    return (line.number("tradeqty") * line.number("saleprice")).rounded(cAmodec);
}

Decimal percentOf(Decimal amount, Decimal percent, int decimals) {
    return (amount * percent).dividedBy(100, decimals);
}

// 2 / 3 without decimals becomes 0.6666666667 and is cut to 0, where plain rounding would give 1.
Decimal cutQuotient(Decimal dividend, Decimal divisor, int decimals) {
    // So many spare places that rounding the last cannot carry into those kept.
    constexpr int sparePlaces = 10;
    return dividend.dividedBy(divisor, decimals + sparePlaces).truncated(decimals);
}

// A `Refusal` is shown as it stands; every other error gets a leading W.
void report(Station& station, const Error& failure) {
    station.msgbox(dynamic_cast<const Refusal*>(&failure) ? failure.message() : 'W' + failure.message());
}

bool attempt(Station& station, const std::function<void()>& touch) {
    try {
        touch();
        return true;
    } catch (const Error& failure) {
        report(station, failure);
        return false;
    }
}

} // namespace nv::touch
