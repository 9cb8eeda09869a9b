/*
 * Holds the setups of the pick windows and registers them. All of them run the same class,
 * ListWindow, and differ only in caption, columns, view and, for some, look-ups of names or a
 * program name. A column either names a field or has a function that makes its text from the row.
 * The table is built once, when registerPickLists runs, and is walked entry by entry.
 */
#include "browse/pick_lists.h"

#include "classes/forms/list_window.h"

namespace nv {
namespace {

// Puts name and specification into one cell with a space between them: "螺絲" and "M3" give "螺絲 M3".
// The space is added even when one of the two is empty.
Value nameAndSpecification(const Row& goods) {
    return goods.text("goodname") + ' ' + goods.text("spec");
}

// Gives just the name of the row's kind, where the browse window shows all three with a mark. Only
// 1 and 2 are tested, so zero or an unknown number reads "其他". The function of the same name in
// the browse lists does not clash, as each sits in an unnamed namespace.
Value ceremonyKind(const Row& ceremony) {
    const int kind = ceremony.integer("mpacktype");
    return kind == 1 ? "紅禮" : kind == 2 ? "白禮" : "其他";
}

// Keeps a column that has a heading and a width but whose cells stay empty for every row.
Value nothing(const Row&) {
    return {};
}

// clang-format off
std::vector<std::pair<QString, ListSetup>> pickLists() {
    // Shared by the six setups that take ctmname from the list of customers. Others, such as those
    // for faxes and quotations, show ctmname without a look-up. Setups that need names or a
    // program name are written with designators throughout, because C++ does not allow positional
    // and designated values to be mixed within one pair of braces.
    const std::vector<NameLookUp> customerName{{"ctmname", codes::customers}};
    return {
        {"seekctm", {"客戶會員代號查詢視窗", {{"客戶會員代號", "ctmno"}, {"客戶會員名稱", "ctmname"}}, "ctm_sv"}},
        {"seekckind", {"客戶會員類別查詢視窗",
            {{"客戶會員類別", "ckindno"}, {.caption = "對象名稱", .chars = 10, .compute = nothing}}, "ckind_sv"}},
        {"seekidtype", {"會籍基本資料選擇視窗", {{"會籍代號", "idnameno"}, {"會籍名稱", "idname"}}, "idtype_sv"}},
        {"seekcap", {"會員範例瀏覽視窗", {{"範例單號", "exno"}, {"會員類別", "ckindno"}}, "cap_sv"}},
        {"seekmpack", {.caption = "紅白禮儀瀏覽視窗",
            .columns = {{"單據編號", "tradeno"}, {"建檔日期", "datadate"},
                        {.caption = "禮儀類別", .chars = 4, .compute = ceremonyKind}, {"舉行日期", "obsdate"},
                        {"禮儀性質", "mpackacy"}, {"當事人代號", "ctmno"}, {"當事人名稱", "ctmname"}},
            .view = "mpack_sv", .names = customerName}},
        {"seekctmp", {"潛在客戶選擇視窗",
            {{"客戶代號", "ctmno"}, {"中文名稱", "ctmname"}, {"建檔日期", "datadate"}}, "ctmp_sv"}},
        {"seekgrade", {"潛在客戶等級瀏覽視窗", {{"代號", "gradeno"}, {"名稱", "gradename"}}, "ctmgrade_sv"}},
        {"seekmarket", {"潛在客戶行業別瀏覽視窗", {{"代號", "markno"}, {"名稱", "marketname"}}, "market_sv"}},
        {"seeksales", {"業務選擇視窗", {{"業務代號", "salesno"}, {"業務名稱", "salesname"}}, "sales_sv"}},
        {"seekuser", {"業務選擇視窗", {{"識別碼", "logno"}, {"名稱", "logname"}}, "usermark_sv"}},
        {"seekphra", {"片語選擇視窗", {{"片  語  內  容", "phrasename"}, {"代號", "phraseno"}}, "phrase_sv"}},

        {"seekgood", {"品項查詢視窗",
            {{"品項代號", "goodno"}, {.caption = "品項名稱/品項規格", .compute = nameAndSpecification}, {"單位", "unit"}},
            "goods_sv"}},
        {"seekgcap", {"品項範例瀏覽視窗", {{"範例單號", "exno"}, {"品項類別", "kindno"}}, "goodscap_sv"}},

        {"seekserve", {.caption = "往來紀錄系統選擇視窗",
            .columns = {{"往來編號", "serveno"}, {"客戶名稱", "ctmname"}, {"案件編號", "fileno"}, {"受理方式", "inceptna"}},
            .view = "serve_sv", .names = customerName}},
        {"seekdev", {"預約代號查詢視窗", {{"預約單號", "deventno"}, {"建檔日期", "datadate"}}, "devent_sv"}},
        {"seekdoc", {"文件資料查詢視窗", {{"文件編號", "helpno"}, {"說明主題", "topic"}}, "docnote_sv"}},
        {"seekfax", {"傳真文件選擇視窗",
            {{"文件編號", "tradeno"}, {"日期", "datadate"}, {"客戶會員名稱", "ctmname"}, {"主題", "mainsub"}}, "faxbook_sv"}},
        {"seekquot", {"報價單號選擇視窗",
            {{"報價單號", "quotno"}, {"報價日期", "datadate"}, {"客戶代號", "ctmno"}, {"客戶名稱", "ctmname"},
             {"報價金額", "tamount"}}, "quot_sv"}},

        {"seekcosti", {"費用科目資料選擇視窗", {{"科目代號", "itemno"}, {"科目名稱", "itemname"}}, "costi_sv"}},
        {"seekcash", {"收支帳款單號瀏覽視窗", {{"收支單號", "tradeno"}, {"傳票日期", "datadate"}}, "cash_sv"}},
        {"seekcharge", {.caption = "收費資料瀏覽視窗",
            .columns = {{"收費單號", "tradeno"}, {"建檔日期", "datadate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"},
                        {"摘　　要", "score"}},
            .view = "charge_sv", .names = customerName}},
        {"seekpaycha", {.caption = "繳款資料瀏覽視窗",
            .columns = {{"繳款單號", "cashino"}, {"繳款日期", "datadate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"},
                        {"沖帳總計", "totpay"}},
            .view = "paycharge_sv", .names = customerName}},
        {"seekborrow", {.caption = "會員租借資料瀏覽",
            .columns = {{"租借單號", "tradeno"}, {"租借日期", "tradedate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"},
                        {"預計歸還日", "pretdate"}},
            .view = "borrow_sv", .names = customerName}},
        {"seekretbor", {.caption = "歸還資料瀏覽",
            .columns = {{"歸還單號", "tradeno"}, {"歸還日期", "pretdate"}, {"會員編號", "ctmno"}, {"會員名稱", "ctmname"}},
            .view = "retbor_sv", .names = customerName}},

        {"seeksvevent", {.caption = "留言資料查詢視窗",
            .columns = {{"留言單號", "tradeno"}, {"留言名稱", "ctmname"}, {"電話", "tel", 14}, {"轉交人員", "salesno"},
                        {"人員名稱", "salesname", 10}, {"留言日期", "tradedate"}, {"留言時間", "tradetime", 8}},
            .view = "svevent_sv", .names = {{"salesname", codes::salespeople}}}},
        {"seekwkmsg", {.caption = "客戶待辦選擇視窗",
            .columns = {{"待辦單號", "tradeno", 14}, {"建檔日期", "tradedate"}, {"待辦主旨", "wksub"}, {"建檔人員", "tsalesno"}},
            .view = "wkmsg_sv", .programName = "seekmebmsg"}},
    };
}
// clang-format on

} // namespace

// The name in each pair is the one under which the window is registered, so it must be unique in
// the table. A further pick window needs only an entry there, and no class of its own, as long as
// columns, look-ups and a view describe it.
void registerPickLists(Registry& registry) {
    for (const auto& [name, setup] : pickLists())
        registry.add<ListWindow>(name, setup);
}

} // namespace nv
