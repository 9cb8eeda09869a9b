#pragma once

#include "core/setting_table.h"
#include "platform/values/date.h"

#include <QStringList>

#include <functional>

namespace nv {

class Station;

/// How one kind of document gets its serial numbers. The kinds stand in `namespace numbering`.
struct Numbering {
    Setting serial; ///< On: the system numbers the documents. Off: the user types the number.
    Setting prefix;
    const char* counterTable;
    const char* counterField;
    const char* table;    ///< Where the documents are stored,
    const char* keyField; ///< and under which field.
};

namespace numbering {
using namespace setting;

inline constexpr Numbering customers{customerSerial, customerPrefix, "seqno", "ctmseqno", "ctm", "ctmno"};
inline constexpr Numbering prospects{prospectSerial, prospectPrefix, "seqno", "ctmpseqno", "ctmp", "ctmno"};
inline constexpr Numbering vouchers{voucherSerial, voucherPrefix, "seqno", "casseqno", "cash", "tradeno"};
inline constexpr Numbering serviceCases{serviceCaseSerial, serviceCasePrefix, "seqno", "serseqno", "serve", "serveno"};
inline constexpr Numbering appointments{appointmentSerial, appointmentPrefix, "seqno",
                                        "devseqno",        "devent",          "deventno"};
inline constexpr Numbering quotations{quotationSerial, quotationPrefix, "seqno", "quoseqno", "quot", "quotno"};
inline constexpr Numbering ceremonies{ceremonySerial, ceremonyPrefix, "seqno", "mpackseqno", "mpack", "tradeno"};
inline constexpr Numbering charges{chargeSerial, chargePrefix, "seqno", "chaseqno", "charge", "tradeno"};
inline constexpr Numbering payments{paymentSerial, paymentPrefix, "seqno", "paychaseq", "paycharge", "cashino"};
inline constexpr Numbering rentals{rentalSerial, rentalPrefix, "seqno", "borroseqno", "borrow", "tradeno"};
inline constexpr Numbering returns{returnSerial, returnPrefix, "seqno", "retseqno", "retbor", "tradeno"};
inline constexpr Numbering messages{messageScheme, messagePrefix, "crseqno", "sveventno", "svevent", "tradeno"};
inline constexpr Numbering todoItems{todoScheme, todoPrefix, "crseqno", "wkmsgno", "wkmsg", "tradeno"};

} // namespace numbering

/// The number that the next document would get. Nothing is taken. When none is left it says so and gives empty text.
QString previewNumber(Station& station, const Numbering& numbering);
/// Takes the next number that no stored document has, under the write lock. Throws Refusal when none is left.
QString takeNumber(Station& station, const Numbering& numbering);
/// Takes that many numbers at once: all of them, or none.
QStringList takeNumbers(Station& station, const Numbering& numbering, int count);

/// A field that holds the last number taken, and what goes in front of the numbers drawn from it.
struct Counter {
    QString table;
    QString field;
    QString prefix;
    std::function<bool(const QString& number)> inUse; ///< Optional: the numbers to pass over.
};

/// A stretch of time within which the serial counts from 1.
struct Period {
    QString text;
    int serialDigits = 0;

    /// yyyymmdd and two digits, the year as `format` counts it.
    static Period day(Date date, DateFormat format);
    /// yymm and four digits.
    static Period month(Date date, DateFormat format);
};

enum class Draw { Preview, Take };

/// The next serial number: one character of prefix and five digits. Past 99999 it throws Refusal.
QString getbotno(Station& station, const Counter& counter, Draw draw);
/// The next number of a period: prefix, period and serial. When the serial has run out it throws Refusal.
QString getbotn(Station& station, const Counter& counter, const Period& period, Draw draw);
/// The counter's next serial number, as a new record shows it. When none is left it says so and gives empty text.
QString previewNumber(Station& station, const Counter& counter);

/// Sets the counter back by one, provided that `number` is still the last one taken.
void giveBack(Station& station, const Counter& counter, const QString& number);
void giveBack(Station& station, const Counter& counter, const Period& period, const QString& number);

} // namespace nv
