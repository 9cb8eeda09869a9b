/*
 * Writes whole numbers in Chinese numerals. The number becomes a string of digits, which is worded
 * in groups of eight from the right, and the public functions then add the sign, the currency
 * ending or a zero. The financial and plain styles differ only in the table passed along.
 */
#include "core/conversions/numerals.h"

namespace nv {
namespace {

struct Numerals {
    QStringView digits;
    QStringView units; ///< Of the eight places from ten-millions down; a blank where a place has none.
};

constexpr Numerals financial{u"零壹貳參肆伍陸柒捌玖", u"仟佰拾 仟佰拾 "};
constexpr Numerals plain{u"○一二三四五六七八九", u"仟百十 千百十 "};
constexpr int placesBelowYi = 8;
constexpr int tenThousandsPlace = 3;

/// Empty for zero. `digits` has no leading zeros.
QString worded(const QString& digits, const Numerals& numerals) {
    const QString low = digits.right(placesBelowYi).rightJustified(placesBelowYi, '0');
    QString words;
    for (int place = 0; place < placesBelowYi; ++place) {
        // Zeros write neither digit nor unit. The blank unit of the ones and ten-thousands places
        // is trimmed away.
        if (const int digit = low[place].digitValue(); digit > 0)
            words += numerals.digits[digit] + QString(numerals.units[place]).trimmed();
        // Tested even when this digit is 0, because higher places may have written something:
        // 200000 gives 貳拾 and then 萬. For 1005 nothing stands before it, so no 萬 is written.
        if (place == tenThousandsPlace && !words.isEmpty())
            words += "萬";
    }
    // The digits above the lowest eight are worded the same way and followed by 億. Without leading
    // zeros that part is never empty: 100000000 gives 壹億.
    return digits.size() > placesBelowYi ? worded(digits.chopped(placesBelowYi), numerals) + "億" + words : words;
}

QString magnitude(Decimal number, const Numerals& numerals) {
    return worded(number.abs().toString(0), numerals);
}

QString magnitudeOrZero(Decimal number, const Numerals& numerals) {
    const QString words = magnitude(number, numerals);
    // Zero has no words of its own, so the table's zero digit stands in.
    return words.isEmpty() ? QString(numerals.digits[0]) : words;
}

QString signOf(Decimal number) {
    return number < 0 ? "＜負＞" : "";
}

} // namespace

QString capprice(Decimal amount) {
    // Uses magnitude and not magnitudeOrZero, so an amount of zero gives 圓整 alone.
    return signOf(amount) + magnitude(amount, financial) + "圓整";
}

QString capnum(Decimal number) {
    return signOf(number) + magnitudeOrZero(number, financial);
}

QString capdate1(Decimal number) {
    return magnitudeOrZero(number, plain);
}

} // namespace nv
