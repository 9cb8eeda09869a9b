/*
 * Invents quotations with their lines, and prospects with the products they ask about. Both adders
 * run through addOverTheYear, so their days ascend and their draws come from the one dice of the
 * office. A quotation is worked out from the bottom up: its lines are priced and stored while the
 * totals build up, and the header row follows with the sums. A prospect is stored before its
 * product lines, which need only the code and day fixed at the start.
 */
#include "sample_office/office.h"

namespace nv::sample {
namespace {

void addQuotation(Office& office, Date day, int index) {
    Dice& dice = office.dice;
    const Customer& customer = office.customerOn(day);
    // The header and its lines have these fields in common. `copied` stays unchanged, so a line
    // can take them over without picking up totals.
    const Row copied = office.newRow("quot", {{"quotno", office.nextNumber(numbering::quotations)},
                                              {"datadate", day},
                                              {"ctmno", customer.code},
                                              {"curtype", "NTD"},
                                              {"exrate", 1}});
    Decimal amount, cost;
    int line = 0;
    // The run consists of neighbours in the list, so no product occurs twice in one quotation.
    for (const Product& product : dice.runOf(products, dice.between(2, 4))) {
        const int quantity = dice.between(1, 8);
        // The discount is 0, 5, 10 or 15 percent, and the price below is cut to a whole number:
        // 1450 at 95 percent gives 1377. As the cost is 70 percent of the list price, a profit
        // remains.
        const int percent = 100 - 5 * dice.below(4);
        const int price = product.price * percent / 100;
        Row row = office.newRow("qitem", {}).assign(copied);
        fill(row, {{"line_no", ++line},
                   {"goodno", product.code},
                   {"unit", product.unit},
                   {"tradeqty", quantity},
                   {"saleprice2", product.price},
                   {"discrate", percent},
                   {"saleprice", price},
                   {"cost", costOf(product)},
                   {"profit", price - costOf(product)},
                   {"punit1", "箱"},
                   {"pquan1", 6}});
        office.add("qitem", std::move(row));
        amount += quantity * price;
        cost += quantity * costOf(product);
    }
    const bool taxAdded = index % 3 != 2;
    // Two quotations in three have 5 percent added, rounded to a whole number: 2754 gives 138, and
    // a total of 2892. The others keep a tax of zero, so their total equals the amount.
    const Decimal tax = taxAdded ? (amount * "0.05"_dec).rounded(0) : Decimal();
    Row quotation = copied;
    // The division for `prate` needs an amount above zero, which holds because there are at least
    // two lines with a quantity of 1 or more.
    fill(quotation, {{"vaidity", "報價日起 30 天"},
                     {"payment", customer.isCompany ? "月結 30 天內期票" : "貨到付款"},
                     {"amount", amount},
                     {"taxmark", taxAdded ? 1 : 2},
                     {"tax", tax},
                     {"tamount", amount + tax},
                     {"totcost", cost},
                     {"totprofit", amount - cost},
                     {"prate", (amount - cost).dividedBy(amount, 4)},
                     {"rem", "報價含運送，不含安裝。"}});
    office.add("quot", std::move(quotation));
}

void addProspect(Office& office, Date day, int index) {
    Dice& dice = office.dice;
    const QString code = office.nextNumber(numbering::prospects);
    const QString name = companyName(dice);
    const District& district = dice.oneOf(districts);
    // Places 1, 5, 9 and so on are won. This one flag keeps rate, mark and date in agreement; the
    // date is 20 days on but held at the sample day, so 10 June gives 16 June.
    const bool won = index % 4 == 1;
    office.add("ctmp", {{"ctmno", code},
                        {"datadate", day},
                        {"ctmname", name},
                        {"shortname", name.left(4)},
                        {"attention", personName(dice)},
                        {"president", personName(dice)},
                        {"tel1", dice.digits(district.telephone)},
                        {"fax1", dice.digits(district.telephone)},
                        {"motel2", mobileNumber(dice)},
                        {"email", code.toLower() + "@example.com"},
                        {"addressc", streetAddress(dice, district)},
                        {"areano", district.postalCode},
                        {"placeno", "國內"},
                        {"salesno", dice.oneOf(staff).code},
                        {"gradeno", dice.oneOf(prospectGrades).code},
                        {"markno", dice.oneOf(prospectMarkets).code},
                        {"comeinno", dice.oneOf(prospectSources).code},
                        {"credit", 10000 * dice.between(3, 20)},
                        {"okrate", won ? 100 : 10 * dice.between(1, 8)},
                        {"okmark", won ? 1 : 0},
                        {"okdate", won ? notAfterToday(day.addDays(20)) : Date()},
                        {"rem", "已寄送型錄，待安排拜訪。"}});
    int line = 0;
    for (const Product& product : dice.runOf(products, 2))
        office.add("cpitem", {{"ctmno", code},
                              {"datadate", day},
                              {"line_no", ++line},
                              {"goodno", product.code},
                              {"goodname", product.name},
                              {"tradeqty", dice.between(1, 12)},
                              {"qskdate", day.addDays(30)},
                              {"rem1", product.specification},
                              {"curtype", "NTD"},
                              {"saleprice", product.price}});
}

} // namespace

void addOffers(Office& office) {
    office.addOverTheYear(5, addQuotation);
    office.addOverTheYear(5, addProspect);
}

} // namespace nv::sample
