#pragma once

#include <QHashFunctions>
#include <QString>

#include <charconv>
#include <compare>
#include <concepts>
#include <optional>

namespace nv {

/// An exact decimal number. Sums, differences and products are exact; nothing is rounded unless the call says so,
/// and then halves round away from zero. A result too large to hold throws ValueError.
class Decimal {
public:
    constexpr Decimal() = default;
    template <std::integral Integer>
    constexpr Decimal(Integer whole) : units_(whole) {}

    /// Reads "-1234.50". Blanks around it and thousands commas are allowed; anything else gives nothing.
    static std::optional<Decimal> parse(QStringView text);
    /// The number with which a text begins, or 0: "12號" gives 12.
    static Decimal leading(QStringView text);
    /// For values that come from scripts and workbooks: the shortest decimal that reads back as `value`.
    static Decimal fromDouble(double value);

    Decimal rounded(int decimals) const;
    /// Cut towards zero.
    Decimal truncated(int decimals = 0) const;
    /// The quotient rounded to `decimals`. Dividing by zero throws ValueError.
    Decimal dividedBy(Decimal divisor, int decimals) const;
    Decimal abs() const;

    bool isZero() const { return units_ == 0; }
    bool isWhole() const { return scale_ == 0; }
    /// The whole part. Throws ValueError when it does not fit.
    qint64 toInteger() const;
    double toDouble() const;
    /// With as few decimals as the value needs: "1500", "0.25".
    QString toString() const;
    /// Rounded to exactly `decimals` places.
    QString toString(int decimals) const;
    /// The same in ASCII, written from `first` without making a string, as std::to_chars writes: it gives the end of
    /// what it wrote, or std::errc::value_too_large where [first, last) has not the room.
    std::to_chars_result toChars(char* first, char* last, int decimals) const;
    /// The same with thousands commas: "1,500.00".
    QString toGroupedString(int decimals) const;

    Decimal operator-() const;
    friend Decimal operator+(Decimal left, Decimal right);
    friend Decimal operator-(Decimal left, Decimal right);
    friend Decimal operator*(Decimal left, Decimal right);
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    friend std::strong_ordering operator<=>(Decimal left, Decimal right);
    friend bool operator==(Decimal left, Decimal right) { return (left <=> right) == 0; }
    /// Equal numbers hash alike, each having one form.
    friend std::size_t qHash(Decimal number, std::size_t seed = 0) {
        const auto units = static_cast<unsigned __int128>(number.units_);
        return qHashMulti(seed, static_cast<quint64>(units), static_cast<quint64>(units >> 64), number.scale_);
    }

private:
    // Aligned like a pointer, so that a row of values stays small.
    typedef __int128 Units __attribute__((aligned(8)));

    /// Drops trailing zero decimals, so that each value has one form.
    static Decimal fromUnits(Units units, int scale);

    Units units_ = 0; ///< The value times ten to the power of scale_.
    int scale_ = 0;
};

/// `"250.00"_dec`
Decimal operator""_dec(const char* text, std::size_t size);

} // namespace nv
