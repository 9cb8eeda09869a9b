/*
 * Runs one scenario over several contact forms that have the same buttons but open differently
 * named windows. A Buttons value supplies the names, and the fixture stores the records K1 and K2
 * in that form's table before the test opens it. The scenario goes through the search, setting and
 * print windows first, then picks a record in the browse window, since its last check depends on
 * that pick.
 */
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

struct Buttons {
    const char* form;
    const char* table;
    const char* key;
    const char* opensOn; ///< The record that the form shows first.
    const char* search;
    const char* browse;
    const char* print;
    bool quitShowsFirst = false; ///< Leaving the browse window without a pick goes to the first record.
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Buttons. A failure then names the form instead of dumping raw bytes.
void PrintTo(const Buttons& buttons, std::ostream* out) {
    *out << buttons.form;
}

class ContactWindows : public testing::TestWithParam<Buttons> {
protected:
    ContactWindows() {
        const Buttons& buttons = GetParam();
        office.add("ctm", {{"ctmno", "K1"}, {"ctmname", "客戶一"}});
        for (const char* code : {"K1", "K2"})
            office.add(buttons.table, {{buttons.key, code}, {"datadate", office.station().today()}});
    }

    Office office;
    // Built from office, so it must be declared after it.
    Clerk clerk{office};
};

TEST_P(ContactWindows, SearchBrowsePrintAndAdjustOpenTheirWindowsAndBrowseMoves) {
    const Buttons& buttons = GetParam();
    auto form = clerk.open(buttons.form);
    EXPECT_EQ(form.text(buttons.key), buttons.opensOn);
    expectOpens(clerk, form, "seabtn", buttons.search);
    expectOpens(clerk, form, "showbtn", QString("scr_") + buttons.form);
    form.press("prnbtn");
    auto print = clerk.window(buttons.print);
    expectOpens(clerk, print, "prgsetbtn", QString("scr_") + buttons.print);
    print.key(Qt::Key_Escape);
    form.press("browbtn");
    // Row 1 is the second record, K2. The pick has to precede the Escape below: from K2 one can
    // tell a return to K1 from staying put.
    clerk.window(buttons.browse).doubleClickCell(1, buttons.key);
    EXPECT_EQ(form.text(buttons.key), "K2");
    form.press("browbtn");
    clerk.window(buttons.browse).key(Qt::Key_Escape);
    EXPECT_EQ(form.text(buttons.key), buttons.quitShowsFirst ? "K1" : "K2");
}

INSTANTIATE_TEST_SUITE_P(
    , ContactWindows,
    testing::Values(Buttons{"serve", "serve", "serveno", "K1", "servesfmt", "lookservebrs", "pservefmt"},
                    Buttons{"devent", "devent", "deventno", "K1", "devsfmt", "lookdevbrs", "ptdevent"},
                    Buttons{"docnote", "docnote", "helpno", "K2", "docnotefmt", "lookdocbrs", "pdocnote"},
                    Buttons{"faxbook", "faxbook", "tradeno", "K1", "faxsfmt", "lookfaxbrs", "pfaxbook", true},
                    Buttons{"quot", "quot", "quotno", "K1", "quosfmt", "lookquotbrs", "pquot", true},
                    Buttons{"ctmrec", "ctmrec", "ctmno", "K1", "recsfmt", "lookctmrecbrs", "ptrace"}),
    [](const auto& info) { return std::string(info.param.form); });

} // namespace
} // namespace nv::test
