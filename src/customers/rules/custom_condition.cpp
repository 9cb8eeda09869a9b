/*
 * Tests customers by the clerk's rows on custom fields, and selects those who pass. The
 * constructor asks the store which pairs carry each caption and groups the tests into
 * alternatives; holds() then works on a row in memory, which must carry the fields that fields()
 * names. selectCustomers() adds those fields to the selection, leaves the ordinary criteria to
 * SQL, and applies the condition to each row as it is scanned.
 */
#include "customers/rules/custom_condition.h"

#include "customers/rules/custom_fields.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// A field can hold more digits than a number can.
Decimal leadingNumber(const QString& text) {
    constexpr int longestNumber = 30;
    return Decimal::leading(text.trimmed().left(longestNumber));
}

// `%` stands for any run of characters and `_` for exactly one. Neither end is anchored: "A%C" is
// found in "xABCy". Each piece is sought from the end of the one before, and a pattern of nothing
// but `%` fits every text.
bool containsPattern(const QString& text, const QString& pattern) {
    const auto characters = text.toStdU32String();
    const auto matches = [](char32_t character, char32_t wanted) { return wanted == '_' || character == wanted; };
    auto place = characters.begin();
    for (const QString& piece : pattern.split('%', Qt::SkipEmptyParts)) {
        const auto wanted = piece.toStdU32String();
        place = std::search(place, characters.end(), wanted.begin(), wanted.end(), matches);
        if (place == characters.end())
            return false;
        place += std::ssize(wanted);
    }
    return true;
}

/// A typed value that reads as a number other than 0 is compared as a number; any other with the stored beginning.
std::strong_ordering order(const QString& stored, const QString& typed) {
    // With "100" typed, a stored "99" is less, though as text it would be greater. A typed "0" is
    // compared as text.
    if (const Decimal number = leadingNumber(typed); !number.isZero())
        return leadingNumber(stored) <=> number;
    // A stored text that begins with the typed one counts as equal, so "台北市" meets = "台北".
    return (stored.startsWith(typed) ? 0 : big5::compare(stored, typed)) <=> 0;
}

bool satisfies(const QString& stored, const ConditionRow& row) {
    if (row.comparison == "like")
        return containsPattern(stored, row.value);
    const std::strong_ordering found = order(stored, row.value);
    // The comparison is read sign by sign: ">=" holds for greater or equal, and "<>" contains both
    // '<' and '>', so it holds for either but not for equal.
    return row.comparison.contains(found < 0 ? '<' : found > 0 ? '>' : '=');
}

std::vector<int> pairsCaptioned(Store& store, const QString& caption) {
    QStringList tests;
    // One query asks about all pairs at once, with the caption bound once for each. A column is 1
    // when some customer's caption begins with the text. Without customers the aggregates still
    // give one row, of nulls, so at(0) exists and no pair is found.
    for (int pair = 1; pair <= customFieldCount; ++pair)
        tests << QString("max(CASE WHEN instr(%1, ?) = 1 THEN 1 ELSE 0 END) as %1").arg(captionField(pair));
    const Cursor found = store.select("select " + tests.join(", ") + " from ctm", Values(customFieldCount, caption));
    std::vector<int> pairs;
    for (int pair = 1; pair <= customFieldCount; ++pair)
        if (!found.at(0).isBlank(captionField(pair)))
            pairs.push_back(pair);
    return pairs;
}

} // namespace

CustomCondition::CustomCondition(Store& store, const std::vector<ConditionRow>& rows) {
    // Starts as "or" so that the first test opens an alternative. "A and B or C" becomes {A, B}
    // and {C}.
    QString connector = "or";
    for (const ConditionRow& typed : rows) {
        Test test{{typed.caption.trimmed(), typed.comparison, typed.value.trimmed(), typed.connector}, {}};
        // A row without a caption is passed over together with its connector; the one before it
        // stays in force.
        if (test.row.caption.isEmpty())
            continue;
        if (test.row.comparison.isEmpty() || test.row.value.isEmpty())
            throw Refusal("S 專屬欄位條件輸入不完全,請重新輸入");
        for (const int pair : pairsCaptioned(store, test.row.caption))
            test.pairs.push_back({captionField(pair), valueField(pair)});
        // The tests gathered so far stay. If this is the first one, no alternative exists and
        // every customer passes.
        if (test.pairs.empty())
            return;
        if (connector == "or")
            alternatives_.emplace_back();
        alternatives_.back().push_back(std::move(test));
        connector = typed.connector;
        if (connector.isEmpty())
            return;
    }
}

bool CustomCondition::holds(const Row& customer) const {
    const auto passes = [&](const Test& test) {
        // Caption and value must fit in the same pair; a caption in one and a fitting value in
        // another do not count.
        return std::ranges::any_of(test.pairs, [&](const Pair& pair) {
            return customer.text(pair.captionField).startsWith(test.row.caption) &&
                   satisfies(customer.text(pair.valueField), test.row);
        });
    };
    const auto allPass = [&](const std::vector<Test>& tests) { return std::ranges::all_of(tests, passes); };
    return alternatives_.empty() || std::ranges::any_of(alternatives_, allPass);
}

QStringList CustomCondition::fields() const {
    QStringList fields;
    for (const std::vector<Test>& tests : alternatives_)
        for (const Test& test : tests)
            for (const Pair& pair : test.pairs)
                fields << pair.captionField << pair.valueField;
    fields.removeDuplicates();
    return fields;
}

Cursor selectCustomers(Store& store, QStringList fields, const Where& where, const CustomCondition& condition,
                       const QString& orderBy) {
    if (!fields.contains("*"))
        fields << condition.fields();
    const QString selection = "select " + fields.join(", ") + " from ctm ";
    // Reads no rows, but gives an empty cursor with the columns of the selection, to which the
    // scan adds.
    Cursor customers = store.select(selection + "limit 0");
    // Tested as they are read, so that those which fail are never held.
    const Columns& stored = *store.catalogue().table("ctm").columns;
    // `orderBy` may be something other than a column of the table, such as the default `rid`; it
    // then goes into the query as it stands. Only text columns are put in Big5 order.
    const bool isText = stored.has(orderBy) && stored.field(orderBy).isText();
    const QString order = isText ? store.inBig5Order(orderBy) : orderBy;
    store.scan(selection + "where " + where.sql() + " order by " + order + ", rid", where.parameters(),
               [&](const Row& customer) {
                   if (condition.holds(customer))
                       customers.append(customer);
                   return true;
               });
    customers.goTop();
    return customers;
}

} // namespace nv
