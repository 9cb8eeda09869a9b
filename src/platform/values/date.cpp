/*
 * Turns typed text, ISO text and calendar parts into one Julian day number and writes it out
 * again. Every way in ends at the constructor from QDate, which leaves the number at 0, the empty
 * date, for an impossible day or a year outside 1 to 9999. The readers can therefore pass on
 * unchecked numbers and let it reject them. Every way out, and the arithmetic, goes through
 * toQDate(), where the empty date becomes a null QDate, whose parts are 0.
 */
#include "platform/values/date.h"

#include <QRegularExpression>

#include <array>
#include <charconv>

namespace nv {
namespace {

constexpr int lastYear = 9999;

/// -1 unless the text is all digits.
int digitsValue(QStringView digits) {
    // No digits at all give 0. Either 0 or -1 as a part ends in the empty date: QDate has no month
    // or day of that number, and the year -1 lies before the first day allowed.
    int value = 0;
    for (const QChar digit : digits) {
        if (digit < u'0' || digit > u'9')
            return -1;
        value = value * 10 + (digit.unicode() - u'0');
    }
    return value;
}

/// Appends `value` with zeros in front to `digits` at least, as a date is written.
void appendZeroFilled(QString& text, int value, int digits) {
    // Only an ROC year before 1911 gets here: 1910 is -1, while 1911 itself is 0 and takes the
    // path below.
    if (value < 0) {
        text += QString("%1").arg(value, digits, 10, QChar('0'));
        return;
    }
    // An int has at most ten digits, so the conversion cannot run out of room and its error code
    // needs no look.
    std::array<char, 12> written{};
    const char* end = std::to_chars(written.data(), written.data() + written.size(), value).ptr;
    for (auto length = end - written.data(); length < digits; ++length)
        text += u'0';
    text += QLatin1StringView(written.data(), end);
}

bool beginsWithYear(DateFormat format) {
    return format == DateFormat::Roc || format == DateFormat::YearMonthDay;
}

/// The three numbers of a typed date, in the order typed.
std::optional<std::array<int, 3>> typedParts(const QString& text, DateFormat format) {
    // A year before the Republic has a minus sign.
    static const QRegularExpression separated(R"(^(-?[0-9]{1,4}) *[./-] *([0-9]{1,2}) *[./-] *([0-9]{1,4})$)");
    // With seven digits the year gives way to three: "0940222" is read as 094, 02, 22.
    static const QRegularExpression yearFirst("^([0-9]{3,4})([0-9]{2})([0-9]{2})$");
    static const QRegularExpression yearLast("^([0-9]{2})([0-9]{2})([0-9]{4})$");
    auto match = separated.match(text);
    // Separators are tried first for every format, since there the order matters only to dateOf().
    // Bare digits must be split by the format's own widths.
    if (!match.hasMatch())
        match = (beginsWithYear(format) ? yearFirst : yearLast).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return std::array{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

Date dateOf(const std::array<int, 3>& parts, DateFormat format) {
    switch (format) {
    case DateFormat::Roc:
        return {parts[0] + rocYearOffset, parts[1], parts[2]};
    case DateFormat::MonthDayYear:
        return {parts[2], parts[0], parts[1]};
    case DateFormat::YearMonthDay:
        return {parts[0], parts[1], parts[2]};
    case DateFormat::DayMonthYear:
        return {parts[2], parts[1], parts[0]};
    }
    return {};
}

} // namespace

Date::Date(int year, int month, int day) : Date(QDate(year, month, day)) {}

// The first day allowed has a Julian number far above 0, which leaves 0 free to mean empty.
Date::Date(QDate date) {
    static const QDate first(1, 1, 1);
    static const QDate last(lastYear, 12, 31);
    if (date.isValid() && date >= first && date <= last)
        julianDay_ = static_cast<int>(date.toJulianDay());
}

std::optional<Date> Date::parse(QStringView text, DateFormat format) {
    // An input mask left unfilled, such as "  /  /    ", counts as blank, and so does text of no
    // length.
    const bool isBlank = std::ranges::all_of(
        text, [](QChar character) { return character.isSpace() || QStringView(u"./-").contains(character); });
    if (isBlank)
        return Date();
    const auto parts = typedParts(text.trimmed().toString(), format);
    // Unreadable text and an impossible day such as 31 February both become the empty date, whose
    // year 0 fails the test below.
    const Date date = parts ? dateOf(*parts, format) : Date();
    // A calendar year typed short would be stored as a day in antiquity.
    return date.year() >= 1000 ? std::optional(date) : std::nullopt;
}

Date Date::fromIso(QStringView text) {
    text = text.trimmed();
    if (text.size() > 10 && text[10] == u' ')
        text.truncate(10);
    // Other lengths fall through to the empty date. "2005-2-2" has eight characters and reaches
    // the next test, where "-2" as the month gives -1 and so the empty date too.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-')
        return {digitsValue(text.first(4)), digitsValue(text.sliced(5, 2)), digitsValue(text.last(2))};
    if (text.size() == 8)
        return {digitsValue(text.first(4)), digitsValue(text.sliced(4, 2)), digitsValue(text.last(2))};
    return {};
}

int Date::year() const {
    return toQDate().year();
}

int Date::month() const {
    return toQDate().month();
}

int Date::day() const {
    return toQDate().day();
}

int Date::yearIn(DateFormat format) const {
    // Without the test for empty, the empty date would have the year -1911.
    return format == DateFormat::Roc && !isEmpty() ? year() - rocYearOffset : year();
}

Date Date::addDays(int days) const {
    return Date(toQDate().addDays(days));
}

Date Date::addMonths(int months) const {
    // A day that the target month lacks becomes its last: 31 January plus one month is 28 or 29
    // February.
    return Date(toQDate().addMonths(months));
}

int Date::daysTo(Date other) const {
    // 0 when either date is empty, negative when `other` is the earlier.
    return static_cast<int>(toQDate().daysTo(other.toQDate()));
}

QString Date::toString(DateFormat format) const {
    if (isEmpty())
        return {};
    // Written straight into one text: a list of a million members writes a date in every row.
    const QDate date = toQDate();
    // Values and widths are both looked up through `order`, so the width follows the part: {1, 2,
    // 0} writes month, day, year.
    const std::array<int, 3> yearMonthDay{yearIn(format), date.month(), date.day()};
    const std::array<int, 3> digits{4, 2, 2};
    std::array<int, 3> order{0, 1, 2};
    char separator = '/';
    switch (format) {
    case DateFormat::Roc:
        separator = '.';
        break;
    case DateFormat::MonthDayYear:
        order = {1, 2, 0};
        break;
    case DateFormat::YearMonthDay:
        break;
    case DateFormat::DayMonthYear:
        order = {2, 1, 0};
        break;
    }
    QString text;
    text.reserve(12);
    for (std::size_t at = 0; at < order.size(); ++at) {
        if (at > 0)
            text += QLatin1Char(separator);
        appendZeroFilled(text, yearMonthDay[order[at]], digits[order[at]]);
    }
    return text;
}

QString Date::toIso() const {
    if (isEmpty())
        return {};
    int year = 0, month = 0, day = 0;
    // 2005-02-22 becomes 120050222, then "20050222". The hyphen at 6 goes in before the one at 4,
    // which would shift it.
    toQDate().getDate(&year, &month, &day);
    // The leading 1 keeps the zeros of an early year.
    return QString::number(100'000'000 + year * 10'000 + month * 100 + day).remove(0, 1).insert(6, '-').insert(4, '-');
}

QString Date::toCompact() const {
    return toIso().remove('-');
}

QDate Date::toQDate() const {
    // Day 0 is a valid Julian day to QDate, so the empty date must be caught here.
    return isEmpty() ? QDate() : QDate::fromJulianDay(julianDay_);
}

} // namespace nv
