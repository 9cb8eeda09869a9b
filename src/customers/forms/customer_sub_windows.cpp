/*
 * Declares the small windows that show a customer's lines and visit record. Each function fills a
 * SubWindow that already has its opener's mode and record, usually with a grid over one of the
 * opener's cursors. The two that edit the visit itself first switch to `ctmrec_uv` through
 * bindVisitRecord(). Nothing is stored here: the opener saves or undoes the changes.
 */
#include "customers/forms/customer_sub_windows.h"

#include "customers/forms/customer_filters.h"
#include "customers/forms/customer_grids.h"
#include "customers/forms/sub_window.h"

namespace nv {
namespace {

constexpr int gridRows = 10;

/// Binds the window to the customer's visit record, which a customer who is being edited then has.
void bindVisitRecord(SubWindow& window) {
    // goTop() also moves to the first row when there is one, so an existing visit is reused and no
    // second row is added. Without one, a row is appended only during an edit; merely looking at a
    // customer leaves the lines unchanged.
    Cursor& visit = window.cursor("ctmrec_uv");
    if (!visit.goTop() && window.isEditing())
        visit.append();
    // Replaces the opener's record as the one that controls are bound to. Callers therefore do
    // this before they make any, or a field such as `nextdate` would be sought in the customer's
    // record.
    window.setRecord(visit);
}

void ctmitem(SubWindow& window) {
    window.body().fill(membershipGrid(window, window.cursor("ctmitem_v")).visibleRows(gridRows));
}

void ctmcitem(SubWindow& window) {
    window.body().fill(contactPersonGrid(window, window.cursor("ctmcitem_uv")).visibleRows(gridRows));
}

void ctmritem(SubWindow& window) {
    bindVisitRecord(window);
    window.body().fill(negotiationGrid(window, window.cursor("ctmritem_uv"), "recform_uv").visibleRows(gridRows));
    // The same field of the visit that ctmrec_rem() shows among its dates.
    window.besideClose(window.date("nextdate", "下次聯絡日"));
}

void ctmsitem(SubWindow& window) {
    window.body().fill(pitchedProductGrid(window, window.cursor("ctmsitem_uv")).visibleRows(gridRows));
    window.besideClose(marginNote(window));
}

void ctmrec_rem(SubWindow& window) {
    bindVisitRecord(window);
    // The boxes made here all offer phrases. Capturing by reference is enough, as the function is
    // used only while the window is being laid out.
    const auto text = [&](const char* field, const char* caption) -> Entry& {
        return window.box(field, caption).phrases();
    };
    Panel& sheet = window.body().card();
    sheet.row(window.memo("remark", "洽談備註", 5).phrases());

    sheet.section("聯絡人");
    sheet.row(text("mcontact", "主聯絡人"), titleChoice(window, "posin"), window.date("birthday", "生        日"));
    sheet.row(text("mtel", "電        話"), text("mmobile", "行動電話"), text("mfax", "傳        真"));
    sheet.row(text("memail", "E - MAIL"), text("sextype", "星        座"),
              window.options("blood", "血       型", {"A", "B", "O", "AB"}));

    sheet.section("業務");
    sheet.row(window.choice("salesno", "主要業務").from("sales", "salesno", "salesno", "salesname"),
              window.lookup("業務名稱", codes::salespeople, "salesname"), text("dts", "客戶來源"));
    sheet.row(text("ctmgrade", "客戶等級"), text("prigrade", "價格等級"), text("contname", "欄位說明"));
    sheet.row(window.date("lastdate", "最近聯絡日"), window.date("nextdate", "下次聯絡日"),
              window.options("contype", "處理狀況", {"成功", "失敗", "其他"}));
    sheet.row(window.date("pclsdate", "預計成交日"), window.date("clsdate", "結案日期"));
}

} // namespace

void registerCustomerSubWindows(Registry& registry) {
    registry.add<SubWindow>("ctmitem", "會籍明細建立", ctmitem);
    registry.add<SubWindow>("ctmcitem", "聯絡資料建立處理", ctmcitem);
    registry.add<SubWindow>("ctmritem", "洽談記錄建立處理", ctmritem);
    registry.add<SubWindow>("ctmsitem", "推銷產品資料建立處理", ctmsitem);
    registry.add<SubWindow>("ctmrec_rem", "洽談備註建立處理", ctmrec_rem);
}

} // namespace nv
