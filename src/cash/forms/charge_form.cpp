#include "cash/forms/charge_form.h"

#include "cash/rules/charges.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"

namespace nv {
namespace {

/// What one member owes: a slip of fee lines, each due on its own date.
class charge : public EntryForm {
public:
    explicit charge(const Opening& opening)
        : EntryForm(opening, {.caption = "收費資料建立系統",
                              .master = "charge_v",
                              .keys = codes::charges,
                              .details = {"chargei_v"},
                              .numbering = &numbering::charges,
                              .searchWindow = "chargesfmt",
                              .browseWindow = "lookcgebrs",
                              .printWindow = "pcharge"}) {
        Panel& card = body().card();
        card.row(keyBox("收費單號"), date("datadate", "建檔日期").todayWhenEmpty());
        card.row(code("ctmno", "會員代號", codes::customers), lookup("名　　稱", codes::customers, "ctmname"),
                 lookup("電　　話", codes::customers, "tel1"));
        card.row(box("score", "摘　　要").phrases());
        body().fill(grid(lines("chargei_v"))
                        .columns(lineNumber(), code("itemno", "科目代號", codes::items),
                                 lookup("名稱", codes::items, "itemname").chars(16), money("amount", "金額"),
                                 box("exdate", "預計收款日"), box("rem", "摘要").phrases().chars(24),
                                 box("actdate", "實際收款日").readOnly(), tick("clsmark", "結案").readOnly(),
                                 box("clsnote", "結案說明").readOnly().chars(20))
                        .visibleRows(12)
                        .onCopy(openCopiedLine)
                        .onChange([this] { head().set("tamount", lines("chargei_v").sum("amount")); }));
        body().lineAtRight(label("合　　計").heading(), money("tamount").readOnly());
    }

private:
    void started() override { head().set("datadate", station().today()); }
    void prepare() override { completeSlip(head(), lines("chargei_v")); }
};

/// Finds a slip by its number, or those of a member or a period.
void chargesfmt(SearchDialog& dialog) {
    Range& period = dialog.range("查詢建檔日期範圍 從:").initial(Date(), dialog.station().today());
    Entry& member = dialog.code("ctmno C(10)", "會員代號", codes::customers);
    Entry& number = dialog.code("tradeno C(10)", "收費單號", codes::charges);
    dialog.byKey(number, {&member, &period});
    member.onLeave([&] {
        number.setEnabled(member.isBlank());
        period.setEnabled(member.isBlank());
    });
    dialog.criteria().row(number).row(member.with(dialog.lookup({}, codes::customers, "ctmname"))).row(period);
    dialog.answers([&]() -> std::optional<Value> {
        QString sql = "select charge.*, ctm.ctmname from charge left join ctm on ctm.ctmno = charge.ctmno"
                      " where charge.datadate between ? and ?";
        Values parameters{period.from(), period.to()};
        if (!member.isBlank()) {
            sql += " and charge.ctmno = ?";
            parameters.push_back(member.value());
        }
        Cursor hits = dialog.store().select(sql + " order by charge.tradeno", parameters);
        // Nothing found shows no list, and the form goes to its first slip.
        return hits.isEmpty() ? Value("") : dialog.choose("lookcharge", std::move(hits));
    });
}

} // namespace

void registerChargeWindows(Registry& registry) {
    registry.add<charge>("charge");
    registry.add<SearchDialog>("chargesfmt", "收費資料查詢視窗", chargesfmt);
    registry.add<ListWindow>("lookcharge", ListSetup{"收費資料瀏覽視窗",
                                                     {{"收費單號", "tradeno"},
                                                      {"建檔日期", "datadate"},
                                                      {"會員代號", "ctmno"},
                                                      {"會員名稱", "ctmname"},
                                                      {"摘要", "score"}}});
}

} // namespace nv
