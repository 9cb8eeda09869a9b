/*
 * Writes a sales file for some of the customers: one `ctmrec` row, and with it contact persons,
 * talks, price comparisons, a rival product and one already owned. addVisitFiles fixes the day of
 * the last talk, and the other dates are reckoned from that day or from the day of joining. The
 * customers have to be there first, with at least size() entries in `customers`.
 */
#include "sample_office/office.h"

namespace nv::sample {
namespace {

// Expects `lastTalk` to be no earlier than the day of joining; otherwise the first talk below
// could be dated after the last.
void addLines(Office& office, const Customer& customer, const Entry& salesperson, Date lastTalk) {
    Dice& dice = office.dice;
    // Stops one short of the last product, because the second line takes the one after it: with 12
    // products the draw is 0 to 10, and index 11 is still valid.
    const int firstProduct = dice.below(std::size(products) - 1);
    for (int line = 1; line <= 2; ++line) {
        const bool first = line == 1;
        office.add("ctmcitem", {{"ctmno", customer.code},
                                {"line_no", line},
                                {"atten", first ? customer.contact : personName(dice)},
                                {"deptname", dice.oneOf(departments)},
                                {"posiname", dice.oneOf(titles)},
                                {"tel", customer.telephone},
                                {"telext", dice.digits("2##")}});
        // The first talk lies 21 days before the last, but not before the customer joined: with
        // joining on 1 June and a last talk on 16 June, it moves from 26 May to 1 June.
        office.add("ctmritem",
                   {{"ctmno", customer.code},
                    {"line_no", line},
                    {"recdate", first ? std::max(customer.joined, lastTalk.addDays(-21)) : lastTalk},
                    {"salesname", salesperson.name},
                    {"atten", customer.contact},
                    {"artype", first ? 1 : 0},
                    {"wkcond", first ? "初次拜訪" : "等待回覆"},
                    {"rnote", first ? "介紹產品與租借方案" : "說明報價內容與交期"},
                    {"rmemo", first ? "對方年底有大型活動，需要整套器材。" : "對方將提報主管，請下週再聯絡。"}});
        const Product& product = products[firstProduct + line - 1];
        // At 90 to 99 percent the rival is cheaper, so the difference stored in `pamount` stays
        // positive: 18500 at 95 percent gives 17575 and a difference of 925.
        const int rivalPrice = product.price * dice.between(90, 99) / 100;
        office.add("ctmsitem", {{"ctmno", customer.code},
                                {"line_no", line},
                                {"goodno", product.code},
                                {"gnote", product.specification},
                                {"qprice", product.price},
                                {"dprice", rivalPrice},
                                {"pamount", product.price - rivalPrice}});
    }
    // The rival's product is a counterpart of the one on the first comparison line. Its code is
    // made up and does not occur among the products.
    office.add("ctmaitem", {{"ctmno", customer.code},
                            {"line_no", 1},
                            {"goodno", dice.digits("X-###")},
                            {"goodname", QString("他牌") + products[firstProduct].name},
                            {"gnote", "價格較低，保固半年"}});
    // A separate draw, so this may be one of the products compared above.
    const Product& owned = dice.oneOf(products);
    office.add("ctmgitem", {{"ctmno", customer.code},
                            {"line_no", 1},
                            {"goodno", owned.code},
                            {"goodname", owned.name},
                            {"gnote", "已使用三年"}});
}

void addVisitFile(Office& office, const Customer& customer, Date lastTalk) {
    Dice& dice = office.dice;
    // Drawn once and passed on, so that the file and its talks name the same person.
    const Entry& salesperson = dice.oneOf(staff);
    // Result 3 leaves the closing date empty; 1 and 2 close on the day of the last talk.
    const int result = dice.between(1, 3);
    office.add("ctmrec", {{"ctmno", customer.code},
                          {"datadate", customer.joined},
                          {"mcontact", customer.contact},
                          {"posin", dice.oneOf(titles)},
                          {"mtel", customer.telephone},
                          {"mfax", customer.fax},
                          {"mmobile", mobileNumber(dice)},
                          {"memail", customer.email},
                          {"ctmgrade", dice.oneOf(prospectGrades).code},
                          {"dts", dice.oneOf(prospectSources).name},
                          {"wktype", dice.oneOf(jobs)},
                          {"contype", result},
                          {"clsdate", result == 3 ? Date() : lastTalk},
                          {"pclsdate", lastTalk.addDays(dice.below(3) * 15)},
                          {"lastdate", lastTalk},
                          {"nextdate", lastTalk.addDays(dice.below(3) * 7)},
                          {"dbtcur", "NTD"},
                          {"debt", 50000 * dice.between(1, 6)},
                          {"salesno", salesperson.code},
                          {"areaname", QString(customer.district->city) + customer.district->name},
                          {"mctrem", "拜訪前請先電話預約。"}});
    addLines(office, customer, salesperson, lastTalk);
}

} // namespace

/// The companies are visited, and so is the first customer, on whom a form opens.
void addVisitFiles(Office& office) {
    for (int index = 0; index < office.size(); ++index) {
        const Customer& customer = office.customers[index];
        // dayOf knows nothing of when a customer joined, so the later of the two days is taken. An
        // office of one customer gets the sample day itself.
        if (customer.isCompany || index == 0)
            addVisitFile(office, customer, std::max(customer.joined, dayOf(index, office.size())));
    }
}

} // namespace nv::sample
