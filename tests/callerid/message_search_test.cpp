/*
 * Checks the searches over stored messages and to-do items. foundByFirstCriterion goes through its
 * criteria in order and searches by the first one that is filled, treating % and _ in the text as
 * wildcards. The two history functions list the messages of one customer code or of one name, and
 * there the name is taken literally.
 */
#include "callerid/rules/message_search.h"
#include "support/office.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(MessageSearch, OnlyTheFirstFilledCriterionCountsAndAPatternKeepsItsWildcards) {
    Office office;
    office.add("svevent", {{"tradeno", "T3"}, {"ctmno", "C1"}, {"ctmname", "翠嶺貿易"}});
    office.add("svevent", {{"tradeno", "T1"}, {"ctmno", "C2"}, {"ctmname", "山海商行"}, {"tel", "0933444555"}});
    office.add("svevent", {{"tradeno", "T2"}, {"ctmno", "C12"}, {"ctmname", "翠嶺商行"}});
    const auto found = [&](const QString& code, const QString& name, const QString& telephone) {
        // The true marks ctmno as a code that must match whole; the other two match any part of
        // the field.
        return columnOf(foundByFirstCriterion(office.store(), "svevent",
                                              {{"ctmno", code, true}, {"ctmname", name}, {"tel", telephone}}),
                        "tradeno");
    };
    // With no criterion filled every message is listed, by number and not in the order of storing.
    EXPECT_THAT(found("", "", ""), ElementsAre("T1", "T2", "T3"));
    // The trailing space is dropped, C1 does not match C12, and the name is not looked at.
    EXPECT_THAT(found("C1 ", "山海", ""), ElementsAre("T3")) << "a code is whole";
    EXPECT_THAT(found(" ", " 商行 ", "0933"), ElementsAre("T1", "T2"));
    EXPECT_THAT(found("", "翠%商", ""), ElementsAre("T2"));
    EXPECT_THAT(found("", "", "444"), ElementsAre("T1"));
}

TEST(MessageSearch, ContainingIsExactInLetterCaseAndAnUnderscoreIsAnyOneSign) {
    Office office;
    office.add("wkmsg", {{"tradeno", "W1"}, {"wksub", "Send the Quote"}});
    office.add("wkmsg", {{"tradeno", "W2"}, {"wksub", "quote for 翠嶺"}, {"wkmemo", "5% off"}});
    office.add("wkmsg", {{"tradeno", "W3"}, {"wksub", "Quota"}, {"wkmemo", "50% off"}});
    // Letter case counts: Quot_ fits Quote and Quota but not the quote of W2. 50% finds only W3,
    // since 5% off has no 50. 5_ OFF would fit 5% off but for its capitals.
    const std::vector<std::tuple<QString, QString, QStringList>> cases{
        {"wksub", "Quote", {"W1"}},          {"wksub", "quote", {"W2"}},         {"wksub", "Quot_", {"W1", "W3"}},
        {"wksub", "q%翠", {"W2"}},           {"wksub", "_", {"W1", "W2", "W3"}}, {"wkmemo", "50%", {"W3"}},
        {"wkmemo", "5_ OFF", QStringList()},
    };
    for (const auto& [field, text, wanted] : cases) {
        const Cursor found = foundByFirstCriterion(office.store(), "wkmsg", {{field, text}});
        EXPECT_EQ(columnOf(found, "tradeno"), wanted) << text.toStdString();
    }
}

TEST(MessageSearch, AHistoryTakesACustomersMessagesOrThoseOfANameTakenAsItStands) {
    Office office;
    office.add("svevent",
               {{"tradeno", "T1"}, {"ctmno", "C1"}, {"ctmname", "100%商行"}, {"tradedate", Date(2025, 6, 2)}});
    office.add("svevent",
               {{"tradeno", "T2"}, {"ctmno", "C1"}, {"ctmname", "1000商行"}, {"tradedate", Date(2025, 6, 9)}});
    office.add("svevent", {{"tradeno", "T3"}, {"ctmno", "C2"}, {"ctmname", "A_B"}, {"tradedate", Date(2025, 6, 9)}});
    // A customer's history runs from the newest date to the oldest.
    EXPECT_THAT(columnOf(messagesOfCustomer(office.store(), "C1"), "tradeno"), ElementsAre("T2", "T1"));
    // Here the % stands for itself once the spaces are trimmed. As a wildcard it would let 1000商行
    // in as well.
    EXPECT_THAT(columnOf(messagesOfName(office.store(), " 100% "), "tradeno"), ElementsAre("T1"));
    EXPECT_THAT(columnOf(messagesOfName(office.store(), "100"), "tradeno"), ElementsAre("T1", "T2"));
    // Letter case does not count in this search, unlike in the one above.
    EXPECT_THAT(columnOf(messagesOfName(office.store(), "a_"), "tradeno"), ElementsAre("T3"));
    // The backslash is an ordinary sign too, and no name holds one after an A.
    EXPECT_THAT(columnOf(messagesOfName(office.store(), "A\\"), "tradeno"), ElementsAre());
}

} // namespace
} // namespace nv::test
