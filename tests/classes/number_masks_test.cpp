#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

/// A number typed into a box, or into the first row of a form's grid, and what the box shows once it is left.
struct Typed {
    const char* window;
    const char* control;
    bool cell;
    const char* typed;
    const char* shown;
};

void PrintTo(const Typed& typed, std::ostream* out) {
    *out << typed.window << '.' << typed.control << " " << typed.typed;
}

/// Each amount, price, rate and quantity takes the mask that its form gives it, with the decimals of its setting and
/// thousands commas only where the form asks for them; one without a mask keeps what is typed, and shows it with the
/// decimals of its field.
class NumberMasks : public testing::TestWithParam<Typed> {
protected:
    NumberMasks() {
        office.settings().set(setting::amountDecimals, "2");
        office.settings().set(setting::quantityDecimals, "1");
        office.settings().set(setting::priceDecimals, "3");
        office.settings().set(setting::creditDecimals, "1");
        office.settings().set(setting::quotationShowsCurrency, "1");
    }

    Office office;
    Clerk clerk{office};
};

TEST_P(NumberMasks, ABoxShowsWhatItsMaskMakesOfTheTypedNumber) {
    const Typed& typed = GetParam();
    auto form = clerk.open(typed.window).press("newbtn");
    if (typed.cell) {
        form.typeCell(0, typed.control, typed.typed).key(Qt::Key_Tab);
        EXPECT_EQ(form.cell(0, typed.control), typed.shown);
    } else {
        form.type(typed.control, typed.typed).key(Qt::Key_Tab);
        EXPECT_EQ(form.text(typed.control), typed.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, NumberMasks,
                         testing::Values(Typed{"borrow", "tradeqty", true, "1234.56", "1,234.6"},
                                         Typed{"borrow", "saleprice", true, "1234.5678", "1234.5678"},
                                         Typed{"retbor", "returqty", true, "1234.56", "1,234.6"},
                                         Typed{"cash", "tpricea", true, "1234.567", "1,234.57"},
                                         Typed{"charge", "amount", true, "1234.5", "1,234.50"},
                                         Typed{"paycharge", "cashpay", false, "1234.5", "1234.50"},
                                         Typed{"paycharge", "tpay", true, "1234.5", "1234.50"},
                                         Typed{"mpack", "amount1", false, "1234.5", "1234.50"},
                                         Typed{"goods", "listprice", false, "1234.5678", "1234.5678"},
                                         Typed{"quot", "exrate", false, "32.5", "32.5000"},
                                         Typed{"quot", "saleprice", true, "1234.5678", "1234.568"},
                                         Typed{"ctmrec", "debt", false, "1234.56", "1,234.6"},
                                         Typed{"wkmsg", "wkhour", false, "90.4", "90"}));

TEST_F(NumberMasks, ANumberWithMoreFiguresThanTheMaskTakesIsRefusedAndTheBoxKeepsItsValue) {
    auto form = clerk.open("wkmsg").press("newbtn").type("wkhour", "999999").key(Qt::Key_Tab);
    form.type("wkhour", "1000000").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), testing::ElementsAre(Says("數值 1000000 超出此欄可輸入的 6 位數")));
    EXPECT_EQ(form.focused(), "wkhour");
    EXPECT_EQ(form.value("wkhour"), Value(999999));
}

} // namespace
} // namespace nv::test
