/*
 * Holds the whole system menu as one constant table and answers questions about it. mmenu() builds
 * the table on its first call and hands out the same one from then on. menuFunctions() flattens it
 * into a list of copies, for searching by address, and windowOf() turns an entry into the window
 * to open under the present settings. The code that builds the menu walks the nested table and
 * keeps references into it, so the table has to outlive the menu.
 */
#include "shell/menu/menu_table.h"

#include "core/settings.h"

namespace nv {

// clang-format off
const std::vector<MenuPad>& mmenu() {
    // An address is the pad's number and the bar's number within it, and it alone identifies a
    // bar: "advmark" stands at {6, 1} without a page and at six more addresses, each with its own
    // page. The page need not follow the menu's order, as mail has 4 and text messages 3. Numbers
    // may have gaps, such as {7, 8} or {6, 2}; closing one would shift addresses that stored
    // rights refer to. In groupsBeginAt stand bar numbers, so the 3 under "會員管理" draws a line
    // above {5, 3}.
    static const std::vector<MenuPad> pads{
        {.prompt = "客戶管理", .bars = {
            {{1, 1}, "客戶資料建立系統", "ctm"},
            {{1, 2}, "往來記錄管理系統", "serve"},
            {{1, 3}, "預約日誌管理系統", "devent"},
            {{1, 4}, "期間往來記錄明細", "pserve"},
            {{1, 5}, "期間預約排程明細", "ptdevent"},
            {{1, 6}, "潛在客戶管理系統", "ctmp"},
            {{1, 7}, "潛在客戶標籤列印", "plabelp"},
            {{1, 8}, "潛在客戶統計分析", "plabelp1"},
            {{1, 9}, "潛在客戶等級資料", "ctmgrade"},
            {{1, 10}, "潛在客戶  行 業 別", "market"},
            {{1, 11}, "潛在客戶來源資料", "comein"},
            {{1, 12}, "貨品品項建立系統", "goods"},
        }},
        {.prompt = "收支管理", .bars = {
            {{2, 1}, "費用科目建立系統", "costi"},
            {{2, 2}, "收支帳款管理系統", "cash"},
            {{2, 3}, "收據列印處理系統", "pchksign"},
            {{2, 4}, "期間 科 目 收 支 表", "pcashd"},
            {{2, 5}, "期間科目收支統計", "pcash"},
            {{2, 6}, "期間 收 支 帳 列印", "pcashlist"},
            {{2, 7}, "期間 收 支 日 計 表", "pcashdd"},
            {{2, 8}, "客戶會員收支明細", "pdcash"},
            {{2, 9}, "收   支   損   益   表", "pcashio"},
            {{2, 10}, "月  收  入   分 析 表", "pycashi"},
            {{2, 11}, "月  支  出   分 析 表", "pycasho"},
            {{2, 12}, "期間月份收款明細", "pmcash"},
        }},
        {.prompt = "文件管理", .bars = {
            {{3, 1}, "文件資料管理系統", "docnote"},
            {{3, 2}, "傳真郵件管理系統", "faxbook"},
            {{3, 3}, "報價文件管理系統", "quot"},
            {{3, 4}, "拜訪洽談記錄系統", "ctmrec"},
            {{3, 5}, "拜訪追蹤查詢報表", "ptrace"},
            {{3, 6}, "期間報價明細分析", "pdayqc"},
        }},
        {.prompt = "基本資料", .bars = {
            {{4, 1}, "客戶會員類別建立系統", "ckind"},
            {{4, 2}, "客戶會員職別建立系統", "job"},
            {{4, 3}, "客戶會員職稱建立系統", "posin"},
            {{4, 4}, "區別基本資料建立系統", "ctmarea"},
            {{4, 5}, "客戶會員會籍建立系統", "idtype"},
            {{4, 6}, "客戶會員郵寄標籤列印", "plabelc"},
            {{4, 7}, "受理方式資料建立系統", "inceptype"},
            {{4, 8}, "品項類別資料建立系統", "kind"},
            {{4, 9}, "幣別基本資料建立系統", "curtype"},
            {{4, 10}, "業務基本資料建立系統", "sales"},
        }},
        {.prompt = "會員管理", .bars = {
            {{5, 1}, "會員範例資料建立", "cap"},
            {{5, 2}, "會員基本資料建立", "meb"},
            {{5, 3}, "紅白禮儀建立系統", "mpack"},
            {{5, 4}, "期間紅白禮儀明細", "pdaympack"},
            {{5, 5}, "會員關係族譜明細", "pmebdi"},
            {{5, 6}, "會員會籍查詢報表", "pctmitem"},
            {{5, 7}, "期間會籍到期明細", "pctmend"},
            {{5, 8}, "品項範例資料建立", "goodscap"},
            {{5, 9}, "品項基本資料建立", "goodsm"},
            {{5, 10}, "整批費用建立系統", "chargeall"},
            {{5, 11}, "收費資料建立系統", "charge"},
            {{5, 12}, "繳費通知單列印", "ppaidadv"},
            {{5, 13}, "催繳通知單列印", "preminder"},
            {{5, 14}, "繳費資料建立系統", "paycharge"},
            {{5, 15}, "費用收據列印處理", "preceipt"},
            {{5, 16}, "期間未繳明細列印", "punpaid"},
            {{5, 17}, "期間繳費總表列印", "ppaidt"},
            {{5, 18}, "期間收款明細列印", "ppay"},
            {{5, 19}, "租借管理資料建立", "borrow"},
            {{5, 20}, "歸還管理資料建立", "retbor"},
            {{5, 21}, "期間租借明細列印", "pborday"},
        }, .groupsBeginAt = {3, 5, 8, 10, 11, 16, 19}},
        {.prompt = "精靈模組", .bars = {
            {{6, 1}, "精靈參數設定", "advmark"},
        }, .wizards = {
            {"客戶傳輸精靈", setting::transferWizard, {
                {{6, 3}, "客戶傳輸參數設定", "advmark", 1},
                {{6, 4}, "客戶傳出處理作業", "ctmout"},
                {{6, 5}, "客戶傳入處理作業", "ctmin"},
            }},
            {"來電精靈模組", setting::callerIdEdition, {
                {{6, 7}, "來電精靈設定處理", "advmark", 2},
                {{6, 8}, "留言記錄管理系統", "svevent"},
                {{6, 9}, "期間留言記錄明細", "pdaymsg"},
            }},
            {"郵件精靈模組", setting::mailWizard, {
                {{6, 11}, "郵件精靈參數設定", "advmark", 4},
                {{6, 12}, "客戶整批郵件發送", "mailctm"},
            }},
            {"簡訊精靈模組", setting::smsWizard, {
                {{6, 14}, "簡訊精靈參數設定", "advmark", 3},
                {{6, 15}, "客戶整批簡訊發送", "smsgctm"},
            }},
            {"待辦精靈模組", setting::todoWizard, {
                {{6, 17}, "待辦精靈參數設定", "advmark", 5},
                {{6, 18}, "待辦事項建立系統", "wkmsg"},
                {{6, 19}, "期間待辦事項明細", "pdwkmsg"},
            }},
            {"催繳簡訊模組", setting::dunningWizard, {
                {{6, 21}, "催繳精靈參數設定", "advmark", 6},
                {{6, 22}, "整批催繳簡訊發送", "debtmsg"},
            }},
        }},
        {.prompt = "系統維護", .bars = {
            {{7, 1}, "系統資料索引", "autondx"},
            {{7, 2}, "片語資料建立", "phrase"},
            {{7, 3}, "系統密碼設定", "setpass"},
            {{7, 4}, "系統參數設定", "setmark"},
            {{7, 5}, "公司抬頭設定", "settitle"},
            {{7, 6}, "資料備份處理", "pbackup"},
            {{7, 7}, "資料還原處理", "preduce"},
            {{7, 9}, "全省地址維護", "addredit"},
            {{7, 10}, "軟體版本說明", "versview"},
            {{7, 11}, "客戶資料匯入", "ctmind"},
        }},
    };
    // Returned by reference because the handlers in the menu hold on to single entries long after
    // buildMenu() has ended. With a copy they would point to entries that are gone.
    return pads;
}
// clang-format on

std::vector<MenuFunction> menuFunctions() {
    // The list is made anew on each call and belongs to the caller. A reference to one of its
    // entries lasts only as long as that list, unlike one into mmenu().
    std::vector<MenuFunction> functions;
    for (const MenuPad& pad : mmenu()) {
        // A pad's own bars come first and those of its submenus after them, the same order in
        // which fill() adds them: {6, 1}, then {6, 3} to {6, 5}, then {6, 7}.
        std::ranges::copy(pad.bars, std::back_inserter(functions));
        for (const WizardMenu& wizard : pad.wizards)
            std::ranges::copy(wizard.bars, std::back_inserter(functions));
    }
    return functions;
}

// Worked out on each call and not written into the table, so a changed setting counts the next
// time the menu drops down or a bar is chosen.
QString windowOf(const MenuFunction& function, const Settings& settings) {
    // Only "setpass" is replaced, and only while singleLogin is off. The address stays {7, 3} in
    // both cases, so the same stored right governs both windows.
    return function.window == "setpass" && !settings.isOn(setting::singleLogin) ? "usermark" : function.window;
}

} // namespace nv
