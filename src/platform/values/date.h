#pragma once

#include <QDate>
#include <QString>

#include <compare>
#include <optional>

namespace nv {

/// How dates are shown and typed. Years always have four digits.
enum class DateFormat {
    Roc,          ///< 0094.02.22: the Republic-of-China year, which is the calendar year less 1911.
    MonthDayYear, ///< 02/22/2005
    YearMonthDay, ///< 2005/02/22
    DayMonthYear, ///< 22/02/2005
};

inline constexpr int rocYearOffset = 1911;

/// A day, or the empty date, which stands for "none" and sorts first.
class Date {
public:
    constexpr Date() = default;
    /// Empty when there is no such day.
    Date(int year, int month, int day);
    explicit Date(QDate date);

    /// Reads a date as a clerk types it: any of . / - between the parts, or none between eight (for ROC also seven)
    /// digits; leading zeros are optional. Blank text gives the empty date; text that names no day, or a calendar year
    /// of fewer than four digits, gives nothing.
    static std::optional<Date> parse(QStringView text, DateFormat format);
    /// Reads "2005-02-22", also with a time of day after it, or "20050222"; anything else gives the empty date.
    static Date fromIso(QStringView text);

    bool isEmpty() const { return julianDay_ == 0; }
    /// The parts of the empty date are 0.
    int year() const;
    int month() const;
    int day() const;
    /// The year as `format` counts it.
    int yearIn(DateFormat format) const;

    /// The empty date stays empty.
    Date addDays(int days) const;
    Date addMonths(int months) const;
    int daysTo(Date other) const;

    /// The empty date gives empty text.
    QString toString(DateFormat format) const;
    QString toIso() const;     ///< "2005-02-22"
    QString toCompact() const; ///< "20050222"
    QDate toQDate() const;

    friend auto operator<=>(Date, Date) = default;

private:
    int julianDay_ = 0;
};

} // namespace nv
