/*
 * Holds the fixed lists from which the sample's rows are made, and small functions that turn them
 * into names, numbers and costs. The lists are constant arrays, so Dice::oneOf and Dice::runOf can
 * take their sizes from the type. The functions keep no state but that of the Dice they are given;
 * a changed list or an added draw can therefore alter rows made later in the run.
 */
#pragma once

// What the invented office deals in. Any likeness of a person or company to a real one is chance.

#include "sample_office/dice.h"

namespace nv::sample {

// Keeps city, postal code and telephone pattern together, so that an address and a number made
// from one district agree.
struct District {
    // Plain character pointers: two of them cannot be joined with `+` until one has been made a
    // QString.
    const char* city;
    const char* name;
    const char* postalCode;
    const char* telephone; ///< The pattern of its numbers.
};

inline constexpr District districts[] = {
    {"台北市", "中正區", "100", "02-23##-####"}, {"台北市", "中山區", "104", "02-25##-####"},
    {"台北市", "大安區", "106", "02-27##-####"}, {"新北市", "板橋區", "220", "02-29##-####"},
    {"新北市", "新店區", "231", "02-29##-####"}, {"桃園市", "中壢區", "320", "03-42#-####"},
    {"台中市", "西屯區", "407", "04-27##-####"}, {"台中市", "豐原區", "420", "04-25##-####"},
    {"台南市", "永康區", "710", "06-23#-####"},  {"高雄市", "苓雅區", "802", "07-33#-####"},
    {"高雄市", "鳳山區", "830", "07-74#-####"},  {"宜蘭縣", "羅東鎮", "265", "03-95#-####"},
};

inline constexpr const char* roads[] = {"中山路", "中正路", "民生路", "民權路", "復興路", "和平街", "文化路", "成功路"};
inline constexpr const char* jobs[] = {"製造業", "批發零售", "餐飲服務", "資訊科技", "金融保險", "文教事業", "自由業"};
inline constexpr const char* titles[] = {"董事長", "總經理", "經理", "主任", "專員", "會計"};
inline constexpr const char* departments[] = {"業務部", "採購部", "總務部", "財務部", "研發部"};
inline constexpr const char* waysReceived[] = {"電話", "親洽", "傳真", "電子郵件"};
inline constexpr const char* banks[] = {"青田銀行城中分行", "海岳銀行民生分行", "永澄信用合作社"};

// A code with its text. Some rows store the code and others the text, so both have to stay
// meaningful alone.
struct Entry {
    const char* code;
    const char* name;
};

// The first entry has a fixed part: tasks and the messages of known callers carry its code in
// `tsalesno`.
inline constexpr Entry staff[] = {
    {"S01", "林雅婷"}, {"S02", "陳志豪"}, {"S03", "黃淑芬"}, {"S04", "張家銘"}, {"S05", "吳佩珊"}};
inline constexpr Entry membershipTypes[] = {{"A", "一般會員"}, {"B", "永久會員"}, {"C", "團體會員"}, {"D", "榮譽會員"}};
inline constexpr Entry prospectGrades[] = {{"A", "近期可成交"}, {"B", "持續追蹤"}, {"C", "初步接觸"}};
inline constexpr Entry prospectMarkets[] = {
    {"01", "公司行號"}, {"02", "學校機關"}, {"03", "社區團體"}, {"04", "餐旅業"}};
inline constexpr Entry prospectSources[] = {{"01", "會員介紹"}, {"02", "展覽活動"}, {"03", "網站洽詢"}};

/// An item of the cash journal, with a usual amount.
struct Item {
    const char* code;
    const char* name;
    int amount;
};

inline constexpr Item fees[] = {{"4101", "常年會費", 2400},  {"4102", "管理費", 1500},    {"4103", "活動費", 800},
                                {"4104", "聯誼餐費", 1200},  {"4105", "會刊工本費", 300}, {"4106", "團體保險費", 650},
                                {"4107", "研習課程費", 1800}};
// Stands alone because its code also goes into the settings as the account for rental vouchers.
inline constexpr Item rentalIncome{"4201", "器材租金收入", 0};
inline constexpr Item otherIncome[] = {
    {"4301", "捐款收入", 5000}, {"4302", "銷貨收入", 8000}, {"4303", "利息收入", 400}};
inline constexpr Item expenses[] = {{"6101", "辦公室租金", 6000}, {"6102", "水電費", 1800}, {"6103", "郵電費", 900},
                                    {"6104", "文具印刷", 700},    {"6105", "交通費", 500},  {"6106", "活動支出", 4000}};

// Holds the list price and the rent as whole numbers. The cost is not stored but derived by
// costOf, so a new price changes both.
struct Product {
    const char* code;
    const char* name;
    const char* specification;
    const char* kind;
    const char* unit;
    int price;
    int rent;
};

/// In the order of their codes.
inline constexpr Product products[] = {
    {"AV-101", "投影機", "4000 流明", "影音器材", "台", 18500, 800},
    {"AV-102", "投影布幕", "100 吋 三腳架式", "影音器材", "組", 3200, 200},
    {"AV-103", "無線麥克風", "雙頻 手持式", "影音器材", "組", 4600, 300},
    {"AV-104", "行動擴音機", "120W 充電式", "影音器材", "台", 9800, 500},
    {"EV-201", "活動帳篷", "3x3 公尺", "活動用品", "頂", 3900, 350},
    {"EV-202", "摺疊長桌", "180x60 公分", "活動用品", "張", 1450, 80},
    {"EV-203", "摺疊椅", "鐵製 附軟墊", "活動用品", "張", 380, 20},
    {"EV-204", "保溫茶桶", "不鏽鋼 17 公升", "活動用品", "個", 1680, 100},
    {"HC-301", "輪椅", "鋁合金 可收折", "照護輔具", "台", 5200, 150},
    {"HC-302", "助行器", "高度可調", "照護輔具", "支", 980, 50},
    {"HC-303", "電子血壓計", "手臂式", "照護輔具", "台", 2150, 60},
    {"OF-401", "護貝機", "A3 四滾輪", "事務機器", "台", 2680, 120},
};

// The cost is 70 percent of the list price, cut to a whole number: 1450 gives 1015. Quotations go
// down to 85 percent of the list price, so a change to either share has to leave room for a
// profit.
inline int costOf(const Product& product) {
    return product.price * 7 / 10;
}

// `male` chooses the characters of the given name; the surname comes from the same list either
// way.
QString personName(Dice& dice, bool male);
// Spends one draw on the choice before the three for the name itself.
inline QString personName(Dice& dice) {
    return personName(dice, dice.percent(50));
}
/// The first two characters are the short name.
QString companyName(Dice& dice);
QString streetAddress(Dice& dice, const District& district);
// Ten digits with two dashes, which a caller removes where the bare number is wanted.
inline QString mobileNumber(Dice& dice) {
    return dice.digits("09##-###-###");
}
/// Within office hours, as "HH:MM".
QString timeOfDay(Dice& dice);

} // namespace nv::sample
