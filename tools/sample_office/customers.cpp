/*
 * Creates the customers with their membership, plan and employment lines, and then the ceremonies
 * they take part in. The index of a customer gives a place in a group of ten, and that place
 * decides whether it is a person or a company, who the parent is and which lines follow. Each
 * customer is described, written and only then appended to the office, where later relatives look
 * up their parent. The customers must therefore be added in ascending order.
 */
#include "sample_office/office.h"

namespace nv::sample {
namespace {

// The numbers are stored as they are in the sex column, where a company counts as a third value.
enum Sex { Male = 1, Female = 2, Company = 3 };

// The customers come in tens: a family of seven over three generations, then three companies.
constexpr int groupSize = 10;
// A parent must stand before its children in the family, because addCustomer reads it from the
// customers already stored. That also lets a last, incomplete group work: with 13 customers it has
// the head and two children.
struct Relative {
    int parent; ///< The parent's place in the family; -1 for its head.
    int generation;
    Sex sex;
    const char* relation;
};
// The head has three children at places 1 to 3; places 4 and 5 are children of 1, and place 6 is a
// child of 3.
constexpr Relative family[] = {{-1, 1, Male, ""},     {0, 2, Male, "長子"}, {0, 2, Female, "長女"},
                               {0, 2, Male, "次子"},  {1, 3, Male, "長子"}, {1, 3, Female, "長女"},
                               {3, 3, Female, "長女"}};

/// Three quarters joined in the six years before the sample year, the others during it.
Date dayJoined(int index, int count) {
    // Of 100 customers, 75 are established. The lower bound of 1 matters for an office of one,
    // where 1 * 3 / 4 is 0 and the division below would fail.
    const int established = std::max(1, count * 3 / 4);
    if (index >= established)
        return dayOf(index - established, count - established);
    // Starts seven years before the sample day and spreads the customers over 6 * 365 = 2190 days:
    // index 50 of 75 joins 1460 days after the start. The product is computed in 64 bits, as it
    // would pass the int range from an index of about 980,000.
    return sampleDay.addMonths(-7 * 12).addDays(static_cast<int>(qint64(6 * 365) * index / established));
}

// Expects the district, address and telephone to be set already, because the row copies them.
void describeCompany(Dice& dice, Customer& customer, Row& row) {
    customer.name = companyName(dice);
    customer.shortName = customer.name.left(4);
    customer.contact = personName(dice);
    customer.fax = dice.digits(customer.district->telephone);
    // A choice listed twice is meant to come up more often than the others.
    fill(row, {{"ckindno", dice.oneOf({"企業客戶", "企業客戶", "經銷商"})},
               {"sex", int(Company)},
               {"ctmname2", customer.name},
               {"president", personName(dice)},
               {"idno", dice.digits("9#######")},
               {"motel", customer.telephone},
               {"addressr", customer.address},
               {"paytype", 2},
               {"payday", 30 * dice.between(1, 3)},
               {"rem", dice.oneOf({"", "發票請隨貨附上。", "每月 25 日前請款。"})}});
}

// The parent is null for the head of a family, who gets no parent columns and keeps the surname
// drawn.
void describeMember(Dice& dice, Customer& customer, Row& row, const Relative& relative, const Customer* parent) {
    customer.name = personName(dice, relative.sex == Male);
    if (parent) {
        // The first character is the surname, so children take over their parent's.
        customer.name[0] = parent->name[0];
        // The relation to the parent can be fixed as father because every parent in the family
        // table, at places 0, 1 and 3, is male.
        fill(row, {{"parentno", parent->code},
                   {"agnation", relative.relation},
                   {"clamanter", parent->name},
                   {"clamtel", parent->telephone},
                   {"dealing", "父親"}});
    }
    // Has to follow the change of surname, or the copies would keep the one drawn at first.
    customer.shortName = customer.contact = customer.name;
    // The generations start at 78, 51 and 24 years. With at most 4 years added, a parent is still
    // at least 23 years older than a child: 51 against 28.
    const int age = 105 - 27 * relative.generation + dice.below(5);
    const bool married = relative.generation < 3;
    // The birth date falls somewhere in the sample year minus the age, so the two agree by
    // calendar year. The spouse is given a name of the other sex.
    fill(row, {{"ckindno", dice.oneOf({"一般會員", "一般會員", "永久會員"})},
               {"sex", int(relative.sex)},
               {"age", age},
               {"birthdate", Date(sampleDay.year() - age, 1, 1).addDays(dice.below(365))},
               {"datingno", relative.generation},
               {"blood", dice.between(1, 4)},
               {"birthplace", customer.district->city},
               {"aceseundem", dice.oneOf({"高中／職", "大學／大專", "碩士"})},
               {"hobby", dice.oneOf({"登山", "書法", "攝影", "園藝", "合唱", "桌球"})},
               {"marrymk", married ? 2 : 1},
               {"otherhalf", married ? personName(dice, relative.sex != Male) : QString()},
               {"militatemk", relative.sex == Male ? 3 : 1},
               {"addressc2", customer.address},
               {"paytype", 1},
               {"affined", "會員"},
               {"cardno", dice.digits("8800######")},
               {"udfcap1", "飲食習慣"},
               {"udffld1", dice.oneOf({"葷食", "葷食", "素食"})},
               {"udfcap2", "服務時數"},
               {"udffld2", dice.below(200)}});
}

/// A line that belongs to the customer and carries copies of the names.
void addLine(Office& office, const QString& table, const Customer& customer, int line, Fields fields) {
    Row row = office.newRow(table, fields);
    fill(row,
         {{"ctmno", customer.code}, {"ctmname", customer.name}, {"shortname", customer.shortName}, {"line_no", line}});
    office.add(table, std::move(row));
}

void addLines(Office& office, const Customer& customer, int place) {
    Dice& dice = office.dice;
    // A membership runs to its next anniversary.
    const int years = customer.joined.daysTo(sampleDay) / 366 + 1;
    // Someone who joined 400 days ago has 400 / 366 + 1 = 2 years, so the membership ends two
    // years after joining. On the day of joining the result is 1.
    addLine(office, "ctmitem", customer, 1,
            {{"idnameno", customer.isCompany ? "C" : dice.oneOf({"A", "A", "A", "B", "D"})},
             {"iidno", dice.digits("######")},
             {"indate", customer.joined},
             {"enddate", customer.joined.addMonths(12 * years)}});
    // The yearly plan is due in the month of joining; the monthly one below needs no month.
    addLine(office, "mebplani", customer, 1,
            {{"itemno", fees[0].code},
             {"amount", fees[0].amount},
             {"plantype", "一年一次"},
             {"planmonth", customer.joined.month()},
             {"planday", 15},
             {"rem1", fees[0].name}});
    // Only the head of a family and the eldest son, places 0 and 1, have a second plan and earlier
    // employments. Companies stand at 7 and above, so they leave here too.
    if (place >= 2)
        return;
    addLine(office, "mebplani", customer, 2,
            {{"itemno", fees[1].code},
             {"amount", fees[1].amount},
             {"plantype", "一月一次"},
             {"planday", 5},
             {"rem1", fees[1].name}});
    for (int line = 1; line <= 2; ++line) {
        // The head's jobs start in 1989 and 1998, the son's in 2009 and 2018. Each lasts six years
        // and ends on 31 July, so with nine years between the starts they don't overlap.
        const Date start(1980 + 20 * place + 9 * line, 8, 1);
        addLine(office, "mebenui", customer, line,
                {{"befcom", companyName(dice)},
                 {"befstart", start},
                 {"befend", start.addMonths(6 * 12).addDays(-1)},
                 {"befdept", dice.oneOf(departments)},
                 {"defposin", titles[4 - line]}});
    }
}

void addCustomer(Office& office, int index) {
    Dice& dice = office.dice;
    const int place = index % groupSize;
    Customer customer;
    customer.code = office.nextNumber(numbering::customers);
    customer.joined = dayJoined(index, office.size());
    customer.district = &dice.oneOf(districts);
    customer.address = streetAddress(dice, *customer.district);
    customer.telephone = dice.digits(customer.district->telephone);
    customer.email = customer.code.toLower() + "@example.com";
    // Places 7 to 9 lie beyond the family and are companies.
    customer.isCompany = place >= std::ssize(family);

    Row row = office.newRow("ctm", {{"jobname", dice.oneOf(jobs)}, {"posiname", dice.oneOf(titles)}});
    if (customer.isCompany) {
        describeCompany(dice, customer, row);
    } else {
        const Relative& relative = family[place];
        // Subtracting the place gives the index of the group's head: index 14 has place 4 and
        // parent 1, hence customer 11. The pointer is good only until the push_back below, which
        // may move the customers.
        const Customer* parent = relative.parent < 0 ? nullptr : &office.customers[index - place + relative.parent];
        describeMember(dice, customer, row, relative, parent);
    }
    // Comes after the description because the names and the contact are set there. Only companies
    // have been given a fax by then.
    fill(row, {{"ctmno", customer.code},
               {"datadate", customer.joined},
               {"ctmname", customer.name},
               {"shortname", customer.shortName},
               {"attention", customer.contact},
               {"tel1", customer.telephone},
               {"fax1", customer.fax},
               {"motel2", mobileNumber(dice)},
               {"email", customer.email},
               {"addressc", customer.address},
               {"areano", customer.district->postalCode},
               {"placeno", QString(customer.district->city) + customer.district->name}});
    office.add("ctm", std::move(row));
    // Must precede the push_back, which moves the customer away.
    addLines(office, customer, place);
    office.customers.push_back(std::move(customer));
}

void addCeremony(Office& office, Date day, int index) {
    // Type 2 is the funeral, which the sum of money below depends on.
    struct Occasion {
        int type;
        const char* nature;
        const char* money;
        const char* gift;
    };
    constexpr Occasion occasions[] = {{1, "子女結婚", "禮金", "喜幛"},
                                      {2, "親屬告別式", "奠儀", "花籃"},
                                      {1, "新居落成", "禮金", "盆栽"},
                                      {3, "榮升誌慶", "賀禮", "匾額"}};
    const Occasion& occasion = occasions[index % std::size(occasions)];
    Dice& dice = office.dice;
    const Customer& party = office.customerOn(day);
    // Gifts of money are even sums for a celebration and odd ones for a funeral.
    const int money = occasion.type == 2 ? 2100 : 3600;
    const int gift = 500 * dice.between(2, 5);
    // The occasion repeats after four entries and the delay of 0, 5 or 10 days after three, so the
    // pairs repeat only after twelve. Entry 5 is the funeral, held 10 days later.
    office.add("mpack", {{"tradeno", office.nextNumber(numbering::ceremonies)},
                         {"datadate", day},
                         {"ctmno", party.code},
                         {"mpacktype", occasion.type},
                         {"mpackacy", occasion.nature},
                         {"obsdate", day.addDays(index % 3 * 5)},
                         {"obsbtime", "10:00"},
                         {"obsetime", "13:00"},
                         {"obsplace", streetAddress(dice, *party.district)},
                         {"courway", dice.oneOf({"親送", "花店代送"})},
                         {"agentno1", dice.oneOf(staff).name},
                         {"gauditem1", occasion.money},
                         {"amount1", money},
                         {"gauditem2", occasion.gift},
                         {"amount2", gift},
                         {"tamount", money + gift}});
}

} // namespace

void addCustomers(Office& office) {
    // These captions for the free fields are the ones describeMember writes into each member's
    // row, so they should be changed together.
    office.add("cap", {{"exno", "000"},
                       {"ckindno", "一般會員"},
                       {"udfcap1", "飲食習慣"},
                       {"udffld1", "葷食"},
                       {"udfcap2", "服務時數"},
                       {"udffld2", "0"}});
    office.add("cap", {{"exno", "001"}, {"ckindno", "企業客戶"}, {"udfcap1", "員工人數"}, {"udfcap2", "資本額(萬元)"}});
    // Runs in full before the ceremonies, which pick their party from the finished list.
    for (int index = 0; index < office.size(); ++index)
        addCustomer(office, index);
    office.addOverTheYear(10, addCeremony);
}

} // namespace nv::sample
