/*
 * Checks the rules that tie telephone numbers to customers: whose number is calling, which
 * customers the two kinds of search list, how a caller is stored, and how lists of numbers are
 * read and extended. Each test puts customer rows into a store through Office and calls the rule
 * functions directly, with no window in between. Several of them turn on tellist, one text field
 * in which a comma ends each number.
 */
#include "callerid/rules/callers.h"
#include "customers/rules/customer_record.h"
#include "support/office.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(Callers, ANumberBelongsToTheLowestCodeThatHoldsItWithoutDashes) {
    Office office;
    office.add("ctm", {{"ctmno", "C003"}, {"ctmname", "丙"}, {"tellist", "0911000111,0227001234,"}});
    office.add("ctm", {{"ctmno", "C002"}, {"ctmname", "乙"}, {"tel1", "(02)2700-1234"}});
    office.add("ctm", {{"ctmno", "C004"}, {"ctmname", "丁"}, {"motel2", "0933-123-456"}});
    struct Case {
        QString number;
        QString customer;
    };
    // Dashes are dropped before comparing, parentheses are not: (02)2700-1234 becomes
    // (02)27001234, which holds 27001234 but not 0227001234. So the full number is found only at
    // C003, while the short one is in both rows and goes to C002, the lower code. An empty number
    // belongs to nobody.
    for (const Case& test : {Case{"0227001234", "C003"}, Case{"27001234", "C002"}, Case{"0933123456", "C004"},
                             Case{"0955000000", ""}, Case{"", ""}}) {
        const std::optional<Row> caller = findCaller(office.store(), test.number);
        EXPECT_EQ(caller ? caller->text("ctmno") : QString(), test.customer) << test.number.toStdString();
    }
}

class CustomerSearches : public testing::Test {
protected:
    CustomerSearches() {
        office.add("ctm", {{"ctmno", "C1"}, {"ctmname", "翠嶺貿易"}, {"tel1", "0227001234"}, {"addressc", "台北市"}});
        office.add("ctm", {{"ctmno", "C2"}, {"ctmname", "山海商行"}, {"fax2", "0227009999"}, {"tellist", "0911,"}});
        office.add("ctm", {{"ctmno", "C3"}, {"ctmname", "翠嶺商行"}, {"addressr", "台北縣"}});
    }

    Office office;
};

TEST_F(CustomerSearches, TheCallWindowsTakeEveryFilledCriterion) {
    Store& store = office.store();
    EXPECT_THAT(columnOf(findCustomersToCall(store, "", "翠嶺", "", ""), "ctmno"), ElementsAre("C1", "C3"));
    // C3 is a 商行 too but has no number, so only C2, whose tellist holds 0911, meets both criteria.
    EXPECT_THAT(columnOf(findCustomersToCall(store, "", "商行", "091", ""), "ctmno"), ElementsAre("C2"));
    EXPECT_THAT(columnOf(findCustomersToCall(store, "C1  ", "", "", "台北"), "ctmno"), ElementsAre("C1"));
    // A blank counts as not filled, and with nothing filled this search lists nobody.
    EXPECT_THAT(columnOf(findCustomersToCall(store, "", "", "", " "), "ctmno"), ElementsAre());
}

TEST_F(CustomerSearches, AMessagesSearchTakesTheFirstFilledCriterion) {
    Store& store = office.store();
    // The number is filled, so the name 山海, which would shut out C1, is ignored. C2 has no tel1
    // and comes first, although its matching fax number is the higher of the two.
    EXPECT_THAT(columnOf(findCustomersOfMessage(store, "02270", "山海", ""), "ctmno"), ElementsAre("C2", "C1"))
        << "a number begins as typed, and they come by their numbers";
    EXPECT_THAT(columnOf(findCustomersOfMessage(store, "2700", "", ""), "ctmno"), ElementsAre());
    EXPECT_THAT(columnOf(findCustomersOfMessage(store, " ", "商行 ", "台北"), "ctmno"), ElementsAre("C2", "C3"));
    EXPECT_THAT(columnOf(findCustomersOfMessage(store, "", "", "台北"), "ctmno"), ElementsAre("C3", "C1"));
    EXPECT_THAT(columnOf(findCustomersOfMessage(store, "", "", ""), "ctmno"), ElementsAre());
}

TEST_F(CustomerSearches, ACallerBecomesACustomerOnceOrANumberOfOne) {
    Store& store = office.store();
    addCallerAsCustomer(store, "C9", "新客", "0955123456", "高雄市");
    EXPECT_EQ(store.lookUp("ctm", "ctmno", "C9", "tel1").text(), "0955123456");
    // A code already in use is refused, and the stored name stays that of the first caller.
    EXPECT_THROW(addCallerAsCustomer(store, "C9", "又一個", "", ""), Refusal);
    EXPECT_EQ(store.lookUp("ctm", "ctmno", "C9", "ctmname").text(), "新客");
    EXPECT_TRUE(addNumberToCustomer(store, "C2", "0966"));
    EXPECT_EQ(store.lookUp("ctm", "ctmno", "C2", "tellist").text(), "0911,0966,");
    // No customer has the code C8, which the function reports by returning false, not by throwing.
    EXPECT_FALSE(addNumberToCustomer(store, "C8", "0966"));
}

TEST(Callers, TheBoxNumberLosesALastCharacterThatIsNoDigit) {
    // Outer spaces go first, or the last character would be the space and the A would stay.
    EXPECT_EQ(boxNumber(" 0227001234A "), "0227001234");
    EXPECT_EQ(boxNumber("0227001234"), "0227001234");
    EXPECT_EQ(boxNumber("#"), "");
}

TEST(Callers, TheListToDialHasANumberBeforeEachComma) {
    Office office;
    // The single number fields come before those in tellist, each trimmed. Two commas in a row
    // give an empty entry, and 0955 is left out because no comma follows it.
    const Row customer = office.add(
        "ctm", {{"ctmno", "C1"}, {"tel1", " 02-1111 "}, {"motel2", "0912"}, {"tellist", "03-3333,,04-4444,0955"}});
    Cursor numbers = numbersToDial(customer);
    QStringList shown;
    for (const Row& row : numbers)
        shown << row.text("tel");
    EXPECT_THAT(shown, ElementsAre("02-1111", "0912", "03-3333", "", "04-4444"));
}

TEST(Callers, AnAddedNumberNeverFusesWithTheOneBefore) {
    EXPECT_EQ(withNumberAdded("0911,", "0922"), "0911,0922,");
    // The missing comma after 0911 is supplied first; without it the result would read 09110922.
    EXPECT_EQ(withNumberAdded("0911", "0922"), "0911,0922,");
    EXPECT_EQ(withNumberAdded("", " 0922 "), "0922,");
}

} // namespace
} // namespace nv::test
