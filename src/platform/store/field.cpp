/*
 * Turns values into the form a table's field stores and finds fields by name. The conversions
 * build on each other: fitted() converts, cuts or rounds, fittedWhole() compares that result with
 * what was given and throws on a loss, and carriedWhole() first refuses text that its field cannot
 * read and then hands over to one of the two. Columns builds a hash table of its field names once,
 * in its constructor, and each lookup then probes it with the same hash and comparison, without
 * converting the name to another encoding first.
 */
#include "platform/store/field.h"

#include "platform/values/big5.h"
#include "platform/values/error.h"

#include <QRegularExpression>

#include <bit>
#include <limits>

namespace nv {
namespace {

constexpr QStringView typeLetters = u"CNIDLM"; // In the order of FieldType.
constexpr char16_t firstNonAscii = 0x80;

[[noreturn]] void refuseTooWide(const Field& field, Decimal number) {
    // A value that a statement works out is fitted to the shape of its field alone, which then names it.
    throw ValueError(QString("數值 %1 超出欄位 %2 可存放的位數")
                         .arg(number.toString(), field.name.isEmpty() ? field.typeNotation() : field.name));
}

// Text that parses as a number gives exactly that number; other text falls back to whatever
// Value::number() makes of it.
Decimal numberIn(const Value& value) {
    if (value.kind() == Value::Kind::Text)
        if (const auto typed = Decimal::parse(value.text()))
            return *typed;
    return value.number();
}

Decimal fittedNumber(const Field& field, Decimal number) {
    if (field.width == 0)
        return number;
    // Rounding comes before measuring because it can add a digit: in N(5,2), 99.999 becomes
    // 100.00, which takes six characters and is refused, while 99.99 takes five and fits. Zero
    // skips the width test, so a field's empty value is accepted at any width.
    number = number.rounded(field.decimals);
    if (!number.isZero() && number.toString(field.decimals).size() > field.width)
        refuseTooWide(field, number);
    return number;
}

Decimal fittedInteger(const Field& field, Decimal number) {
    // The range is tested on the rounded number: 2147483647.4 is stored as 2147483647, but
    // 2147483647.6 is refused.
    number = number.rounded(0);
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        refuseTooWide(field, number);
    return number;
}

constexpr char16_t lowerAscii(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
}

template <typename Text>
char16_t unitAt(Text text, qsizetype index) {
    if constexpr (std::is_same_v<Text, QStringView>)
        return text.utf16()[index];
    else
        return static_cast<unsigned char>(text.data()[index]);
}

/// Only ASCII counts, so that a name has one hash in every encoding.
template <typename Text>
std::size_t hashOf(Text name) {
    // Units outside ASCII are skipped, so names made only of such characters all hash to 0 and are
    // told apart by isSameName() alone. "AB" and "ab" both give 97 * 33 + 98 = 3299.
    std::size_t hash = 0;
    for (qsizetype index = 0, size = name.size(); index < size; ++index)
        if (const char16_t unit = unitAt(name, index); unit < firstNonAscii)
            hash = hash * 33 + lowerAscii(unit);
    return hash;
}

template <typename Text>
bool isSameName(Text name, QStringView lowerCase) {
    // Differing sizes cannot settle the matter at the start: a Chinese character is typically
    // three bytes in UTF-8 but one unit in `lowerCase`. The first non-ASCII unit therefore leaves
    // the whole comparison to Qt, and sizes count only once the common part has proved to be plain
    // ASCII.
    const qsizetype common = std::min(name.size(), lowerCase.size());
    for (qsizetype index = 0; index < common; ++index) {
        const char16_t unit = unitAt(name, index);
        if (unit >= firstNonAscii)
            return QAnyStringView::compare(name, lowerCase, Qt::CaseInsensitive) == 0;
        if (lowerAscii(unit) != unitAt(lowerCase, index))
            return false;
    }
    return name.size() == lowerCase.size();
}

} // namespace

Field Field::parse(const QString& definition) {
    static const QRegularExpression form(R"(^\s*(\S+)\s+([CNIDLM])\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)",
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto match = form.match(definition); match.hasMatch()) {
        const Field field{match.captured(1).toLower(),
                          static_cast<FieldType>(typeLetters.indexOf(match.captured(2).toUpper())),
                          match.captured(3).toInt(), match.captured(4).toInt()};
        // A missing width or decimals reads as 0. So "C" is refused for lacking a width, "I(4)"
        // for having one, and "N(2,2)" because the decimals must be fewer than the width; "N(14)"
        // passes with no decimals.
        const bool needsWidth = field.type == FieldType::Character || field.type == FieldType::Numeric;
        const bool decimalsFit =
            field.decimals == 0 || (field.type == FieldType::Numeric && field.decimals < field.width);
        if (needsWidth == (field.width > 0) && decimalsFit)
            return field;
    }
    throw Error(QString("欄位定義「%1」不正確").arg(definition));
}

QString Field::typeNotation() const {
    const QString letter = typeLetters[static_cast<int>(type)];
    if (type == FieldType::Character)
        return letter + QString("(%1)").arg(width);
    if (type == FieldType::Numeric)
        return letter + QString("(%1,%2)").arg(width).arg(decimals);
    return letter;
}

Value Field::emptyValue() const {
    if (isNumber())
        return Decimal();
    if (type == FieldType::Date)
        return Date();
    return type == FieldType::Logical ? Value(false) : Value();
}

Value Field::fitted(const Value& value) const {
    switch (type) {
    case FieldType::Character:
        // Trimming follows the cut, since the cut can leave a blank at the end: "AB CD" in C(3) is
        // cut to "AB " and stored as "AB".
        return big5::trimmedRight(width > 0 ? big5::cut(value.text(), width) : value.text());
    case FieldType::Numeric:
        return fittedNumber(*this, numberIn(value));
    case FieldType::Integer:
        return fittedInteger(*this, numberIn(value));
    case FieldType::Date:
        return value.date();
    case FieldType::Logical:
        return value.flag();
    case FieldType::Memo:
        return value.text();
    }
    return value;
}

Value Field::fittedWhole(const Value& value) const {
    const Value stored = fitted(value);
    // Both sides are compared without trailing blanks, so "AB   " passes in C(3) and "ABCD"
    // throws.
    if (type == FieldType::Character && stored.text() != big5::trimmedRight(value.text()))
        throw ValueError(QString("欄位 %1 的內容「%2」超過 %3 個字元")
                             .arg(name, big5::trimmedRight(value.text()).left(40))
                             .arg(width));
    if (isNumber() && value.kind() == Value::Kind::Number && stored.number() != value.number())
        throw ValueError(
            QString("欄位 %1 的數值 %2 超過 %3 位小數").arg(name, value.number().toString()).arg(decimals));
    return stored;
}

Value Field::carriedWhole(const Value& value) const {
    const bool isGivenText = value.kind() == Value::Kind::Text;
    const QString text = isGivenText ? value.text() : QString();
    if (isText() && value.text().contains(QChar(0)))
        throw ValueError(QString("欄位 %1 中有資料庫無法存放的字元 NUL").arg(name));
    if (type == FieldType::Character)
        return fittedWhole(value);
    // Blank text is not treated as unreadable content: it takes the ordinary conversion, as do
    // values that are not text.
    if (!isGivenText || text.trimmed().isEmpty())
        return fitted(value);
    if (isNumber() || type == FieldType::Logical) {
        // A logical field's text must be a number too, so "1" is read and "true" throws. Rounding
        // to the decimals is still allowed here; only a number too wide is refused, by fitted().
        const auto number = Decimal::parse(text);
        if (!number)
            throw ValueError(QString("欄位 %1 的內容「%2」不是數值").arg(name, text.left(40)));
        return fitted(*number);
    }
    if (type == FieldType::Date) {
        const Date date = Date::fromIso(text);
        // The date is written out again and compared with the text, so that a reading which
        // differs from what was given is refused. In ISO form only the first ten characters count,
        // so a time after them is dropped; the compact form must match the entire text.
        if (date.isEmpty() || (date.toIso() != text.trimmed().left(10) && date.toCompact() != text.trimmed()))
            throw ValueError(QString("欄位 %1 的內容「%2」不是日期").arg(name, text.left(40)));
        return date;
    }
    // Only memo text gets this far.
    return fitted(value);
}

// The table's size is a power of two above twice the number of fields, so three fields get eight
// slots. That lets `mask` replace a modulo and always leaves free slots, which end the probing
// here and in indexOf(). The size is read from `fields_`, which must stay declared before
// `indexByHash_` to be filled first.
Columns::Columns(std::vector<Field> fields)
    : fields_(std::move(fields)), indexByHash_(std::bit_ceil(fields_.size() * 2 + 1), -1) {
    Values empties;
    const std::size_t mask = indexByHash_.size() - 1;
    for (int index = 0; index < count(); ++index) {
        Field& field = fields_[index];
        field.name = field.name.toLower();
        empties.push_back(field.emptyValue());
        std::size_t slot = hashOf(QStringView(field.name)) & mask;
        // Of two fields with the same name, the later one lands further along the probe path, so
        // indexOf() finds the earlier.
        while (indexByHash_[slot] >= 0)
            slot = (slot + 1) & mask;
        indexByHash_[slot] = index;
    }
    emptyValues_ = std::make_shared<const Values>(std::move(empties));
}

int Columns::indexOf(QAnyStringView name) const {
    return name.visit([this](auto text) {
        const std::size_t mask = indexByHash_.size() - 1;
        for (std::size_t slot = hashOf(text) & mask;; slot = (slot + 1) & mask) {
            const int index = indexByHash_[slot];
            // A free slot holds -1, which ends the search and is itself the answer for an unknown
            // name.
            if (index < 0 || isSameName(text, fields_[index].name))
                return index;
        }
    });
}

int Columns::requiredIndex(QAnyStringView name) const {
    const int index = indexOf(name);
    if (index < 0)
        throw Error(QString("找不到欄位 %1").arg(name.toString()));
    return index;
}

} // namespace nv
