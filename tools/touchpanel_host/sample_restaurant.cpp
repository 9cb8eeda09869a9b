/*
 * Writes an invented restaurant into a data source, unless a menu is already there.
 * stockSampleRestaurant makes that test and then runs the three stock functions, which write
 * through addRows. Rows refer to one another by number, and many of those numbers are positions in
 * the lists given to priced, so reordering a list can detach the rows that hang on it.
 */
#include "touchpanel_host/sample_restaurant.h"

#include "touchpanel/tables/table_state.h"
#include "touchpanel_host/scripting.h"

namespace nv::touch {

namespace {

/// Rows of a key, a line number, a name and a price, from "珍珠奶茶:60 紅茶".
std::vector<Values> priced(const QString& list) {
    std::vector<Values> rows;
    for (const QString& entry : list.split(' ')) {
        // Counted before the row is added, so the first entry gets 1. The number serves as both
        // key and line number.
        const auto number = std::ssize(rows) + 1;
        // "紅茶" has no colon, so its price is read from an empty text. Names can contain neither a
        // blank nor a colon.
        rows.push_back({number, number, entry.section(':', 0, 0), Decimal::leading(entry.section(':', 1))});
    }
    return rows;
}

void stockMenu(Source& source) {
    const FieldValue lunch{"tsmno", "1"};
    addRows(source, "tsmenu", "tsmno tsmname", {{"1", "午間菜單"}, {"2", "晚間菜單"}, {"3", "下午茶"}, {"4", "外帶"}});
    // Positions become keys here: 茶飲 is 1, 飯類 is 2 and 套餐 is 7, the values that kpkno takes below.
    addRows(source, "tsmmk", "pkno line_no mkdname tstqty", priced("茶飲 飯類 麵食 小菜 湯品 甜點 套餐"), {lunch});
    // The literals join into one list, so each piece but the last must end in a blank, or two
    // dishes would merge.
    addRows(source, "tsmmg", "pkno line_no goodname2 listprice",
            priced("珍珠奶茶:60 凍頂烏龍:45 東方美人:55 日月潭紅玉:50 茉莉綠茶:35 四季春:35 鐵觀音拿鐵:70 黑糖鮮奶:70 "
                   "冬瓜檸檬:45 翡翠檸檬:55 百香綠茶:55 芋頭鮮奶:75 仙草凍奶茶:60 蜂蜜菊花茶:50 桂花烏龍:50 "
                   "金桔檸檬:55 文山包種:50 阿里山金萱:55 桂圓紅棗茶:60 薑母茶:55 杏仁茶:50"),
            {lunch, {"kpkno", 1}});
    addRows(source, "tsmmg", "pkno line_no goodname2 listprice", priced("排骨飯:120 雞腿飯:130 控肉飯:110"),
            {lunch, {"kpkno", 2}});
    // Finds the dish by name, so it has to follow the insert. The two threes match the three sizes
    // and three seasoning groups added below.
    source.update("tsmmg", {{"goodname2", "珍珠奶茶"}},
                  {{"sizeqty", 3}, {"tstqty", 3}, {"tsgbcolor", rgb(255, 243, 214)}});

    // gpkno 1 is 珍珠奶茶, the first entry of the drinks list.
    const FieldValues ofMilkTea{lunch, {"kpkno", 1}, {"gpkno", 1}};
    addRows(source, "tsmmgs", "pkno line_no sizename listprice", priced("小杯:50 中杯:60 大杯:75"), ofMilkTea);
    const std::vector<std::pair<QString, QString>> groups{
        {"甜度", "全糖 少糖 半糖 微糖 無糖"},
        {"冰量", "正常冰 少冰 去冰 溫熱"},
        {"加料", "椰果:5 布丁:10 仙草:10 愛玉:10 紅豆:10 芋圓:15 奶蓋:20 寒天:10"}};
    int line = 0;
    // A group's name doubles as its key gtstno. Seasoning numbers start at 1 again in each group,
    // so a seasoning is told apart by group and number together.
    for (const auto& [group, seasonings] : groups) {
        addRows(source, "tstst", "gtstno gtstname", {{group, group}});
        addRows(source, "tsmmgt", "gtstno line_no", {{group, ++line}}, ofMilkTea);
        addRows(source, "tststm", "pkno line_no tstname addprice", priced(seasonings),
                {{"gtstno", group}, {"oneflag", group == "加料" ? 0 : 1}});
    }

    // Key 30 is given by hand and returns as gpkno in the next rows; pakqty 2 matches the groups
    // SIDE and SOUP.
    addRows(source, "tsmmg", "pkno goodname2 listprice pakmark pakqty", {{30, "雙人套餐", 420, 1, 2}},
            {lunch, {"kpkno", 7}});
    addRows(source, "tsmmgp", "gtstno line_no pkname", {{"SIDE", 1, "小菜"}, {"SOUP", 2, "湯品"}},
            {lunch, {"kpkno", 7}, {"gpkno", 30}});
    addRows(source, "tststgi", "pkno line_no pkgoodname addprice", priced("燙青菜 滷蛋 豆干海帶 皮蛋豆腐:10 黑白切:30"),
            {{"gtstno", "SIDE"}});
    addRows(source, "tststgi", "pkno line_no pkgoodname addprice", priced("貢丸湯 蛤蜊湯:20"), {{"gtstno", "SOUP"}});
}

void stockShortMenu(Source& source) {
    addRows(source, "tsmenu", "tsmno tsmname", {{"S1", "早點"}, {"S2", "漢堡"}, {"S3", "飲料"}}, {{"showmk", 1}});
    // Keys run from 1 to 11. item[2] and item[3] are the name and price in the order that priced
    // lays down.
    int key = 0;
    for (const Values& item : priced("原味蛋餅:30 玉米蛋餅:40 蘿蔔糕:35 燒餅油條:40 飯糰:45 鐵板麵:50 小籠包:70 "
                                     "鹹豆漿:35 蔥抓餅:35 饅頭夾蛋:30 鍋貼:50"))
        addRows(source, "tsmenui", "tsmno pkno goodname saleprice", {{"S1", ++key, item[2], item[3]}});
    for (const Values& taste : priced("加蛋:10 加起司:15 不要蔥 不加醬 加辣 切半"))
        addRows(source, "taste", "tasteno taname taprice", {{taste[0].text(), taste[2], taste[3]}});
}

void stockTables(Station& station, Source& source) {
    // Times are taken back from the station's clock, so the tables look equally busy at any hour.
    // At 00:30, ago(78) gives "23:12".
    const auto ago = [&](int minutes) { return station.now().addSecs(-60 * minutes).toString("HH:mm"); };
    // A row may stop early: {"A2"} fills just tableno, as addRows names no more fields than a row
    // has values.
    const std::vector<Values> tables{{"A1", state::dining, ago(20), 2, 380},
                                     {"A2"},
                                     {"A3", state::dining, ago(78), 4, 1260, 1},
                                     {"A4", state::reserved},
                                     {"A5"},
                                     {"B1", state::paid, ago(65), 3, 840, 1},
                                     {"B2"},
                                     {"B3"},
                                     {"B4", state::dining, ago(45), 4, 960, 1},
                                     {"B5"},
                                     {"圓1", state::dining, ago(30), 9, 4200},
                                     {"圓2"},
                                     {"圓3", state::reserved}};
    for (int index = 0; index < std::ssize(tables); ++index) {
        // The round tables must stay last, from index 10 on. 圓2 at index 11 lands at left 88 + 264
        // = 352 and top 2 * 140 = 280, while B3 at index 7 lands at left 2 * 176 = 352 and top
        // 140.
        const bool round = index >= 10;
        addRows(source, "tstable", "tableno nowcond intime inpeople tamount prncond", {tables[index]},
                {{"areano", "1F"},
                 {"pkno", index + 1},
                 {"usetime", 90},
                 {"tbtype", round ? 99 : 20},
                 {"tbleft", round ? 88 + (index - 10) * 264 : index % 5 * 176},
                 {"tbtop", index / 5 * 140},
                 {"tbwidth", 160},
                 {"tbheight", round ? 160 : 112}});
    }
}

} // namespace

void stockSampleRestaurant(Station& station, Source& source) {
    // The test and the inserts share one block. A second call finds rows in tsmenu and adds
    // nothing; the other tables are not looked at.
    source.exclusively("tsmenu", {}, [&] {
        if (!source.rows("tsmenu").isEmpty())
            return;
        stockMenu(source);
        stockShortMenu(source);
        stockTables(station, source);
    });
}

} // namespace nv::touch
