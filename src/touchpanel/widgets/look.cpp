#include "touchpanel/widgets/look.h"

namespace nv::touch {

namespace {

QString signedPrice(const Settings& settings, const QString& sign, Decimal price) {
    return price.isZero() ? QString() : sign + price.toString(Decimals(settings).cPridec);
}

} // namespace

Look Look::plain(const HostLook& host, int back) {
    return {back, 0, host.lcFont_Default_name, host.lnFont_Default_size};
}

Look& Look::wear(const Value& ownBack, const Value& ownFore, const QString& fontText) {
    if (ownBack.flag())
        back = ownBack.integer();
    if (ownFore.flag())
        fore = ownFore.integer();
    return wearFont(fontText);
}

Look& Look::wearFont(const QString& fontText) {
    const QStringList parts = fontText.split(',');
    if (parts.size() > 1 && !parts[0].trimmed().isEmpty())
        fontName = parts[0].trimmed();
    if (parts.size() > 2 && Value(parts[1]).number() >= 1)
        fontSize = Value(parts[1]).integer();
    return *this;
}

QFont Look::font(QFont base) const {
    if (!fontName.isEmpty())
        base.setFamilies(QStringList{fontName} + base.families());
    if (fontSize > 0)
        base.setPointSize(fontSize);
    return base;
}

QString priceText(const Settings& settings, Decimal price) {
    const bool own = settings.isOn(setting::panel::ownCurrency);
    return signedPrice(settings, (own ? settings.text(setting::panel::currencyText).trimmed() : "NT") + '$', price);
}

QString shortMenuPriceText(const Settings& settings, Decimal price) {
    return signedPrice(settings, settings.isOn(setting::panel::ownCurrency) ? "$" : "NT$", price);
}

QString addPriceText(const Settings& settings, Decimal price) {
    return signedPrice(settings, "+", price);
}

} // namespace nv::touch
