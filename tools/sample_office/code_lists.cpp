/*
 * Fills the lookup tables that the other records draw their codes and names from. Plain lists go
 * through two small helpers, one numbering bare texts and one writing pairs of code and name,
 * while currencies, phrases, addresses, goods and users build their own rows. Fees, staff,
 * districts and other source lists are shared with the code that adds customers, accounts and
 * contacts, so the codes written here match the ones used there.
 */
#include "sample_office/office.h"

namespace nv::sample {
namespace {

// Numbers the texts from 1 in the order given. The column for the text differs from table to
// table, so the caller names it.
void addTexts(Office& office, const QString& table, const char* field, std::span<const char* const> texts) {
    int line = 0;
    for (const char* text : texts)
        office.add(table, {{"line_no", ++line}, {field, text}});
}

// Takes a range of any type whose elements have a code and a name, which lets Entry and Item lists
// share it.
void addEntries(Office& office, const QString& table, const char* code, const char* name, const auto& entries) {
    for (const auto& entry : entries)
        office.add(table, {{code, entry.code}, {name, entry.name}});
}

void addCurrencies(Office& office) {
    const auto add = [&](const char* code, const char* name, Decimal rate) {
        office.add("currency", {{"curtype", code}, {"curname", name}, {"exrate", rate}, {"datadate", sampleDay}});
    };
    // The rates are in NTD for one unit, so NTD itself is 1 and 100 yen come to 20.55. The
    // fractions are given as text for Decimal and so never pass through a binary double.
    add("NTD", "新台幣", 1);
    add("USD", "美元", "29.65"_dec);
    add("JPY", "日圓", "0.2055"_dec);
}

void addPhrases(Office& office) {
    int number = 0;
    // The numbers are padded to five digits, from 00001 to 00006.
    for (const char* text :
         {"已電話通知", "請於期限內繳納", "感謝您的支持與愛護", "現金收訖", "下週再聯絡", "已寄出資料"})
        office.add("phrase", {{"phraseno", QString::asprintf("%05d", ++number)}, {"phrasename", text}});
}

void addAddressTree(Office& office) {
    // Cities, districts and roads share the serno column, so each level counts in its own range:
    // 100001, 200001 and 300001 onwards. They stay apart as long as no level reaches 100000
    // entries.
    int city = 100000, district = 200000, road = 300000, line = 0;
    QString cityName;
    for (const District& place : districts) {
        // The exchange stores the current city and hands back the previous one, so a city row is
        // written only when the city changes. Districts of one city must therefore be adjacent in
        // the list; otherwise the city would appear twice. The city takes the postal code of its
        // first district.
        if (std::exchange(cityName, place.city) != place.city)
            office.add("addr", {{"serno", ++city}, {"name", place.city}, {"areano", place.postalCode}, {"type", "0"}});
        // Relies on city already being the number of the row for this district's city, so it has
        // to follow the check above.
        office.add("addr", {{"serno", ++district},
                            {"fatherno", city},
                            {"name", place.name},
                            {"areano", place.postalCode},
                            {"type", "0"}});
        // Every district gets the same roads, told apart by serno and fatherno. Their areano is
        // the district's code with two more digits.
        for (const char* name : roads)
            office.add("addr", {{"serno", ++road},
                                {"fatherno", district},
                                {"name", name},
                                {"areano", place.postalCode + office.dice.digits("##")},
                                {"type", "1"},
                                {"scoop", "全"}});
        // The same district again as a flat list. The exchange above has already set cityName to
        // this district's city.
        office.add("ctmarea", {{"line_no", ++line}, {"areano", place.postalCode}, {"areaname", cityName + place.name}});
    }
}

void addGoods(Office& office) {
    Dice& dice = office.dice;
    QStringList kinds;
    for (const Product& product : products) {
        // The first product of a kind also creates the kind and its captions, so the kinds are
        // numbered in the order in which products mention them.
        if (!kinds.contains(product.kind)) {
            kinds << product.kind;
            office.add("kind", {{"line_no", kinds.size()}, {"kindno", product.kind}});
            // The size already includes the new kind, and exno counts from 0: the third kind has
            // line_no 3 and exno "002".
            office.add("goodscap", {{"exno", QString::number(kinds.size() - 1).rightJustified(3, '0')},
                                    {"kindno", product.kind},
                                    {"udfcap1", "保固期間"},
                                    {"udffld1", "一年"},
                                    {"udfcap2", "產地"},
                                    {"udffld2", "台灣"}});
        }
        // The four udf values repeat those of the goodscap row, so a change to one belongs in the
        // other. The quantity starts at 8 and thus stays above the safeqty of 5.
        office.add("goods", {{"goodno", product.code},
                             {"goodname", product.name},
                             {"spec", product.specification},
                             {"kindno", product.kind},
                             {"unit", product.unit},
                             {"punit1", "箱"},
                             {"pquan1", 6},
                             {"listprice", product.price},
                             {"cost", costOf(product)},
                             {"scost", costOf(product)},
                             {"quantity", dice.between(8, 60)},
                             {"safeqty", 5},
                             {"stocks", dice.digits("倉庫 A-#")},
                             {"gbarcode", dice.digits("200##########")},
                             {"datadate", sampleDay.addMonths(-30)},
                             {"desc2", "可購買或租借，會員另有優惠。"},
                             {"udfcap1", "保固期間"},
                             {"udffld1", "一年"},
                             {"udfcap2", "產地"},
                             {"udffld2", "台灣"}});
    }
}

/// The users have no password, and password checking is off. A function without a row grants every right.
void addUsers(Office& office) {
    // Just these five functions get rows.
    constexpr Entry functions[] = {{"01-01", "客戶資料建立系統"},
                                   {"02-02", "收支帳款管理系統"},
                                   {"05-02", "會員基本資料建立"},
                                   {"05-11", "收費資料建立系統"},
                                   {"05-14", "繳費資料建立系統"}};
    int extension = 100;
    for (const Entry& user : staff) {
        // The first entry of staff is the manager, recognised by its address. This works only
        // while the loop takes entries by reference, as a copy would have another address.
        const bool isManager = &user == staff;
        office.add("usermark", {{"logno", user.code},
                                {"logname", user.name},
                                {"deptno", isManager ? "秘書處" : "業務部"},
                                {"tel", mobileNumber(office.dice)},
                                {"telidno", ++extension}});
        // The position of a digit is the number of the right: the second string withholds rights 4
        // and 6.
        const QString rights = isManager ? "1111111111" : "1111010111";
        for (const Entry& function : functions) {
            Row row = office.newRow(
                "useritem",
                {{"logno", user.code}, {"funno", function.code}, {"funname", function.name}, {"usright", rights}});
            // The same rights once more, as one column each from ok0 to ok9. Deriving them from
            // the string keeps both forms in agreement.
            for (int right = 0; right < rights.size(); ++right)
                row.set("ok" + QString::number(right), rights[right] == '1');
            office.add("useritem", row);
        }
    }
}

} // namespace

void addCodeLists(Office& office) {
    // Customer rows store these names themselves in ckindno, so renaming one means changing it
    // there too.
    addTexts(office, "ckind", "ckindno", std::array{"一般會員", "永久會員", "企業客戶", "經銷商"});
    addTexts(office, "job", "jobname", jobs);
    addTexts(office, "posin", "posiname", titles);
    addTexts(office, "inceptyp", "inceptna", waysReceived);
    addEntries(office, "idtype", "idnameno", "idname", membershipTypes);
    addEntries(office, "sales", "salesno", "salesname", staff);
    addEntries(office, "ctmgrade", "gradeno", "gradename", prospectGrades);
    addEntries(office, "market", "markno", "marketname", prospectMarkets);
    addEntries(office, "comein", "comeinno", "comename", prospectSources);
    // All items go into one table, whichever side of the books they are on. The rental income is a
    // single Item, so it is wrapped as a span of length one.
    for (const auto items :
         std::initializer_list<std::span<const Item>>{fees, {&rentalIncome, 1}, otherIncome, expenses})
        addEntries(office, "costi", "itemno", "itemname", items);
    addCurrencies(office);
    addPhrases(office);
    addAddressTree(office);
    addGoods(office);
    addUsers(office);
}

} // namespace nv::sample
