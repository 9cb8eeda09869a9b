/*
 * Checks the check digit of company and personal numbers: chkid trims the text and picks the rule,
 * and each rule tests a weighted digit sum for divisibility by 10.
 */
#include "core/conversions/identity.h"

namespace nv {
namespace {

int digitAt(const QString& number, qsizetype index) {
    // The explicit range keeps out digits of other scripts, which digitValue would accept, and the
    // -1 it gives for other characters.
    return index < number.size() && number[index] >= '0' && number[index] <= '9' ? number[index].digitValue() : 0;
}

bool isCompanyNumber(const QString& number) {
    constexpr int weights[] = {1, 2, 1, 2, 1, 2, 4, 1};
    if (number.size() != std::ssize(weights))
        return false;
    // 12345675 gives 1+4+3+8+5+3+10+5 = 39; its seventh digit is 7, so 39 + 1 = 40 passes.
    int total = 0;
    for (int index = 0; index < number.size(); ++index) {
        const int product = digitAt(number, index) * weights[index];
        total += product / 10 + product % 10;
    }
    // A 7 in seventh place gives 28, whose digit sum 10 may count as 0 or as 1.
    return total % 10 == 0 || (number[6] == '7' && (total + 1) % 10 == 0);
}

bool isPersonalNumber(const QString& number) {
    // A letter's position plus 10 is its code, so the odd order at the end matters: W is 32, Z 33,
    // I 34 and O 35.
    constexpr QStringView lettersFromTen = u"ABCDEFGHJKLMNPQRSTUVXYWZIO";
    const qsizetype letter = number.isEmpty() ? -1 : lettersFromTen.indexOf(number[0].toUpper());
    if (letter < 0)
        return false;
    const qsizetype code = letter + 10;
    // A123456789: A is 10 and gives 1 + 0, the last digit adds 9 and the middle eight add 120, so
    // 130 passes.
    qsizetype total = code / 10 + code % 10 * 9 + digitAt(number, number.size() - 1);
    for (int index = 1; index <= 8; ++index)
        total += digitAt(number, index) * (9 - index);
    return total % 10 == 0;
}

} // namespace

bool chkid(IdKind kind, const QString& number) {
    return kind == IdKind::Company ? isCompanyNumber(number.trimmed()) : isPersonalNumber(number.trimmed());
}

} // namespace nv
