/*
 * Turns a tile's code into goods and works out their price. `readCode` yields the goods with any
 * price and remark held in the barcode, and `tilePrice` takes that result, so it needs goods that
 * were found. Through the helpers a price of 0 means "no price of its own", and `tilePrice` alone
 * replaces it with the list price.
 */
#include "touchpanel/rules/tile_pricing.h"

#include "platform/values/big5.h"

namespace nv::touch {

namespace {

namespace panel = setting::panel;

enum class PricingRule { ListPrice, DealerPrice, GoodsDiscount, CustomerDiscount, CustomerPriceList };

// Positions count from 1, so a start of 0 or less means that the barcode has no such part. A
// negative length is read as 0.
QString stretch(const Settings& settings, const QString& code, const Setting& start, const Setting& length) {
    const int position = settings.number(start);
    return position < 1 ? QString() : big5::mid(code, position, std::max(settings.number(length), 0)).trimmed();
}

// Levels 1 and up pick `listprice1`, `listprice2` and so on. A level of 7 on a tile with 5 levels
// gives 0, which ends as the list price.
Decimal dealerPrice(const Till& till, const TileProfile& profile, const Row& goods, const Row& customer) {
    const int level = !profile.plain && till.isOn(panel::noDealerPrices) ? 0 : customer.integer("outside");
    if (level > profile.dealerLevels)
        return 0;
    return goods.number(level > 0 ? QString("listprice%1").arg(level) : QString("listprice"));
}

// A price without an end date stays valid, and one with an end date holds through that day.
Decimal listedForCustomer(const Till& till, Source& source, const Row& goods) {
    const Row listed =
        source.firstOrEmpty("cgitem", {{"goodno", goods["goodno"]}, {"ctmno", till.order.boxes.customer.trimmed()}});
    const bool valid = listed.isBlank("edate") || listed.date("edate") >= Date(till.station.now().date());
    return valid ? listed.number("saleprice") : 0;
}

/// 0 leaves it to the list price.
Decimal priceByRule(const Till& till, Source& source, const TileProfile& profile, const Row& goods) {
    const Row customer = customerNumbered(source, till.order.boxes.customer);
    const Decimal dealer = dealerPrice(till, profile, goods, customer);
    // The discount is taken off the dealer price, not the list price. A row without a rate counts
    // as 100 percent, which leaves the dealer price as it is.
    const auto discountOf = [&](const Row& row) {
        return percentOf(dealer, row.flag("discrate") ? row.number("discrate") : 100, till.decimals().cPridec);
    };
    switch (static_cast<PricingRule>(till.station.settings().number(profile.pricingRule))) {
    case PricingRule::DealerPrice:
        return dealer;
    case PricingRule::GoodsDiscount:
        return discountOf(goods);
    case PricingRule::CustomerDiscount:
        return discountOf(customer);
    case PricingRule::CustomerPriceList:
        return profile.plain ? 0 : listedForCustomer(till, source, goods);
    default:
        return 0;
    }
}

} // namespace

ReadCode readCode(const Till& till, Source& source, const TileProfile& profile, const QString& code) {
    ReadCode read;
    if (profile.fullRules && till.isOn(panel::compositeBarcodes)) {
        const Settings& settings = till.station.settings();
        read.remark = stretch(settings, code, panel::barcodeRemarkStart, panel::barcodeRemarkLength);
        read.goods = findGoods(source, stretch(settings, code, panel::barcodeGoodsStart, panel::barcodeGoodsLength));
        if (read.goods)
            read.price = Decimal::leading(stretch(settings, code, panel::barcodePriceStart, panel::barcodePriceLength));
    }
    // Also reached when the goods part of a composite barcode finds nothing; the remark read above
    // is kept.
    if (!read.goods)
        read.goods = findGoods(source, code);
    return read;
}

Decimal tilePrice(const Till& till, Source& source, const TileProfile& profile, const ReadCode& read) {
    const Row& goods = *read.goods;
    const Decimal listed = goods.number("listprice");
    // Discount goods keep their negative list price, whatever the pricing rule says.
    const bool isDiscount = profile.fullRules && listed < 0 && goods.text("kindno").startsWith("折扣");
    const Decimal price = read.price ? *read.price : isDiscount ? listed : priceByRule(till, source, profile, goods);
    return price.isZero() ? listed : price;
}

// Relies on the bounds rising from tier to tier. With bounds 10 and 50, a quantity of 10 pays
// `mprice1`, 11 pays `mprice2`, and 80 also pays `mprice2`. A bound of 0 marks an unused tier.
Decimal batchPrice(const Row& goods, Decimal quantity) {
    constexpr int tiers = 10;
    Decimal price = goods.number("listprice");
    for (int tier = 1; tier <= tiers; ++tier) {
        const Decimal bound = goods.number(QString("maxqty%1").arg(tier));
        if (bound.isZero())
            continue;
        price = goods.number(QString("mprice%1").arg(tier));
        if (bound >= quantity)
            break;
    }
    return price;
}

} // namespace nv::touch
