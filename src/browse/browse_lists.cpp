/*
 * Builds the table of browse windows: each entry pairs a window's name with the table it reads,
 * its columns, its sort entries and the fields that must be derived by SQL. Columns, sort entries
 * and derived fields are tied together only by field name, so a name changed in one place has to
 * change in the others. Small functions over a row work out the cells that no single field holds.
 * Four groups of entries are built separately, and browseLists joins them into one list.
 */
#include "browse/browse_lists.h"

#include "core/code_lists.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

using Lists = std::vector<std::pair<QString, BrowseSetup>>;

/// The field `name` of the first row of `list` whose code the row of `table` holds.
DerivedField nameIn(const QString& table, const CodeList& list, const QString& name) {
    // The alias keeps the inner table apart from the row's own table, which is addressed by its
    // plain name; both must hold the code under the same field name. LIMIT 1 keeps the subquery to
    // a single value, and the order by rid settles which row wins when a code occurs twice: the
    // one with the lowest rid. A code without a match gives NULL, not an empty text. For the table
    // "quot" and the name "ctmname", the condition compares the key of `named` with the same field
    // of `quot`.
    return {name, QString("(SELECT named.%1 FROM %2 named WHERE named.%3 = %4.%3 ORDER BY named.rid LIMIT 1)")
                      .arg(name, list.table, list.keyField, table)};
}

// For tables that hold a customer's code but not the name. The result is called ctmname, so
// columns and sort entries can use that name as if the table had the field. A table with a ctmname
// of its own, such as faxbook or svevent, is listed without it.
DerivedField customerName(const QString& table) {
    return nameIn(table, codes::customers, "ctmname");
}

// Works as customerName does, but through the list of salespeople, and yields the field salesname.
// The table must hold the salesperson's code under the key field of that list.
DerivedField salespersonName(const QString& table) {
    return nameIn(table, codes::salespeople, "salesname");
}

// Joins two fields into one text: paytype 1 with payday "30" gives "貨到30期票", and paytype 2 with
// the same payday gives "月結30期票". Any paytype other than 1, zero included, counts as monthly. The
// column that uses this names no field, so no sort entry can mark it.
Value paymentTerms(const Row& customer) {
    // The parentheses are needed: + binds tighter than ?:, so without them the day and the ending
    // would be added to the second choice only.
    return (customer.integer("paytype") == 1 ? "貨到" : "月結") + customer.text("payday") + "期票";
}

// Only 1 gives "男"; every other number, zero included, gives "女".
Value sex(const Row& member) {
    return member.integer("sex") == 1 ? "男" : "女";
}

// Shows all three kinds with the row's own one marked, like a printed form: mpacktype 2 gives "○紅禮
// ●白禮 ○其他". A number outside 1 to 3 leaves all three circles empty.
Value ceremonyKind(const Row& ceremony) {
    QStringList options{"紅禮", "白禮", "其他"};
    // Kinds count from 1 and the list from 0, hence the index kind - 1. The order of the options
    // is therefore the meaning of the stored number, and a new kind can only be added at the end.
    for (int kind = 1; kind <= options.size(); ++kind)
        options[kind - 1].prepend(kind == ceremony.integer("mpacktype") ? "●" : "○");
    return options.join(' ');
}

// 1 and 2 have names of their own, and any other value, zero included, is shown as "零稅". The text
// is made for display only; the column names no field and has no sort entry.
Value taxKind(const Row& quotation) {
    const int kind = quotation.integer("taxmark");
    return kind == 1 ? "三聯" : kind == 2 ? "二聯" : "零稅";
}

// Strips white space, line breaks included, from both ends of the remark, so that a text which
// starts with blank lines still shows its words in the cell. White space inside the text stays.
Value remark(const Row& rental) {
    return rental.text("rem").trimmed();
}

// Limits a long memo to its first 100 bytes as Big5 counts them, which is room for 50 Chinese
// characters or 100 Latin letters.
Value startOfContent(const Row& toDo) {
    return big5::cut(toDo.text("wkmemo"), 100);
}

// clang-format off
Lists peopleAndGoods() {
    // Two tables serve two windows each: ctm as customers and as members, goods as goods and as
    // items, with other headings and columns. The designated names inside a setup must keep the
    // order in which BrowseSetup declares its members, or the code does not compile. The ceremony
    // column has both a field and a function: the function makes the text, while the field lets
    // the sort entry for mpacktype find and mark the column. In the list of prospects, firstline
    // exists only as the derived trim(addr1), and its column and its sort entry both rely on that
    // name.
    return {
        {"lookctmbrs", {
            .caption = "客戶基本資料瀏覽", .table = "ctm",
            .columns = {{"客戶代號", "ctmno"}, {"客  戶  名  稱", "ctmname"}, {"電      話", "tel1", 14},
                        {"傳       真", "fax1", 14}, {"統一編號", "idno", 11}, {"地址", "addressc"},
                        {"發票地址", "addressr"}, {"聯絡人", "attention", 10}, {"行動電話", "motel", 14},
                        {.caption = "付款方式", .chars = 11, .compute = paymentTerms}, {"E-MAIL", "email"}},
            .sorts = {{"客戶代號", "ctmno"}, {"客戶名稱", "ctmname"}, {"統一編號", "idno"}, {"電話", "tel1"},
                      {"傳真", "fax1"}, {"地址", "addressc"}},
            .sharesProgram = true}},
        {"lookctmpbrs", {
            .caption = "潛在客戶基本資料瀏覽", .table = "ctmp",
            .columns = {{"客戶代號", "ctmno"}, {"英  文  名  稱", "ectmname"}, {"中 文 名 稱", "ctmname"},
                        {"建檔日期", "datadate"}, {"成交率", "okrate", 8}, {"成交日期", "okdate"}, {"已成交", "okmark"},
                        {"中文地址", "addressc"}, {"英文地址", "firstline", 30}, {"負責人", "president", 10},
                        {"聯絡人", "attention", 10}, {"業務人員", "salesname"}, {"電話", "tel1", 14},
                        {"傳真", "fax1", 14}, {"E-MAIL", "email"}},
            .sorts = {{"客戶代號", "ctmno"}, {"英文名稱", "ectmname"}, {"中文名稱", "ctmname"}, {"成交率", "okrate"},
                      {"成交日期", "okdate"}, {"中文地址", "addressc"}, {"英文地址", "firstline"},
                      {"業務人員", "salesname"}, {"電話", "tel1"}, {"傳真", "fax1"}},
            .derived = {salespersonName("ctmp"), {"firstline", "trim(addr1)"}},
            .sharesProgram = true}},
        {"lookmebbrs", {
            .caption = "會員基本資料瀏覽", .table = "ctm",
            .columns = {{"會員代號", "ctmno"}, {"會  員  名  稱", "ctmname"}, {"電      話", "tel1", 14},
                        {"傳       真", "fax1", 14}, {"統一編號", "idno", 11}, {"通訊地址", "addressc"},
                        {"戶籍地址", "addressc2"}, {"聯絡人", "attention", 10}, {"行動電話", "motel", 14},
                        {.caption = "性別", .chars = 2, .compute = sex}, {"E-MAIL", "email"}, {"會員類別", "ckindno"}},
            .sorts = {{"會員代號", "ctmno"}, {"會員名稱", "ctmname"}, {"身份証號", "idno"}, {"電話", "tel1"},
                      {"傳真", "fax1"}, {"通訊地址", "addressc"}, {"會員類別", "ckindno"}},
            .sharesProgram = true}},
        {"lookmpabrs", {
            .caption = "紅白禮儀建立系統資料瀏覽", .table = "mpack",
            .columns = {{"單據編號", "tradeno"}, {"舉行日期", "obsdate"}, {"舉行地點", "obsplace"},
                        {"當事人代號", "ctmno"}, {"當事人名稱", "ctmname"},
                        {.caption = "禮儀類別", .field = "mpacktype", .chars = 20, .compute = ceremonyKind}},
            .sorts = {{"單據編號", "tradeno"}, {"舉行日期", "obsdate"}, {"舉行地點", "obsplace"},
                      {"當事人名稱", "ctmname"}, {.text = "禮儀類別", .field = "mpacktype", .listed = false}},
            .derived = {customerName("mpack")}}},
        {"lookgoodbrs", {
            .caption = "貨品基本資料瀏覽", .table = "goods",
            .columns = {{"貨品代號", "goodno", 14}, {"貨  品  名  稱", "goodname"}, {"貨  品  規  格", "spec"},
                        {"單位", "unit"}, {"標準售價", "listprice"}, {"目前庫存", "quantity"}, {"安全庫存", "safeqty"},
                        {"存放位置", "stocks"}, {"平均成本", "cost"}, {"標準成本", "scost"}, {"廠牌", "model"},
                        {"型別", "size1"}, {"條碼編號", "gbarcode", 15}, {"原商貨號", "sgoodno", 15},
                        {"最近入庫日", "lastin"}, {"最近出庫日", "lastout"}, {"類別", "kindno"}},
            .sorts = {{"貨品代號", "goodno"}, {"貨品名稱", "goodname"}, {"規格", "spec"}, {"原廠貨號", "sgoodno"},
                      {"條碼編號", "gbarcode"}},
            .sharesProgram = true}},
        {"lookgoodsbrs", {
            .caption = "品項基本資料瀏覽", .table = "goods",
            .columns = {{"品項代號", "goodno"}, {"品項名稱", "goodname"}, {"品項規格", "spec"}, {"單位", "unit"},
                        {"類別", "kindno"}, {"標準成本", "scost"}, {"存放位置", "stocks"}},
            .sorts = {{"品項代號", "goodno"}, {"品項名稱", "goodname"}, {"規格", "spec"}},
            .sharesProgram = true}},
    };
}

// The documents and the faxes need no derived field, since every field they show is the table's
// own. Quotations are the one setup with totals: those five names must match the fields of their
// columns, because the amount mask is chosen by that match. The rates exrate and prate are left
// out of the totals and so keep the decimals of their own fields. The talks about quotations
// derive two names, one from the customer's code and one from the salesperson's.
Lists contacts() {
    return {
        {"lookdevbrs", {
            .caption = "預約日誌資料瀏覽", .table = "devent",
            .columns = {{"預約單號", "deventno"}, {"客戶代號", "ctmno"}, {"客戶名稱", "ctmname"}, {"建檔日期", "datadate"},
                        {"地點", "wkplace"}, {"摘要", "wkmemo"}},
            .sorts = {{"預約單號", "deventno"}, {"客戶代號", "ctmno"}, {"客戶名稱", "ctmname"}, {"建檔日期", "datadate"}},
            .derived = {customerName("devent")}}},
        {"lookdocbrs", {
            .caption = "文件管理資料瀏覽", .table = "docnote",
            .columns = {{"文件編號", "helpno"}, {"日      期", "datadate"}, {"說明主題", "topic"}, {"經辦人", "installer"},
                        {"核對人員", "checker", 12}, {"核對日期", "chkdate"}},
            .sorts = {{"文件編號", "helpno"}, {"日    期", "datadate"}, {"說明主題", "topic"}, {"經 辦 人", "installer"},
                      {"核對人員", "checker"}, {"核對日期", "chkdate"}}}},
        {"lookfaxbrs", {
            .caption = "傳真文件書信瀏覽", .table = "faxbook",
            .columns = {{"文件編號", "tradeno"}, {"日期", "datadate"}, {"客戶會員代號", "ctmno"}, {"客戶會員名稱", "ctmname"},
                        {"C.C.", "ccpeople", 10}, {"ATTN.", "attention", 10}, {"FROM.", "fromwho", 10},
                        {"E-mail", "email"}, {"主題", "mainsub"}, {"郵件附件", "addfile"}, {"Fax no", "faxno", 14}},
            .sorts = {{"文件編號", "tradeno"}, {"客戶會員代號", "ctmno"}, {"客戶會員名稱", "ctmname"}, {"FROM", "fromwho"},
                      {"主題", "mainsub"}},
            .sharesProgram = true}},
        {"lookservebrs", {
            .caption = "往來記錄資料瀏覽", .table = "serve",
            .columns = {{"往來編號", "serveno"}, {"建立日期", "datadate"}, {"客戶代號", "ctmno"}, {"客戶名稱", "ctmname"},
                        {"案件編號", "fileno"}},
            .sorts = {{"往來編號", "serveno"}, {"建立日期", "datadate"}, {"客戶代號", "ctmno"}, {"客戶名稱", "ctmname"},
                      {"案件編號", "fileno"}},
            .derived = {customerName("serve")}}},
        {"lookquotbrs", {
            .caption = "客戶報價資料瀏覽", .table = "quot",
            .columns = {{"報價單號", "quotno"}, {"報價日期", "datadate"}, {"客戶代號", "ctmno"}, {"客戶名稱", "ctmname"},
                        {"有效日期", "vaidity", 14}, {"付款方式", "payment", 14}, {"幣別", "curtype"},
                        {"匯率NT$", "exrate", 8}, {.caption = "稅別", .chars = 4, .compute = taxKind},
                        {"報價小計", "amount"}, {"稅金", "tax"}, {"合計", "tamount"}, {"成本小計", "totcost"},
                        {"毛利", "totprofit"}, {"毛利率", "prate", 8}},
            .sorts = {{"報價單號", "quotno"}, {"報價日期", "datadate"}, {"客戶代號", "ctmno"}, {"客戶名稱", "ctmname"}},
            .derived = {customerName("quot")},
            .totals = {"amount", "tax", "tamount", "totcost", "totprofit"},
            .sharesProgram = true}},
        {"lookctmrecbrs", {
            .caption = "報價洽談記錄資料瀏覽", .table = "ctmrec",
            .columns = {{"客戶會員代號", "ctmno"}, {"客戶會員名稱", "ctmname"}, {"建檔日期", "datadate"},
                        {"主聯絡人", "mcontact", 10}, {"客戶來源", "dts", 12}, {"配合廠商", "supno"},
                        {"預計成交日", "pclsdate"}, {"主要業務", "salesno"}, {"業務名稱", "salesname"}},
            .sorts = {{"客戶會員代號", "ctmno"}, {"客戶會員名稱", "ctmname"}, {"建檔日期", "datadate"},
                      {"主聯絡人", "mcontact"}, {"客戶來源", "dts"}, {"配合廠商", "supno"}, {"預計成交日", "pclsdate"},
                      {"主要業務", "salesno"}, {"業務名稱", "salesname"}},
            .derived = {customerName("ctmrec"), salespersonName("ctmrec")}}},
    };
}

// The vouchers derive three names from three code lists, each through its own code in the row. For
// the charges, nameIn also fetches the telephone number, as it can read any field of the code list
// and not just a name. In the payments, the sort by name compares only the first 26 bytes, so two
// names that differ from byte 27 on count as equal in that order.
Lists money() {
    return {
        // A voucher is listed once for each of its lines.
        {"lookcashbrs", {
            .caption = "收支帳款資料瀏覽", .table = "cashi",
            .columns = {{"收支單號", "tradeno"}, {"傳票日期", "datadate"}, {"科目代號", "itemno"},
                        {"科目名稱", "itemname", 16}, {"客戶會員代號", "ctmno"}, {"客戶會員名稱", "ctmname"},
                        {"品項代號", "goodno", 12}, {"品項名稱", "goodname"}},
            .sorts = {{"收支單號", "tradeno"}, {"傳票日期", "datadate"}, {"科目代號", "itemno"}, {"科目名稱", "itemname"},
                      {"客戶會員代號", "ctmno"}, {"客戶會員名稱", "ctmname"}, {"品項代號", "goodno"},
                      {"品項名稱", "goodname"}},
            .derived = {nameIn("cashi", codes::items, "itemname"), customerName("cashi"),
                        nameIn("cashi", codes::goods, "goodname")}}},
        {"lookcgebrs", {
            .caption = "收費基本資料瀏覽", .table = "charge",
            .columns = {{"收費單號", "tradeno"}, {"建檔日期", "datadate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"},
                        {"電話", "tel1", 14}, {"摘要", "score"}, {"合計", "tamount"}},
            .sorts = {{"收費單號", "tradeno"}, {"建檔日期", "datadate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"},
                      {"電話", "tel1"}, {"摘要", "score"}},
            .derived = {customerName("charge"), nameIn("charge", codes::customers, "tel1")},
            .sharesProgram = true}},
        {"lookpaychabrs", {
            .caption = "費用繳費資料瀏覽", .table = "paycharge",
            .columns = {{"繳款單號", "cashino"}, {"繳款日期", "datadate"}, {"會員代號", "ctmno"}, {"名稱", "ctmname"},
                        {"收現", "cashpay"}, {"期票", "checkpay"}, {"折讓", "dispay"}, {"票據號碼", "checkno"},
                        {"總計", "totpay"}},
            .sorts = {{"繳款單號", "cashino"}, {"會員代號", "ctmno"}, {.text = "名稱", .field = "ctmname", .bytes = 26},
                      {"票據號碼", "checkno"}},
            .derived = {customerName("paycharge")}}},
        {"lookbrwbrs", {
            .caption = "借貨資料瀏覽", .table = "borrow",
            .columns = {{"借貨單號", "tradeno"}, {"借貨日期", "tradedate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"},
                        {"預計歸還日", "pretdate"}, {.caption = "備註", .compute = remark}},
            .sorts = {{"借貨單號", "tradeno"}, {"借貨日期", "tradedate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"}},
            .derived = {customerName("borrow")},
            .sharesProgram = true}},
        {"lookretbbrs", {
            .caption = "還貨資料瀏覽", .table = "retbor",
            .columns = {{"歸還單號", "tradeno"}, {"歸還日期", "pretdate"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"},
                        {"租借單號", "otradeno"}},
            .sorts = {{"歸還單號", "tradeno"}, {"會員代號", "ctmno"}, {"會員名稱", "ctmname"}, {"租借單號", "otradeno"}},
            .derived = {customerName("retbor")},
            .sharesProgram = true}},
    };
}

// Both windows are seeded, so they open on the record that the calling form shows, and go back to
// the kept row when the sort changes. The messages hold the caller's name themselves and derive
// only the salesperson's. Their sort by telephone is not offered in the drop-down, but typing "電話"
// there still selects it.
Lists messages() {
    return {
        {"looksvevbrs", {
            .caption = "留言記錄資料瀏覽", .table = "svevent",
            .columns = {{"留言單號", "tradeno"}, {"留言日期", "tradedate"}, {"客戶名稱", "ctmname"}, {"電話", "tel", 14},
                        {"轉交人員", "salesno"}, {"人員名稱", "salesname"}},
            .sorts = {{"留言單號", "tradeno"}, {"留言日期", "tradedate"}, {"客戶名稱", "ctmname"}, {"轉交人員", "salesno"},
                      {.text = "電話", .field = "tel", .listed = false}},
            .derived = {salespersonName("svevent")},
            .seeded = true, .sharesProgram = true}},
        {"lookwkmsgbrs", {
            .caption = "待辦事項記錄資料瀏覽", .table = "wkmsg",
            .columns = {{"待辦單號", "tradeno", 14}, {"建檔日期", "tradedate"}, {"處理人員", "salesno"},
                        {"人員名稱", "salesname"}, {"待辦主旨", "wksub"},
                        {.caption = "處理說明", .compute = startOfContent}, {"結案日期", "okdate"}},
            .sorts = {{"待辦單號", "tradeno"}, {"建檔日期", "tradedate"}, {"處理人員", "salesno"}, {"人員名稱", "salesname"},
                      {"結案日期", "okdate"}},
            .derived = {salespersonName("wkmsg")},
            .seeded = true, .sharesProgram = true}},
    };
}
// clang-format on

} // namespace

// Returns a fresh list on each call, with the groups in the order written here and the entries of
// each group in their own order. The names are what tells the windows apart, so a new entry needs
// one that no group uses yet.
Lists browseLists() {
    Lists all;
    // The braces form an initializer list, whose elements are const; the entries are therefore
    // copied into the result and cannot be moved.
    for (const Lists& lists : {peopleAndGoods(), contacts(), money(), messages()})
        all.insert(all.end(), lists.begin(), lists.end());
    return all;
}

} // namespace nv
