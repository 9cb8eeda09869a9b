/*
 * Provides the voucher form, the dialog that searches for vouchers and the list that shows the
 * results. The form passes its head and lines to totalVoucher whenever the grid changes, and to
 * completeVoucher when a save is prepared. The dialog reads its period at the time of listing and
 * opens the list by its registered name.
 */
#include "cash/forms/voucher_form.h"

#include "cash/rules/vouchers.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"

namespace nv {
namespace {

/// The journal of income and expense, one voucher at a time.
class cash : public EntryForm {
public:
    explicit cash(const Opening& opening)
        : EntryForm(opening, {.caption = "收支帳款管理系統",
                              .master = "cash_v",
                              .keys = codes::vouchers,
                              .details = {"cashi_v"},
                              .numbering = &numbering::vouchers,
                              .searchWindow = "cashsfmt",
                              .browseWindow = "lookcashbrs",
                              .printWindow = "pcashfmt"}) {
        setAnchor(2);
        const QString amounts = commaMask(14, setting::amountDecimals);
        body().card().line(keyBox("收支單號"), date("datadate", "傳票日期").todayWhenEmpty());
        // The change handler keeps the totals in step while the clerk types, as it passes the head
        // along with all the lines. Without it the totals below the grid would not follow an
        // edited amount.
        body().fill(
            grid(lines("cashi_v"))
                .columns(lineNumber(), code("itemno", "科目代號", codes::items),
                         lookup("科目名稱", codes::items, "itemname").chars(14), box("rem", "摘要說明").phrases(),
                         box("tpricea", "收入").mask(amounts), box("tpriceb", "支出").mask(amounts),
                         box("checkno", "支票號碼"), box("cashdate", "兌現日期"), box("paybank", "付款銀行").chars(14),
                         box("amount", "票面金額").mask(amounts), code("ctmno", "客戶會員代號", codes::customers),
                         lookup("客戶會員名稱", codes::customers, "ctmname"), code("goodno", "品項代號", codes::goods),
                         lookup("品項名稱", codes::goods, "goodname"))
                .visibleRows(12)
                .onChange([this] { totalVoucher(head(), lines("cashi_v")); }));
        // These boxes use the same field names as the amount columns, but stand outside the grid
        // and show the totals of the voucher. They are read-only because totalVoucher works them
        // out from the lines.
        body().lineAtRight(label("總    計").heading(), box("tpricea", "收入").mask(amounts).readOnly(),
                           box("tpriceb", "支出").mask(amounts).readOnly());
    }

private:
    // Sets today's date whatever the head held before, while todayWhenEmpty on the box concerns
    // only an empty date.
    void started() override { head().set("datadate", station().today()); }
    void prepare() override { completeVoucher(head(), lines("cashi_v")); }
};

/// Finds a voucher by its number, or among those of a period.
void cashsfmt(SearchDialog& dialog) {
    // The period starts as today to today, so listing without touching it looks for the vouchers
    // of a single day.
    const Date today = dialog.station().today();
    Range& period = dialog.range("查詢傳票日期範圍 從:").initial(today, today);
    dialog.criteria().row(dialog.byKey(dialog.code("tradeno C(10)", "收支單號數支", codes::vouchers), {&period}));
    dialog.criteria().row(period);
    // The dates are read inside the lambda, so they are those in the boxes when the list is asked
    // for, not the initial ones.
    dialog.lists("lookcash", [&] { return vouchersDated(dialog.store(), period.from().date(), period.to().date()); });
}

} // namespace

void registerVoucherWindows(Registry& registry) {
    registry.add<cash>("cash");
    registry.add<SearchDialog>("cashsfmt", "收支帳款查詢處理", cashsfmt);
    // The name has to equal the one passed to dialog.lists in cashsfmt.
    registry.add<ListWindow>("lookcash", ListSetup{"收支帳款資料瀏覽",
                                                   {{"收支單號", "tradeno"},
                                                    {"傳票日期", "datadate"},
                                                    {"摘要說明", "rem"},
                                                    {"票面金額", "amount"},
                                                    {"兌現日期", "cashdate"},
                                                    {"付款銀行", "paybank"},
                                                    {"支票號碼", "checkno"}}});
}

} // namespace nv
