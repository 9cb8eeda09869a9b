/*
 * Tests the customer search dialogs: one criterion, the filters beside it and the conditions on
 * custom fields. The fixture stores a few customers whose values partly overlap, and its helper
 * fills a dialog, confirms it and returns the codes offered, whether the dialog took one directly
 * or opened a result list. Tables of cases then compare those codes, in order. A derived fixture
 * replaces the customers with ones that carry custom fields and turns rows of conditions into
 * entries in the dialog's numbered boxes.
 */
#include "customers/rules/custom_fields.h"
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The values are chosen to collide: C1 and C4 share an identity number, and 甲類 is the start of
// 甲類二. The order by telephone is C4, C1, C3, C2, unlike the order by code.
class CustomerSearch : public testing::Test {
protected:
    CustomerSearch() {
        // The job is nine characters long here, while the customer below holds its first five. The
        // search has to find the customer from the long name all the same.
        office.add("job", {{"line_no", 1}, {"jobname", "資訊服務業軟體開發"}});
        office.add("ctm", {{"ctmno", "C1"},
                           {"ctmname", "王大明"},
                           {"tel1", "02-1111"},
                           {"idno", "12345678"},
                           {"cardno", "VIP9001"},
                           {"addressc", "台北市中山路"},
                           {"ckindno", "甲類"},
                           {"jobname", "資訊服務業"}});
        office.add("ctm", {{"ctmno", "C2"},
                           {"ctmname", "李大華"},
                           {"tel1", "04-2222"},
                           {"idno", "A123456789"},
                           {"motel2", "02-9999"},
                           {"addressc", "台中市"},
                           {"ckindno", "甲類二"}});
        office.add("ctm", {{"ctmno", "C3"}, {"ctmname", "乙方貿易"}, {"tel1", "03-3333"}, {"ckindno", "乙"}});
        office.add("ctm", {{"ctmno", "C4"}, {"ctmname", "100%純"}, {"tel1", "01-0000"}, {"idno", "12345678"}});
    }

    /// The codes that a search offers: the one it takes, or those of its result list.
    QStringList found(const std::function<void(Window&)>& fill) {
        auto dialog = clerk.ask("ctmsfmt");
        fill(dialog);
        dialog.press("okbtn");
        // The result list is looked at and then left with Escape. Leaving it has to take no
        // customer, so the result must be blank.
        if (clerk.isOpen("lookctm")) {
            const QStringList codes = clerk.window("lookctm").column("客戶會員代號");
            clerk.window("lookctm").key(Qt::Key_Escape);
            EXPECT_EQ(clerk.result()->text().trimmed(), "");
            return codes;
        }
        // No list opened, so the dialog has decided by itself. A search without a hit gives one
        // empty string and not an empty list, which is why the cases expect {""}.
        return {clerk.result()->text().trimmed()};
    }

    // The short form of a search with a single box filled.
    QStringList typed(const QString& box, const QString& text) {
        return found([&](Window& dialog) { dialog.type(box, text); });
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(CustomerSearch, TheMessageWindowsSearchFindsAPersonalIdentityNumberToo) {
    for (const char* id : {"12345678", "A123456789"}) {
        // C4 has the same 12345678 as C1, and the search takes C1.
        clerk.ask("ctmsfmt1").type("idno", id).press("okbtn");
        EXPECT_EQ(clerk.result()->text().trimmed(), id == QString("12345678") ? "C1" : "C2") << id;
    }
}

// In these cases % and _ work as wildcards: 王%明 finds C1, and 0_- matches all four telephone
// numbers. A quotation mark in the text just finds nobody. The order belongs to the criterion: 台
// lists C2 before C1, by address, and 02 also finds C2 through its second mobile number.
TEST_F(CustomerSearch, EachCriterionFindsItsCustomersInItsOrder) {
    const struct {
        const char *box, *text;
        QStringList codes;
    } cases[] = {
        {"ctmno", "C3", {"C3"}},
        {"getkey1", "12345678", {"C1"}},
        {"getkey1", "A123456789", {"C2"}}, // a personal identity number is two characters longer
        {"getkey5", "900", {"C1"}},
        {"getkey2", "02", {"C1", "C2"}},
        {"getkey2", "0_-", {"C4", "C1", "C3", "C2"}},
        {"getkey3", "大", {"C1", "C2"}},
        {"getkey3", "王%明", {"C1"}},
        {"getkey3", "100%", {"C4"}},
        {"getkey3", "王'", {""}},
        {"getkey3", "A", {""}},
        {"getkey4", "台", {"C2", "C1"}},
        {"fgetkey2", "甲類", {"C1", "C2"}},
    };
    office.add("ckind", {{"ckindno", "甲類"}});
    for (const auto& [box, text, codes] : cases) {
        SCOPED_TRACE((QString(box) + " " + text).toStdString());
        EXPECT_EQ(typed(box, text), codes);
    }
}

TEST_F(CustomerSearch, FiltersNarrowTheHitsAndALongJobOrTitleIsCutAsStored) {
    EXPECT_EQ(found([](Window& dialog) { dialog.choose("combo11", "資訊服務業軟體開發"); }), QStringList{"C1"});
    // 大 alone finds C1 and C2. The second box narrows those hits, here down to none.
    EXPECT_EQ(found([](Window& dialog) { dialog.type("getkey3", "大").type("getkey18", "無"); }), QStringList{""});
    // With nothing filled in, the search restricts nothing and lists everybody by code.
    EXPECT_EQ(found([](Window&) {}), (QStringList{"C1", "C2", "C3", "C4"}));

    office.add("posin", {{"line_no", 1}, {"posiname", "資深軟體開發工程師"}});
    office.add("ctm", {{"ctmno", "C5"}, {"posiname", "資深軟體開發工程師"}});
    EXPECT_EQ(found([](Window& dialog) { dialog.choose("combo10", "資深軟體開發工程師"); }), QStringList{"C5"});
}

// Filling one criterion locks the other criteria and the custom conditions but leaves the job
// filter usable. Emptying the box unlocks them again.
TEST_F(CustomerSearch, ASingleCriterionDisablesTheOthers) {
    auto dialog = clerk.ask("ctmsfmt").type("getkey3", "大");
    EXPECT_FALSE(dialog.isUsable("getkey2"));
    EXPECT_FALSE(dialog.isUsable("stextbox1"));
    EXPECT_TRUE(dialog.isUsable("combo11"));
    dialog.type("getkey3", "");
    EXPECT_TRUE(dialog.isUsable("getkey2"));
}

class CustomConditions : public CustomerSearch {
protected:
    CustomConditions() {
        // The base constructor has already stored its customers. They are removed, so that the
        // conditions meet just those below.
        office.store().execute("delete from ctm");
        // The first value of each pair goes into slot 2 as 坪數 and the second into slot 4 as 結構體.
        const std::vector<std::pair<const char*, std::vector<const char*>>> customers{{"C00001", {"20", "鋼筋水泥"}},
                                                                                      {"C00002", {"100", "紅磚"}},
                                                                                      {"C00003", {"85", "鋼架"}},
                                                                                      {"C00004", {"200", "木造"}}};
        for (const auto& [code, values] : customers)
            office.add("ctm", {{"ctmno", code},
                               {captionField(2), "坪數"},
                               {valueField(2), values[0]},
                               {captionField(4), "結構體"},
                               {valueField(4), values[1]}});
        // The same caption in another slot still counts.
        office.add("ctm", {{"ctmno", "C00005"}, {captionField(7), "坪數"}, {valueField(7), "90"}});
    }

    // One row of the dialog. An empty string leaves its box untouched, and none of the four may be
    // null, because the first character is read.
    struct Rule {
        const char *caption, *comparison, *value, *connector;
    };

    QStringList meeting(const std::vector<Rule>& rules) {
        return found([&](Window& dialog) {
            int row = 0;
            for (const auto& [caption, comparison, value, connector] : rules) {
                // Row n uses the boxes 2n - 1 and 2n: the second row has its caption in stextbox3,
                // its comparison in combo3, its value in stextbox4 and its connector in combo4.
                ++row;
                if (*caption)
                    dialog.type(QString("stextbox%1").arg(2 * row - 1), caption);
                if (*comparison)
                    dialog.choose(QString("combo%1").arg(2 * row - 1), comparison);
                if (*value)
                    dialog.type(QString("stextbox%1").arg(2 * row), value);
                if (*connector)
                    dialog.choose(QString("combo%1").arg(2 * row), connector);
            }
        });
    }
};

// Numbers compare as numbers: over 25 and up to 100 gives 100, 85 and 90, though as text "100"
// sorts before "25". For text, = accepts a value that begins with the given one, so 鋼 finds 鋼架. A
// customer without the caption does not meet a condition on it, not even <>, which is why C00005
// is missing there.
TEST_F(CustomConditions, EachConditionKeepsTheCustomersThatMeetIt) {
    // "And" binds more tightly than "or": 紅磚, or over 150 together with 木, gives C00002 and
    // C00004. Taken from left to right, the last condition would drop C00002. An empty row in
    // between is passed over, and the connector before it leads on to the next filled row.
    const struct {
        std::vector<Rule> rules;
        QStringList codes;
    } cases[] = {
        {{{"坪數", ">", "25", "and"}, {"坪數", "<=", "100", ""}}, {"C00002", "C00003", "C00005"}},
        {{{"結構體", "like", "鋼", ""}}, {"C00001", "C00003"}},
        {{{"結構體", "like", "鋼", "and"}, {"坪數", "<", "70", ""}}, {"C00001"}},
        {{{"坪數", ">", "85.5", ""}}, {"C00002", "C00004", "C00005"}},
        {{{"坪數", "=", "20", ""}}, {"C00001"}},
        {{{"結構體", "=", "鋼", ""}}, {"C00001", "C00003"}},
        {{{"結構體", "<>", "鋼", ""}}, {"C00002", "C00004"}},
        {{{"坪數", "like", "8", ""}}, {"C00003"}},
        {{{"坪數", "=", "0", ""}}, {""}},
        {{{"坪", "like", "%0", ""}}, {"C00001", "C00002", "C00004", "C00005"}},
        // Without a connector the second row is neither used nor checked.
        {{{"坪數", "=", "20", ""}, {"結構體", "", "", ""}}, {"C00001"}},
        {{{"坪數", "<", "50", "and"}, {"", "", "", ""}, {"結構體", "like", "鋼", ""}}, {"C00001"}},
        {{{"結構體", "=", "紅磚", "or"}, {"坪數", ">", "150", "and"}, {"結構體", "like", "木", ""}},
         {"C00002", "C00004"}},
        // A caption that nobody has restricts nothing.
        {{{"樓層", "=", "3", ""}}, {"C00001", "C00002", "C00003", "C00004", "C00005"}},
    };
    for (const auto& [rules, codes] : cases) {
        SCOPED_TRACE((QString(rules.front().caption) + rules.front().comparison + rules.front().value).toStdString());
        EXPECT_EQ(meeting(rules), codes);
    }
    // None of the cases may have raised a message, including the one whose second row is
    // incomplete but not connected.
    EXPECT_THAT(office.messages(), IsEmpty());
}

TEST_F(CustomConditions, ARowWithACaptionButNoValueIsRefusedAndTheDialogStays) {
    auto dialog = clerk.ask("ctmsfmt").type("stextbox1", "坪數").choose("combo1", ">");
    dialog.press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("專屬欄位條件輸入不完全,請重新輸入"));
    EXPECT_TRUE(dialog.isOpen());
}

} // namespace
} // namespace nv::test
