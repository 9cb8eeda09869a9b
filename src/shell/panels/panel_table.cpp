/*
 * Describes the four desktop panels as data: their rows, the titled groups in a row, the hot spots
 * in a group and the icons at the foot. One function builds each panel, and desktopPanels()
 * gathers them in a table that is made once. From it the panels are registered under their window
 * names and lay out their tiles. The hub leads to the other three by those same names.
 */
#include "shell/panels/panel_table.h"

namespace nv {
namespace {

using enum Emphasis;
using enum PanelIcon;

// A kind of work has the same colour on every panel.
const QColor people(0x1e, 0x7a, 0x64);
const QColor fees(0x2b, 0x6c, 0xa8);
const QColor money(0xb2, 0x72, 0x14);
const QColor contacts(0x74, 0x58, 0xa6);
const QColor things(0x1c, 0x7f, 0x8e);
const QColor occasions(0xb8, 0x4a, 0x48);
const QColor tables(0x58, 0x6b, 0x78);

// Shared by the customer, member and income panels. The hub has a list of its own, with the
// settings and help in place of to-do and mail. The order here is the order on screen, from left
// to right.
std::vector<PanelIcon> usualIcons() {
    return {About, Service, ToDo, Calls, Mail, Sms, Backup, Exit};
}

// clang-format off
PanelDefinition customerPanel() {
    // Each spot gives its window, its menu address, the caption, the picture and then, if need be,
    // the emphasis and the right. The address must match the menu's, since both the tip and the
    // test of rights go by it. "pctm" and "pgoods" borrow the addresses of "ctm" and "goods" and
    // differ by Right::Print; Pale is written out there only because the right comes after it.
    // Each row holds 8 spots, and since tiles are sized by the first row, a longer row further
    // down would not be allowed for.
    return {PanelKind::Customers, "funqzctm", "客戶管理", {
        {{"客戶資料", people, {
            {"ctm", {1, 1}, "客戶資料", "panel/people", Filled},
            {"pctm", {1, 1}, "客戶列印", "panel/list", Pale, Right::Print},
            {"plabelc", {4, 6}, "郵寄標籤", "panel/label"},
            {"cap", {5, 1}, "會員範例", "panel/template"},
            {"ckind", {4, 1}, "客戶類別", "panel/classes"}}},
         {"潛在客戶", occasions, {
            {"ctmp", {1, 6}, "潛在客戶", "panel/prospect", Filled},
            {"plabelp", {1, 7}, "標籤列印", "panel/label"},
            {"plabelp1", {1, 8}, "統計分析", "panel/pie"}}}},
        {{"預約與拜訪", contacts, {
            {"devent", {1, 3}, "預約日誌", "panel/diary", Filled},
            {"ptdevent", {1, 5}, "預約排程", "panel/clock"},
            {"ctmrec", {3, 4}, "拜訪洽談", "panel/talk", Filled},
            {"ptrace", {3, 5}, "拜訪追蹤", "panel/trace"}}},
         {"報價與文件", fees, {
            {"quot", {3, 3}, "報價文件", "panel/quotation", Filled},
            {"pdayqc", {3, 6}, "報價分析", "panel/bars"},
            {"docnote", {3, 1}, "文件資料", "panel/archive", Filled},
            {"faxbook", {3, 2}, "傳真郵件", "panel/fax", Filled}}}},
        {{"收支帳款", money, {
            {"costi", {2, 1}, "費用科目", "panel/accounts"},
            {"cash", {2, 2}, "收支帳款", "panel/banknote", Filled},
            {"pchksign", {2, 3}, "收據列印", "panel/receipt"},
            {"pcashlist", {2, 6}, "期間收支帳", "panel/book"}}},
         {"貨品與幣別", things, {
            {"goodscap", {5, 8}, "品項範例", "panel/template"},
            {"goods", {1, 12}, "貨品品項", "panel/goods", Filled},
            {"pgoods", {1, 12}, "貨品列印", "panel/list", Pale, Right::Print},
            {"curtype", {4, 9}, "幣別資料", "panel/currency"}}}},
    }, usualIcons()};
}

PanelDefinition memberPanel() {
    // Each row holds 11 spots, the most of the four panels, so a spot added to one row should be
    // weighed against the other two. A window may stand on several panels with the same address
    // but another caption: "ckind" at {4, 1} is "客戶類別" for customers and "會員類別" here, while its
    // tip, taken from the menu, is the same on both.
    return {PanelKind::Members, "funqzmeb", "會員管理", {
        {{"會員資料", people, {
            {"meb", {5, 2}, "會員資料", "panel/people", Filled},
            {"pmebdi", {5, 5}, "關係族譜", "panel/family"},
            {"cap", {5, 1}, "會員範例", "panel/template"}}},
         {"收費與繳費", fees, {
            {"chargeall", {5, 10}, "整批費用", "panel/batch", Filled},
            {"charge", {5, 11}, "收費資料", "panel/quotation", Filled},
            {"ppaidadv", {5, 12}, "繳費通知單", "mail"},
            {"preminder", {5, 13}, "催繳通知單", "panel/reminder"},
            {"paycharge", {5, 14}, "繳費資料", "panel/wallet", Filled},
            {"punpaid", {5, 16}, "未繳明細", "panel/hourglass"},
            {"ppaidt", {5, 17}, "繳費總表", "panel/table"},
            {"ppay", {5, 18}, "收款明細", "panel/coins"}}}},
        {{"往來與拜訪", contacts, {
            {"serve", {1, 2}, "往來記錄", "panel/history", Filled},
            {"pserve", {1, 4}, "往來明細", "panel/list"},
            {"ctmrec", {3, 4}, "拜訪洽談", "panel/talk", Filled}}},
         {"收支帳款", money, {
            {"costi", {2, 1}, "費用科目", "panel/accounts"},
            {"cash", {2, 2}, "收支帳款", "panel/banknote", Filled},
            {"pchksign", {2, 3}, "收據列印", "panel/receipt"},
            {"pcashlist", {2, 6}, "期間收支帳", "panel/book"},
            {"pcashio", {2, 9}, "收支損益表", "panel/balance"}}},
         {"租借", things, {
            {"borrow", {5, 19}, "租借管理", "panel/lend", Filled},
            {"retbor", {5, 20}, "歸還管理", "panel/return", Filled},
            {"pborday", {5, 21}, "租借明細", "panel/list"}}}},
        {{"紅白禮儀", occasions, {
            {"mpack", {5, 3}, "紅白禮儀", "panel/gift", Filled},
            {"pdaympack", {5, 4}, "禮儀明細", "panel/list"}}},
         {"文件", fees, {
            {"docnote", {3, 1}, "文件資料", "panel/archive", Filled},
            {"faxbook", {3, 2}, "傳真郵件", "panel/fax", Filled}}},
         {"基本資料", tables, {
            {"ckind", {4, 1}, "會員類別", "panel/classes"},
            {"job", {4, 2}, "會員職別", "panel/briefcase"},
            {"ctmarea", {4, 4}, "區別資料", "place"},
            {"idtype", {4, 5}, "會員會籍", "panel/card"},
            {"kind", {4, 8}, "品項類別", "panel/label"},
            {"goodscap", {5, 8}, "品項範例", "panel/template"},
            {"goodsm", {5, 9}, "品項資料", "panel/goods"}}}},
    }, usualIcons()};
}

PanelDefinition incomeAndExpensePanel() {
    // Two rows of 7 spots. Only "cash" is filled; "ctm" and "goods", filled on the customer panel,
    // are pale here because emphasis belongs to the spot on its panel and not to the window.
    return {PanelKind::IncomeAndExpense, "funqzinout", "收支帳管理", {
        {{"基本資料", tables, {
            {"ctm", {1, 1}, "客戶資料", "panel/people"},
            {"goods", {1, 12}, "貨品品項", "panel/goods"},
            {"costi", {2, 1}, "費用科目", "panel/accounts"}}},
         {"收支帳款", money, {
            {"cash", {2, 2}, "收支帳款", "panel/banknote", Filled},
            {"pchksign", {2, 3}, "收據列印", "panel/receipt"}}},
         {"客戶與會員", people, {
            {"pdcash", {2, 8}, "收支明細", "panel/list"},
            {"pctmitem", {5, 6}, "會籍查詢", "panel/card"}}}},
        {{"期間報表", fees, {
            {"pcashd", {2, 4}, "科目收支表", "panel/table"},
            {"pcash", {2, 5}, "科目收支統計", "panel/pie"},
            {"pcashlist", {2, 6}, "期間收支帳", "panel/book"},
            {"pcashdd", {2, 7}, "收支日計表", "panel/days"}}},
         {"損益分析", contacts, {
            {"pcashio", {2, 9}, "收支損益表", "panel/balance"},
            {"pycashi", {2, 10}, "月收入分析", "panel/rise"},
            {"pycasho", {2, 11}, "月支出分析", "panel/fall"}}}},
    }, usualIcons()};
}

PanelDefinition hubPanel() {
    // These spots open the other panels, so each window name must equal the name in that panel's
    // definition above; a name the registry does not know would leave the tile dimmed. The panels
    // have no bar in the menu, so the address is left blank: no right is asked for and the tip is
    // empty. With 3 spots in a single row, the tiles reach the upper limit of their size sooner
    // than on the fuller panels.
    return {PanelKind::Hub, "funqzmain", "系統首頁", {
        {{"會員與收費", people, {{"funqzmeb", {}, "會員管理", "panel/card", Filled}}},
         {"帳款與報表", money, {{"funqzinout", {}, "收支帳管理", "panel/banknote", Filled}}},
         {"客戶與報價", fees, {{"funqzctm", {}, "客戶管理", "panel/people", Filled}}}},
    }, {About, Settings, Help, Calls, Service, Sms, Backup, Exit}};
}
// clang-format on

} // namespace

// Flattens the panel row by row and, within a row, group by group, so the spots come in reading
// order. The result holds copies: a handler that keeps a reference to a spot must take it from
// rows instead.
std::vector<HotSpot> PanelDefinition::hotSpots() const {
    std::vector<HotSpot> all;
    for (const auto& row : rows)
        for (const HotSpotGroup& group : row)
            std::ranges::copy(group.spots, std::back_inserter(all));
    return all;
}

const std::vector<PanelDefinition>& desktopPanels() {
    // Built on the first call and constant from then on. Open panels hold references to their
    // definition, and their tiles to single spots, so the table must neither be rebuilt nor handed
    // out by value. A new panel has to be added to this list to be registered at all.
    static const std::vector panels{customerPanel(), memberPanel(), incomeAndExpensePanel(), hubPanel()};
    return panels;
}

} // namespace nv
