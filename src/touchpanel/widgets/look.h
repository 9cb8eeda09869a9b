#pragma once

#include "touchpanel/rules/conventions.h"

#include <QFont>

namespace nv::touch {

/// A colour as the tables keep it: red in the lowest byte. In a row, 0 means none.
constexpr int rgb(int red, int green, int blue) {
    return red | green << 8 | blue << 16;
}

/// The host's look variables.
struct HostLook {
    bool lcFont_Default_mark = true;                 ///< Buttons take the colours and fonts of their rows.
    QString lcFont_Default_String;                   ///< The font text of a row that has none.
    QString lcFont_Default_name;                     ///< The font of a plain button; empty for the application's,
    int lnFont_Default_size = 15;                    ///< and its size.
    int lnTmbtn_default_color = rgb(214, 232, 225);  ///< Of menu buttons,
    int lnTkbtn_default_color = rgb(226, 236, 246);  ///< category and group buttons,
    int lnTgbtn_default_color = rgb(255, 255, 255);  ///< item buttons
    int lnTsmbtn_default_color = rgb(255, 252, 242); ///< and option buttons.
    int xEmptyColor = rgb(255, 255, 255);            ///< Of an empty table,
    int xUseColor = rgb(255, 221, 166);              ///< a dining one,
    int xPayColor = rgb(190, 228, 200);              ///< a paid one
    int xSavecolor = rgb(208, 214, 245);             ///< and a reserved one.
};

struct Look {
    int back = 0;
    int fore = 0; ///< Of caption, note and price.
    QString fontName;
    int fontSize = 0;

    static Look plain(const HostLook& host, int back);
    /// Takes a row's colours, where they are not 0, and its font text.
    Look& wear(const Value& ownBack, const Value& ownFore, const QString& fontText);
    /// "name,size,": each part counts only with the comma behind it, and only when it is not blank.
    Look& wearFont(const QString& fontText);
    QFont font(QFont base) const;
};

/// The font of the short menu in English mode.
inline const QString englishFont = "Arial";

// The price texts of the buttons; a price of 0 shows none.
QString priceText(const Settings& settings, Decimal price);          ///< "NT$85", or with the currency of the settings.
QString shortMenuPriceText(const Settings& settings, Decimal price); ///< "NT$85" or "$85".
QString addPriceText(const Settings& settings, Decimal price);       ///< "+10"

} // namespace nv::touch
