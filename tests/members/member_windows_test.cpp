/*
 * Runs one test over six member forms, checking that each button opens the window it should and
 * that a row picked in the browse window moves the form to that record. The fixture stores a
 * record K1 and a record K2 in each table before the form opens, so there is a first record to
 * show and a second to move to.
 */
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

struct Buttons {
    const char* form;
    const char* key;
    const char* search;
    const char* browse; ///< Empty where the form has none; so for print.
    const char* print;
};

// Googletest finds this by argument lookup and prints the form's code when a case fails, instead
// of the bytes of the struct.
void PrintTo(const Buttons& buttons, std::ostream* out) {
    *out << buttons.form;
}

class MemberWindows : public testing::TestWithParam<Buttons> {
protected:
    MemberWindows() {
        for (const char* code : {"K1", "K2"}) {
            office.add("ctm", {{"ctmno", code}, {"ctmname", "會員" + QString(code)}});
            office.add("goods", {{"goodno", code}, {"goodname", "品項" + QString(code)}});
            office.add("mpack", {{"tradeno", code}, {"ctmno", "K1"}});
            office.add("cap", {{"exno", code}});
            office.add("goodscap", {{"exno", code}});
        }
    }

    Office office;
    Clerk clerk{office};
};

TEST_P(MemberWindows, SearchBrowsePrintAndAdjustOpenTheirWindowsAndBrowseMoves) {
    const Buttons& buttons = GetParam();
    auto form = clerk.open(buttons.form);
    EXPECT_EQ(form.text(buttons.key), "K1");
    expectOpens(clerk, form, "seabtn", buttons.search);
    expectOpens(clerk, form, "showbtn", QString("scr_") + buttons.form);
    // The pointer is not null even where there is no window: an empty string is told by its first
    // character. The control must then be absent, not merely hidden.
    if (*buttons.print)
        expectOpens(clerk, form, "prnbtn", buttons.print);
    else
        EXPECT_EQ(form.form().findControl("prnbtn"), nullptr);
    if (*buttons.browse) {
        form.press("browbtn");
        // Rows count from zero, so this picks the second record, K2.
        clerk.window(buttons.browse).doubleClickCell(1, buttons.key);
        EXPECT_EQ(form.text(buttons.key), "K2");
    }
}

// The lambda names each case by its form, which must stay unique among the values.
INSTANTIATE_TEST_SUITE_P(, MemberWindows,
                         testing::Values(Buttons{"meb", "ctmno", "ctmsfmt", "lookmebbrs", "pmeb"},
                                         Buttons{"goods", "goodno", "goodsfmt", "lookgoodbrs", "pgoods"},
                                         Buttons{"goodsm", "goodno", "goodsfmt", "lookgoodsbrs", "pgoods"},
                                         Buttons{"mpack", "tradeno", "mpacksfmt", "lookmpabrs", "pdaympack"},
                                         Buttons{"cap", "exno", "capsfmt", "", ""},
                                         Buttons{"goodscap", "exno", "goodscapsfmt", "", ""}),
                         [](const auto& info) { return std::string(info.param.form); });

} // namespace
} // namespace nv::test
