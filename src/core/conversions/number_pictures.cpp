/*
 * Builds input masks and number pictures out of nines, and writes decimal values with commas or in
 * a code alphabet. The functions share only the two small helpers and keep no state.
 */
#include "core/conversions/number_pictures.h"

#include <algorithm>

namespace nv {
namespace {

QString nines(int count) {
    return QString(std::max(0, count), '9');
}

QString decimalPlaces(int decimals) {
    return decimals > 0 ? '.' + nines(decimals) : QString();
}

} // namespace

QString getimk(int length, int decimals) {
    // At most length - 1 decimals leave room for the point, so (3, 5) gives .99 and not a longer
    // mask.
    const QString fraction = decimalPlaces(std::min(decimals, length - 1));
    return nines(length - fraction.size()) + fraction;
}

QString getpiccomma(int width, int decimals) {
    constexpr int mostDecimals = 7;
    // Cut from the right, so the decimals stay and the width limits the whole digits.
    const QString picture =
        ("9,999,999,999,999,999,999" + decimalPlaces(std::min(decimals, mostDecimals))).right(width);
    // A cut just before a comma gets a leading 9, which makes the picture one wider than asked:
    // (4, 0) gives 9,999.
    return picture.startsWith(',') ? '9' + picture : picture;
}

QString getcomma(Decimal value, int width, int decimals) {
    decimals = std::max(0, decimals);
    const Decimal rounded = value.rounded(decimals);
    // With width 7 and 2 decimals, 123456.78 has 6 whole digits, and 6 + 2 exceeds 7, so it is
    // written whole and without commas.
    const bool noRoomForDecimals = decimals > 0 && rounded.abs().truncated().toString(0).size() + 2 > width;
    const QString text = noRoomForDecimals ? rounded.toString(0) : rounded.toGroupedString(decimals);
    // Width 14 with 2 decimals pads to 14 + 10 / 3 = 17. A longer text is left as it is.
    return text.rightJustified(width + (width - decimals - 2) / 3);
}

QString ntop(Decimal value, const QString& alphabet, int decimals) {
    const QString symbols = "0123456789.+-";
    // A short alphabet is filled up with blanks, so the index below stays inside it.
    const QString codes = alphabet.leftJustified(symbols.size());
    QString text = value.toString(decimals);
    // One symbol after the other, so a code that is itself a later symbol is replaced again.
    for (int index = 0; index < symbols.size(); ++index)
        text.replace(symbols[index], codes[index]);
    return text;
}

} // namespace nv
