#include "platform/store/sql/extensions.h"

#include "platform/store/sql/functions.h"
#include "platform/store/sql/statement.h"
#include "platform/store/sql/syntax.h"
#include "platform/store/store.h"

#include "platform/values/big5.h"
#include "platform/values/decimal.h"

#include <QStringDecoder>
#include <sqlite3.h>

#include <tuple>

namespace nv::sql {
namespace {

std::string_view textOf(const void* bytes, int size) {
    return {static_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

/// The text of an argument, every character of it: QString::fromUtf8() would drop a leading U+FEFF.
QString textOf(sqlite3_value* value) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(sqlite3_value_text(value), sqlite3_value_bytes(value)));
}

int compareBig5(void*, int leftSize, const void* left, int rightSize, const void* right) {
    return big5::compareUtf8(textOf(left, leftSize), textOf(right, rightSize));
}

/// A number's text without the zeros that say nothing, so that it compares digit by digit.
struct Digits {
    bool negative = false;
    std::string_view whole;
    std::string_view decimals;

    explicit Digits(std::string_view text) {
        const bool hasMinus = text.starts_with('-');
        text.remove_prefix(std::min(text.find_first_not_of("+-0 "), text.size()));
        const std::size_t point = text.find('.');
        whole = text.substr(0, point);
        if (point != std::string_view::npos)
            decimals = text.substr(point + 1);
        decimals = decimals.substr(0, decimals.find_last_not_of('0') + 1);
        negative = hasMinus && !(whole.empty() && decimals.empty());
    }

    auto magnitude() const { return std::tuple(whole.size(), whole, decimals); }
};

int compareDecimal(void*, int leftSize, const void* leftText, int rightSize, const void* rightText) {
    const Digits left(textOf(leftText, leftSize));
    const Digits right(textOf(rightText, rightSize));
    if (left.negative != right.negative)
        return left.negative ? -1 : 1;
    const auto order = left.negative ? right.magnitude() <=> left.magnitude() : left.magnitude() <=> right.magnitude();
    return (order > 0) - (order < 0);
}

} // namespace

namespace files {

void cut(sqlite3_context* context, int, sqlite3_value** arguments) {
    const QString whole = textOf(arguments[0]);
    const QByteArray kept = big5::trimmedRight(big5::cut(whole, sqlite3_value_int(arguments[1]))).toUtf8();
    sqlite3_result_text(context, kept.constData(), static_cast<int>(kept.size()), SQLITE_TRANSIENT);
}

/// The magnitude of a number, exact: SQLite's own abs() makes floating point of a number held as text.
void magnitude(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_value* value = arguments[0];
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return sqlite3_result_null(context);
    case SQLITE_INTEGER:
        if (const sqlite3_int64 number = sqlite3_value_int64(value); number != std::numeric_limits<qint64>::min())
            return sqlite3_result_int64(context, number < 0 ? -number : number);
        break;
    case SQLITE_FLOAT:
        return sqlite3_result_error(context, "abs() 的值是以浮點數算出的,結果不精確", -1);
    default:
        break;
    }
    const auto number = Decimal::parse(textOf(value).trimmed());
    if (!number)
        return sqlite3_result_error(context, "abs() 的值不是數值", -1);
    const QByteArray text = number->abs().toString().toUtf8();
    sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

/// The text's Big5 sort key, as a blob, which SQL compares byte by byte.
void sortKey(sqlite3_context* context, int, sqlite3_value** arguments) {
    const QByteArray key = big5::sortKey(textOf(arguments[0]));
    sqlite3_result_blob(context, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

/// Whether the text, with every '-' left out, contains the part: telephone numbers as they are written and dialled.
/// It reads the text in place, which is quicker than replace() and instr() on long tables.
void containsUndashed(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const std::string_view whole = text ? textOf(text, sqlite3_value_bytes(arguments[0])) : std::string_view();
    const auto* partText = reinterpret_cast<const char*>(sqlite3_value_text(arguments[1]));
    const std::string_view part = partText ? textOf(partText, sqlite3_value_bytes(arguments[1])) : std::string_view();
    bool found = part.empty();
    for (std::size_t start = 0; !found && start < whole.size(); ++start) {
        if (whole[start] == '-')
            continue;
        std::size_t matched = 0;
        for (std::size_t at = start; at < whole.size() && matched < part.size(); ++at) {
            if (whole[at] == '-')
                continue;
            if (whole[at] != part[matched])
                break;
            ++matched;
        }
        found = matched == part.size();
    }
    sqlite3_result_int(context, found ? 1 : 0);
}

} // namespace files

namespace {

/// The running total of sum(), exact: numbers with decimals are stored as text, which SQLite's own sum() would add
/// up in floating point.
struct Total {
    Decimal sum;
    bool counted = false;
};

Total* totalOf(sqlite3_context* context) {
    auto* total = static_cast<Total*>(sqlite3_aggregate_context(context, sizeof(Total)));
    if (total && !total->counted && total->sum == Decimal())
        new (total) Total;
    return total;
}

/// Adds or, for a window that moves on, takes back one value; NULL counts for nothing, as in SQL.
void addToTotal(sqlite3_context* context, sqlite3_value* value, bool takeBack) {
    Total* total = totalOf(context);
    if (!total)
        return sqlite3_result_error_nomem(context);
    std::optional<Decimal> number;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        number = Decimal(sqlite3_value_int64(value));
        break;
    case SQLITE_FLOAT:
        return sqlite3_result_error(context, "sum() 的值是以浮點數算出的,結果不精確", -1);
    default:
        number = Decimal::parse(textOf(value).trimmed());
        if (!number)
            return sqlite3_result_error(context, "sum() 的值不是數值", -1);
    }
    try {
        total->sum = takeBack ? total->sum - *number : total->sum + *number;
        total->counted = true;
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

void sumStep(sqlite3_context* context, int, sqlite3_value** arguments) {
    addToTotal(context, arguments[0], false);
}

void sumInverse(sqlite3_context* context, int, sqlite3_value** arguments) {
    addToTotal(context, arguments[0], true);
}

/// A whole number as an integer, as SQLite's own arithmetic gives one; any other as its exact text.
void setExactResult(sqlite3_context* context, const Decimal& number) {
    if (number.isWhole() && number.abs() <= std::numeric_limits<qint64>::max())
        return sqlite3_result_int64(context, number.toInteger());
    const QByteArray text = number.toString().toUtf8();
    sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void sumValue(sqlite3_context* context) {
    const Total* total = totalOf(context);
    if (!total || !total->counted)
        return sqlite3_result_null(context);
    setExactResult(context, total->sum);
}

/// The number that SQLite's own arithmetic takes a value for: an integer, or the exact value of a number held as
/// text; a text that is no number counts for 0, as there. Nothing for a missing value.
std::optional<Decimal> arithmeticOperand(sqlite3_value* value, bool& isFloat) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return Decimal(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        isFloat = true;
        return std::nullopt;
    default:
        return Decimal::parse(textOf(value).trimmed()).value_or(Decimal());
    }
}

/// The quotient of `a / b` cut towards zero, as SQL divides whole numbers, and the remainder that it leaves, which
/// has the dividend's sign. Dividing by zero throws ValueError.
std::pair<Decimal, Decimal> wholeQuotient(Decimal dividend, Decimal divisor) {
    // A quotient rounded to a whole number is one off its cut where the remainder's sign is not the dividend's.
    Decimal quotient = dividend.dividedBy(divisor, 0);
    Decimal remainder = dividend - divisor * quotient;
    if (!remainder.isZero() && (remainder < 0) != (dividend < 0)) {
        quotient -= (dividend < 0) == (divisor < 0) ? Decimal(1) : Decimal(-1);
        remainder = dividend - divisor * quotient;
    }
    return {quotient, remainder};
}

enum class Operation { Add, Subtract, Multiply, Divide, WholeDivide, Remainder };

/// Arithmetic of numbers with decimals, exact as the server works it out, where SQLite would work it out in floating
/// point, and divide by 0 into a missing value: `exact_add`, `exact_subtract`, `exact_multiply`;
/// `exact_divide(a, b, decimals)`, the quotient rounded to the decimals, halves away from zero; `whole_divide(a, b)`,
/// the quotient cut towards zero, as one of whole numbers is; `exact_remainder(a, b)`, what that leaves. A divisor of
/// 0 is refused, as the server refuses it. A whole result is an integer, any other its exact text.
template <Operation operation>
void exactArithmetic(sqlite3_context* context, int, sqlite3_value** arguments) {
    bool isFloat = false;
    const std::optional<Decimal> left = arithmeticOperand(arguments[0], isFloat);
    const std::optional<Decimal> right = arithmeticOperand(arguments[1], isFloat);
    if (isFloat)
        return sqlite3_result_error(context, "算式的值是以浮點數算出的,結果不精確", -1);
    if (!left || !right)
        return sqlite3_result_null(context);
    if (right->isZero() && operation >= Operation::Divide)
        return sqlite3_result_error(context, divisionByZero, -1);
    try {
        switch (operation) {
        case Operation::Add:
            return setExactResult(context, *left + *right);
        case Operation::Subtract:
            return setExactResult(context, *left - *right);
        case Operation::Multiply:
            return setExactResult(context, *left * *right);
        case Operation::Divide:
            return setExactResult(context, left->dividedBy(*right, sqlite3_value_int(arguments[2])));
        case Operation::WholeDivide:
            return setExactResult(context, wholeQuotient(*left, *right).first);
        case Operation::Remainder:
            return setExactResult(context, wholeQuotient(*left, *right).second);
        }
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

/// The sum of a hash of each row's arguments, in any order of the rows: the same for a table and an index of it
/// exactly when they hold the same rows, but for a chance of one in 2^64.
struct RowSum {
    quint64 sum = 0;
};

quint64 hashOf(quint64 hash, const void* bytes, std::size_t size) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (std::size_t index = 0; index < size; ++index)
        hash = (hash ^ at[index]) * 0x100000001B3u;
    return hash;
}

void addRow(sqlite3_context* context, int count, sqlite3_value** arguments) {
    auto* state = static_cast<RowSum*>(sqlite3_aggregate_context(context, sizeof(RowSum)));
    if (!state)
        return;
    quint64 hash = 0xCBF29CE484222325u;
    for (int index = 0; index < count; ++index) {
        sqlite3_value* value = arguments[index];
        const int type = sqlite3_value_type(value);
        hash = hashOf(hash, &type, sizeof type);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_value_int64(value);
            hash = hashOf(hash, &number, sizeof number);
        } else if (type == SQLITE_FLOAT) {
            const double number = sqlite3_value_double(value);
            hash = hashOf(hash, &number, sizeof number);
        } else if (type != SQLITE_NULL) {
            const void* bytes = type == SQLITE_BLOB ? sqlite3_value_blob(value) : sqlite3_value_text(value);
            hash = hashOf(hash, bytes, static_cast<std::size_t>(sqlite3_value_bytes(value)));
        }
    }
    // Mixed, so that the sum of rows is no sum of their bytes.
    hash ^= hash >> 31;
    hash *= 0x7FB5D329728EA185u;
    hash ^= hash >> 27;
    state->sum += hash;
}

void endRows(sqlite3_context* context) {
    const auto* state = static_cast<RowSum*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int64(context, state ? static_cast<sqlite3_int64>(state->sum) : 0);
}

/// What maybefaulty() knows of one field: its letter, width and decimals.
struct FieldKind {
    char letter = 'M';
    int width = 0;
    int decimals = 0;
    /// The least magnitude of a positive and of a negative number that the width cannot hold, once rounded: half a
    /// step of the last decimal below the next power of ten.
    double positiveBound = 0;
    double negativeBound = 0;
};

std::vector<FieldKind> parsedKinds(const char* text) {
    std::vector<FieldKind> kinds;
    for (const QByteArray& word : QByteArray(text).split(' ')) {
        if (word.isEmpty())
            continue;
        FieldKind kind{word.at(0)};
        const QList<QByteArray> numbers = word.mid(1).split('.');
        kind.width = numbers.value(0).toInt();
        kind.decimals = numbers.value(1).toInt();
        const int whole = kind.width - (kind.decimals > 0 ? kind.decimals + 1 : 0);
        const double halfStep = 0.5 * std::pow(10.0, -kind.decimals);
        kind.positiveBound = std::pow(10.0, std::max(whole, 0)) - halfStep;
        kind.negativeBound = std::pow(10.0, std::max(whole - 1, 0)) - halfStep;
        kinds.push_back(kind);
    }
    return kinds;
}

/// Whether a number of `digits` digits before the point, `negative` or not, fits the kind's width.
bool fitsWidth(const FieldKind& kind, int digits, bool negative) {
    const int point = kind.decimals > 0 ? kind.decimals + 1 : 0;
    return kind.width == 0 || digits + point + (negative ? 1 : 0) <= kind.width;
}

/// A text number as the program writes it: an optional minus, digits, and at most one point, no wider than the kind.
bool isPlainNumber(const FieldKind& kind, const unsigned char* text, int bytes) {
    int at = text[0] == '-' ? 1 : 0;
    int whole = 0;
    int decimals = 0;
    bool point = false;
    for (; at < bytes; ++at) {
        if (text[at] == '.' && !point)
            point = true;
        else if (text[at] >= '0' && text[at] <= '9')
            (point ? decimals : whole) += 1;
        else
            return false;
    }
    return whole + decimals > 0 && decimals <= kind.decimals && fitsWidth(kind, whole, text[0] == '-');
}

bool isPlainDate(const unsigned char* text, int bytes) {
    const auto digits = [&](int from, int count) {
        int value = 0;
        for (int at = from; at < from + count; ++at) {
            if (text[at] < '0' || text[at] > '9')
                return -1;
            value = value * 10 + (text[at] - '0');
        }
        return value;
    };
    if (bytes != 10 || text[4] != '-' || text[7] != '-' || digits(0, 4) < 1)
        return false;
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    if (month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

/// Whether a value may not be what the kind stores whole. Errs only towards yes: the caller checks those exactly.
bool mayBeFaulty(const FieldKind& kind, sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return false;
    if (type == SQLITE_BLOB)
        return true;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        const double number = sqlite3_value_double(value);
        switch (kind.letter) {
        case 'N':
            return kind.width > 0 && std::abs(number) >= (number < 0 ? kind.negativeBound : kind.positiveBound);
        case 'I':
            return number > 2147483647.0 || number < -2147483648.0 || type == SQLITE_FLOAT;
        case 'L':
            return type == SQLITE_FLOAT || (number != 0 && number != 1);
        case 'D':
            return true;
        default:
            // A number in a text field is a short text.
            return kind.letter == 'C' && kind.width > 0 && kind.width < 21;
        }
    }
    const auto* text = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    if (std::memchr(text, 0, bytes) != nullptr)
        return true;
    switch (kind.letter) {
    case 'C': {
        if (kind.width == 0 || bytes <= kind.width)
            return false;
        // A character takes at most two bytes in Big5.
        int characters = 0;
        for (int at = 0; at < bytes; ++at)
            characters += (text[at] & 0xC0) != 0x80;
        return 2 * characters > kind.width;
    }
    case 'N':
    case 'I':
        return bytes > 0 && !isPlainNumber(kind, text, bytes);
    case 'D':
        return bytes > 0 && !isPlainDate(text, bytes);
    case 'L':
        return bytes > 0;
    default:
        return false;
    }
}

/// maybefaulty(kinds, value...): 1 when one of the values may not be stored whole by its field, as `kinds` gives them
/// ("C10 N14.2 D L M I"), else 0. A quick sieve of a backup's rows, before the exact check of the few it lets through.
void maybeFaulty(sqlite3_context* context, int count, sqlite3_value** arguments) {
    auto* kinds = static_cast<std::vector<FieldKind>*>(sqlite3_get_auxdata(context, 0));
    if (!kinds) {
        kinds =
            new std::vector<FieldKind>(parsedKinds(reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]))));
        sqlite3_set_auxdata(context, 0, kinds, [](void* data) { delete static_cast<std::vector<FieldKind>*>(data); });
        kinds = static_cast<std::vector<FieldKind>*>(sqlite3_get_auxdata(context, 0));
        if (!kinds)
            return sqlite3_result_error_nomem(context);
    }
    for (int index = 1; index < count; ++index) {
        if (index - 1 >= std::ssize(*kinds) || mayBeFaulty((*kinds)[index - 1], arguments[index]))
            return sqlite3_result_int(context, 1);
    }
    sqlite3_result_int(context, 0);
}

/// A field of carried()'s arguments from `at` on: its type as a number of FieldType, its width and its decimals.
Field carriedField(sqlite3_value** arguments, int at) {
    return Field{
        {},
        static_cast<FieldType>(std::clamp(sqlite3_value_int(arguments[at]), 0, static_cast<int>(FieldType::Memo))),
        sqlite3_value_int(arguments[at + 1]),
        sqlite3_value_int(arguments[at + 2])};
}

/// Whether a text of the file is stored as the bytes stand, as reading and storing it would store it: no NUL, no
/// leading byte order mark, which reading drops, no bytes that are not UTF-8, and within the width.
bool isTextTakenAsItIs(const Field& field, const unsigned char* text, int bytes) {
    const QByteArrayView view(text, bytes);
    // A row's character field keeps no trailing blank.
    if (field.type == FieldType::Character && bytes > 0 && text[bytes - 1] == ' ')
        return false;
    if (field.type == FieldType::Character && bytes * 2 > field.width) {
        // A text of at most half as many characters (UTF-16 units) as the width is stored as it is read.
        int units = 0;
        for (int at = 0; at < bytes; ++at)
            units += ((text[at] & 0xC0) != 0x80) + (text[at] >= 0xF0);
        if (units * 2 > field.width) {
            // Cut to the width, a text of ASCII within it loses only its trailing blanks.
            const bool plain =
                std::all_of(text, text + bytes, [](unsigned char byte) { return byte >= ' ' && byte < 0x7F; });
            return plain && bytes <= field.width;
        }
    }
    return !view.contains('\0') && !view.startsWith("\xEF\xBB\xBF") && view.isValidUtf8();
}

/// Whether a number that a file holds as text is stored as it stands: as the program writes a number (an optional
/// minus, no leading zero, no trailing zero after the point) and whole within the field.
bool isNumberTextTakenAsItIs(const Field& field, const unsigned char* text, int bytes) {
    const bool negative = bytes > 0 && text[0] == '-';
    int at = negative ? 1 : 0;
    const int wholeFrom = at;
    while (at < bytes && text[at] >= '0' && text[at] <= '9')
        ++at;
    const int whole = at - wholeFrom;
    int decimals = 0;
    if (at < bytes && text[at] == '.') {
        const int decimalsFrom = ++at;
        while (at < bytes && text[at] >= '0' && text[at] <= '9')
            ++at;
        decimals = at - decimalsFrom;
        if (decimals == 0 || text[at - 1] == '0')
            return false;
    }
    if (at != bytes || whole == 0 || (whole > 1 && text[wholeFrom] == '0'))
        return false;
    if (negative && whole == 1 && text[wholeFrom] == '0' && decimals == 0)
        return false;
    if (field.type == FieldType::Integer)
        return decimals == 0 && whole <= 9;
    if (field.width == 0)
        return true;
    const int digits = field.width - (field.decimals > 0 ? field.decimals + 1 : 0) - (negative ? 1 : 0);
    constexpr int mostDigits = 18;
    return decimals <= field.decimals && digits >= 1 && digits <= mostDigits && whole <= digits;
}

/// Whether a text of the file is stored as the bytes stand.
bool isTakenAsItIs(const Field& field, const unsigned char* text, int bytes) {
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return isTextTakenAsItIs(field, text, bytes);
    case FieldType::Numeric:
    case FieldType::Integer:
        return isNumberTextTakenAsItIs(field, text, bytes);
    case FieldType::Date:
        return bytes == 0 || isPlainDate(text, bytes);
    case FieldType::Logical:
        return false;
    }
    return false;
}

/// Whether an integer of the file is stored as it stands: a flag of 0 or 1, or a number that the field holds whole.
bool isIntegerTakenAsItIs(const Field& field, qint64 integer) {
    switch (field.type) {
    case FieldType::Logical:
        return integer == 0 || integer == 1;
    case FieldType::Integer:
        return integer >= std::numeric_limits<qint32>::min() && integer <= std::numeric_limits<qint32>::max();
    case FieldType::Numeric: {
        if (field.width == 0)
            return true;
        // The whole digits that the width leaves beside the sign, the point and the decimals.
        const int digits = field.width - (field.decimals > 0 ? field.decimals + 1 : 0) - (integer < 0 ? 1 : 0);
        constexpr int mostDigits = 18;
        if (digits < 1 || digits > mostDigits || integer == std::numeric_limits<qint64>::min())
            return false;
        qint64 bound = 1;
        for (int digit = 0; digit < digits; ++digit)
            bound *= 10;
        return (integer < 0 ? -integer : integer) < bound;
    }
    default:
        return false;
    }
}

/// carried(value, type, width, decimals, stored type, width, decimals, key): a value of a file's field, of the type
/// given first, as a table's field of the second type stores it (a key, when `key` is 1, is never cut), just as a row
/// read from the file and stored field by field would be, so that a table is copied by one statement. A value that
/// would not be stored ends the statement with the store's message.
void carried(sqlite3_context* context, int, sqlite3_value** arguments) {
    try {
        const Field own = carriedField(arguments, 1);
        const Field stored = carriedField(arguments, 4);
        sqlite3_value* value = arguments[0];
        if (own == stored) {
            const int type = sqlite3_value_type(value);
            if (type == SQLITE_TEXT && isTakenAsItIs(stored, sqlite3_value_text(value), sqlite3_value_bytes(value)))
                return sqlite3_result_value(context, value);
            if (type == SQLITE_INTEGER && isIntegerTakenAsItIs(stored, sqlite3_value_int64(value)))
                return sqlite3_result_value(context, value);
        }
        const bool isKey = sqlite3_value_int(arguments[7]) != 0;
        // As a row read from the file takes it into its field of the table, and then as a statement stores it.
        const Value taken = stored.fitted(storedValue(valueOf(value, own), own, stored, isKey));
        setResult(context, fittedForStatement(stored, taken));
    } catch (const Error& error) {
        sqlite3_result_error(context, error.message().toUtf8().constData(), -1);
        // A value refused, not a failure of the store.
        sqlite3_result_error_code(context, SQLITE_CONSTRAINT_FUNCTION);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

/// asitstands(types, value...): 1 when the file's bytes of every value are what its field, as `types` gives them in
/// order ("C(10) N(14,2) D"), would store of it, as carried() would leave each; else the statement ends with an
/// error. The check of a row that is copied as it stands.
void asItStands(sqlite3_context* context, int count, sqlite3_value** arguments) {
    try {
        auto* fields = static_cast<std::vector<Field>*>(sqlite3_get_auxdata(context, 0));
        if (!fields) {
            std::vector<Field> parsed;
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
            for (const QString& type : QString::fromUtf8(text ? text : "").split(' ', Qt::SkipEmptyParts))
                parsed.push_back(Field::parse("field " + type));
            fields = new std::vector<Field>(std::move(parsed));
            sqlite3_set_auxdata(context, 0, fields, [](void* data) { delete static_cast<std::vector<Field>*>(data); });
            fields = static_cast<std::vector<Field>*>(sqlite3_get_auxdata(context, 0));
            if (!fields)
                return sqlite3_result_error_nomem(context);
        }
        if (count - 1 != std::ssize(*fields))
            return sqlite3_result_error(context, "asitstands(): 欄位個數不符", -1);
        for (int index = 1; index < count; ++index) {
            sqlite3_value* value = arguments[index];
            const Field& field = (*fields)[index - 1];
            const int type = sqlite3_value_type(value);
            const bool kept =
                (type == SQLITE_TEXT && isTakenAsItIs(field, sqlite3_value_text(value), sqlite3_value_bytes(value))) ||
                (type == SQLITE_INTEGER && isIntegerTakenAsItIs(field, sqlite3_value_int64(value)));
            if (!kept) {
                sqlite3_result_error(context, "asitstands(): 資料需要轉換", -1);
                return sqlite3_result_error_code(context, SQLITE_CONSTRAINT_FUNCTION);
            }
        }
        sqlite3_result_int(context, 1);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

} // namespace

void addExtensions(sqlite3* handle) {
    // Builds the code tables now, since a failure to do so could not be thrown through SQLite.
    big5::compare(u"甲", u"乙");
    sqlite3_create_collation(handle, "BIG5", SQLITE_UTF8, nullptr, compareBig5);
    sqlite3_create_collation(handle, "DECIMAL", SQLITE_UTF8, nullptr, compareDecimal);
    for (const Function& function : functions())
        if (function.onFilesImplementation)
            sqlite3_create_function(handle, function.name.toUtf8().constData(), function.mostArguments,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function.onFilesImplementation,
                                    nullptr, nullptr);
    // The writer's own, for arithmetic with numbers that are not all whole and for quotients; no statement names
    // them.
    const std::tuple<const char*, int, void (*)(sqlite3_context*, int, sqlite3_value**)> exact[] = {
        {"exact_add", 2, exactArithmetic<Operation::Add>},
        {"exact_subtract", 2, exactArithmetic<Operation::Subtract>},
        {"exact_multiply", 2, exactArithmetic<Operation::Multiply>},
        {"exact_divide", 3, exactArithmetic<Operation::Divide>},
        {"whole_divide", 2, exactArithmetic<Operation::WholeDivide>},
        {"exact_remainder", 2, exactArithmetic<Operation::Remainder>},
    };
    for (const auto& [name, arguments, implementation] : exact)
        sqlite3_create_function(handle, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, implementation,
                                nullptr, nullptr);
    sqlite3_create_window_function(handle, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sumStep, sumValue,
                                   sumValue, sumInverse, nullptr);
    // Only the restore's check of a backup's rows calls it, on a connection of its own.
    sqlite3_create_function(handle, "maybefaulty", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, maybeFaulty,
                            nullptr, nullptr);
    // Only a copy of rows from another file calls these.
    sqlite3_create_function(handle, "asitstands", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, asItStands, nullptr,
                            nullptr);
    sqlite3_create_function(handle, "carried", 8, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, carried, nullptr,
                            nullptr);
    sqlite3_create_function(handle, "rowsum", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, addRow,
                            endRows);
}

} // namespace nv::sql
