/*
 * Does exact decimal arithmetic on a 128-bit whole number and a count of decimals. Operations
 * bring their operands to a common scale, with overflow checked, and compute on whole numbers.
 * Their results pass through fromUnits(), which strips trailing zero decimals and keeps the
 * magnitude below 10^38; equality of hashes rests on that single form. Text comes in through
 * scan(), and goes out through toChars(), on which the string methods are built.
 */
#include "platform/values/decimal.h"

#include "platform/values/error.h"

#include <QLocale>
#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <limits>

namespace nv {
namespace {

using Wide = __int128;

// 10^38 is the highest power of ten that a signed 128-bit number holds, so any value of 38 digits
// fits and can be negated.
constexpr int maxDigits = 38;

[[noreturn]] void refuseTooLarge() {
    throw ValueError("數值太大,無法計算");
}

Wide magnitude(Wide value) {
    return value < 0 ? -value : value;
}

/// Nothing when the result cannot be held.
std::optional<Wide> timesPowerOfTen(Wide value, int exponent) {
    // An exponent of 0 or less leaves the value as it is. Callers rely on this when they pass a
    // difference of scales without looking at its sign. Zero ends the loop at once, however large
    // the exponent.
    for (; exponent > 0 && value != 0; --exponent)
        if (__builtin_mul_overflow(value, 10, &value))
            return std::nullopt;
    return value;
}

Wide scaledUp(Wide value, int exponent) {
    const auto scaled = timesPowerOfTen(value, exponent);
    if (!scaled)
        refuseTooLarge();
    return *scaled;
}

Wide scaledDown(Wide value, int exponent) {
    // Digits are dropped one by one, so no power of ten has to fit, and a negative value moves
    // towards zero.
    for (; exponent > 0 && value != 0; --exponent)
        value /= 10;
    return value;
}

/// Halves go away from zero.
Wide roundedQuotient(Wide dividend, Wide divisor) {
    // The remainder is compared with what is left of the divisor, because doubling it could
    // overflow. For 25 / 10 the remainder 5 is not below 5, so 2 becomes 3. The sign comes from
    // the operands, since the quotient may be 0: -5 / 10 gives -1.
    const Wide quotient = dividend / divisor;
    const Wide remainder = magnitude(dividend % divisor);
    if (remainder < magnitude(divisor) - remainder)
        return quotient;
    return (dividend < 0) != (divisor < 0) ? quotient - 1 : quotient + 1;
}

bool isDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

/// The number at the start of a text.
struct Scanned {
    Wide units = 0;
    int scale = 0;
    bool hasDigits = false;
    qsizetype length = 0; ///< Reading stops at a digit that no longer fits.
};

Scanned scan(QStringView text, bool allowCommas) {
    // Below 10^37 there is room for one more digit under 10^38. Zeros in front use up none of that
    // room, but those after the point count towards the scale.
    static const Wide limit = scaledUp(1, maxDigits - 1);
    Scanned number;
    const bool negative = text.startsWith(u'-');
    qsizetype index = negative || text.startsWith(u'+') ? 1 : 0;
    bool inDecimals = false;
    for (; index < text.size(); ++index) {
        const QChar character = text[index];
        if (isDigit(character) && number.units < limit && number.scale < maxDigits) {
            number.units = number.units * 10 + (character.unicode() - u'0');
            number.scale += inDecimals;
            number.hasDigits = true;
        } else if (character == u'.' && !inDecimals) {
            inDecimals = true;
        } else {
            // A comma is skipped only with a digit read before it and a digit right after it,
            // ahead of the point. Groups of three are not required: "12,34" reads as 1234, while
            // "1,,2" stops at the first comma.
            const bool betweenDigits = number.hasDigits && index + 1 < text.size() && isDigit(text[index + 1]);
            if (!(allowCommas && character == u',' && betweenDigits && !inDecimals))
                break;
        }
    }
    number.length = index;
    if (negative)
        number.units = -number.units;
    return number;
}

} // namespace

Decimal Decimal::fromUnits(Units units, int scale) {
    static const Wide limit = scaledUp(1, maxDigits);
    // 2.500 arrives as 2500 with scale 3 and leaves as 25 with scale 1. Zero comes down to scale
    // 0. The zeros of a whole number such as 1500 stay.
    for (; scale > 0 && units % 10 == 0; --scale)
        units /= 10;
    Decimal number;
    // A negative scale comes from rounding to tens or hundreds: 13 with scale -2 becomes 1300 with
    // scale 0.
    number.units_ = scaledUp(units, -scale);
    number.scale_ = std::max(scale, 0);
    if (number.units_ >= limit || number.units_ <= -limit || number.scale_ > maxDigits)
        refuseTooLarge();
    return number;
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    text = text.trimmed();
    const Scanned number = scan(text, true);
    // A digit too many stops the scan early, so a number of over 38 digits is refused here and not
    // cut.
    if (!number.hasDigits || number.length != text.size())
        return std::nullopt;
    return fromUnits(number.units, number.scale);
}

Decimal Decimal::leading(QStringView text) {
    // Commas are not read, so "1,234" gives 1. Without digits the units are still 0.
    const Scanned number = scan(text.trimmed(), false);
    return fromUnits(number.units, number.scale);
}

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value))
        throw ValueError("計算結果不是有效的數值");
    // Below 1e37 the digits before the point all fit in scan(); only decimals too far out to hold
    // are dropped.
    if (std::fabs(value) >= 1e37)
        refuseTooLarge();
    return leading(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

Decimal Decimal::rounded(int decimals) const {
    if (scale_ <= decimals)
        return *this;
    // Only the first dropped digit decides the rounding, so the rest are cut beforehand. 1.2349 to
    // two places: 12349 is cut to 1234, and 1234 / 10 rounds to 123, that is 1.23.
    return fromUnits(roundedQuotient(scaledDown(units_, scale_ - decimals - 1), 10), decimals);
}

Decimal Decimal::truncated(int decimals) const {
    return scale_ <= decimals ? *this : fromUnits(scaledDown(units_, scale_ - decimals), decimals);
}

Decimal Decimal::dividedBy(Decimal divisor, int decimals) const {
    if (divisor.isZero())
        throw ValueError("除數不可為零");
    // The shift makes the whole quotient carry `decimals` places; a negative one enlarges the
    // divisor instead. 10 / 0.3 to two places has shift 3: 10000 / 3 gives 3333, which is 33.33.
    // Scaling up may overflow and throw even where the quotient would fit.
    const int shift = decimals + divisor.scale_ - scale_;
    return fromUnits(roundedQuotient(scaledUp(units_, shift), scaledUp(divisor.units_, -shift)), decimals);
}

Decimal Decimal::abs() const {
    return units_ < 0 ? -*this : *this;
}

qint64 Decimal::toInteger() const {
    // The fraction is cut, not rounded: -1.9 gives -1.
    const Wide whole = scaledDown(units_, scale_);
    if (whole < std::numeric_limits<qint64>::min() || whole > std::numeric_limits<qint64>::max())
        refuseTooLarge();
    return static_cast<qint64>(whole);
}

double Decimal::toDouble() const {
    // Both whole numbers held exactly by a double, their quotient is rounded once, as reading the digits rounds.
    constexpr Units exactUpTo = Units{1} << 53;
    // 10^22 is the highest power of ten that a double holds exactly.
    constexpr int exactPowers = 22;
    if (units_ <= exactUpTo && -units_ <= exactUpTo && scale_ >= 0 && scale_ <= exactPowers) {
        double power = 1;
        for (int at = 0; at < scale_; ++at)
            power *= 10;
        return static_cast<double>(static_cast<qint64>(units_)) / power;
    }
    return toString().toDouble();
}

QString Decimal::toString() const {
    return toString(scale_);
}

QString Decimal::toString(int decimals) const {
    // The sign, 38 digits, a point and a zero before it, and the zeros of the decimals asked for.
    QVarLengthArray<char, 64> text(42 + std::max(0, decimals));
    const std::to_chars_result written = toChars(text.begin(), text.end(), decimals);
    return QString::fromLatin1(text.begin(), written.ptr - text.begin());
}

std::to_chars_result Decimal::toChars(char* first, char* last, int decimals) const {
    // Rounding comes first, so -0.001 to two places is plain 0 and gets no minus sign.
    const Decimal number = rounded(decimals);
    // The digits of the magnitude, the last first; a row's amounts fit in 64 bits, whose division is the quicker.
    std::array<char, maxDigits + 1> digits{};
    int count = 0;
    const Wide whole = magnitude(number.units_);
    if (whole <= std::numeric_limits<quint64>::max()) {
        auto rest = static_cast<quint64>(whole);
        do
            digits[count++] = static_cast<char>('0' + rest % 10);
        while ((rest /= 10) != 0);
    } else {
        Wide rest = whole;
        do
            digits[count++] = static_cast<char>('0' + static_cast<int>(rest % 10));
        while ((rest /= 10) != 0);
    }
    const int scale = number.scale_;
    // 0.05 to three places has the single digit 5 and scale 2: three digits are shown, two of them
    // filled in, and one zero follows, giving "0.050".
    const int shown = std::max(count, scale + 1); // At least one digit before the point.
    const int zeros = std::max(0, decimals - scale);
    const bool hasPoint = scale > 0 || decimals > 0;
    const std::ptrdiff_t length = (number.units_ < 0) + shown + hasPoint + zeros;
    // The length is known before the first character goes out, so a buffer too small is left
    // untouched.
    if (last - first < length)
        return {last, std::errc::value_too_large};
    char* out = first;
    if (number.units_ < 0)
        *out++ = '-';
    for (int place = shown - 1; place >= 0; --place) {
        *out++ = place < count ? digits[place] : '0';
        // After the digit of the ones, which comes last when the number is whole.
        if (place == scale && hasPoint)
            *out++ = '.';
    }
    return {std::fill_n(out, zeros, '0'), std::errc()};
}

QString Decimal::toGroupedString(int decimals) const {
    QString text = toString(decimals);
    const qsizetype firstDigit = text.startsWith('-') ? 1 : 0;
    const qsizetype point = decimals > 0 ? text.indexOf('.') : text.size();
    // Working from the right keeps the positions still to come valid. Stopping at the first digit
    // keeps "-123456" from becoming "-,123,456".
    for (qsizetype comma = point - 3; comma > firstDigit; comma -= 3)
        text.insert(comma, ',');
    return text;
}

Decimal Decimal::operator-() const {
    Decimal negated = *this;
    negated.units_ = -units_;
    return negated;
}

Decimal operator+(Decimal left, Decimal right) {
    const int scale = std::max(left.scale_, right.scale_);
    Wide sum = 0;
    // At least one side already has the larger scale and stays as it is: 1.5 + 0.25 adds 150 and
    // 25.
    if (__builtin_add_overflow(scaledUp(left.units_, scale - left.scale_), scaledUp(right.units_, scale - right.scale_),
                               &sum))
        refuseTooLarge();
    return Decimal::fromUnits(sum, scale);
}

Decimal operator-(Decimal left, Decimal right) {
    return left + -right;
}

Decimal operator*(Decimal left, Decimal right) {
    Wide product = 0;
    if (__builtin_mul_overflow(left.units_, right.units_, &product))
        refuseTooLarge();
    // The scales add up: 0.25 * 4 is 100 with scale 2, which is reduced to 1.
    return Decimal::fromUnits(product, left.scale_ + right.scale_);
}

std::strong_ordering operator<=>(Decimal left, Decimal right) {
    // A side that overflows when it is brought to the other's scale is the larger in magnitude.
    const auto leftUnits = timesPowerOfTen(left.units_, right.scale_ - left.scale_);
    // Zero cannot overflow, so the sign of this side settles the order: a positive one is greater,
    // a negative one less.
    if (!leftUnits)
        return left.units_ <=> 0;
    const auto rightUnits = timesPowerOfTen(right.units_, left.scale_ - right.scale_);
    if (!rightUnits)
        return 0 <=> right.units_;
    return *leftUnits <=> *rightUnits;
}

Decimal operator""_dec(const char* text, std::size_t size) {
    const QString literal = QString::fromUtf8(text, static_cast<qsizetype>(size));
    // The literal is read while the program runs, so a malformed one throws there and does not
    // stop the build.
    if (const auto number = Decimal::parse(literal))
        return *number;
    throw ValueError(QString("「%1」不是數值").arg(literal));
}

} // namespace nv
