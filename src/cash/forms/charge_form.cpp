/*
 * Sets up the charge slips as an `EntryForm` with its head in `charge_v` and its lines in
 * `chargei_v`. The base form does the general work by the setup it is given; the class adds the
 * running total, today's date, the phrases for the closing note and the completion of the slip by
 * `completeSlip`. The form, its search dialog and the result list find each other by their
 * registered names, so a name changed in one place must be changed in the others.
 */
#include "cash/forms/charge_form.h"

#include "cash/forms/document_search.h"
#include "cash/rules/charges.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"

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
        // One mask serves the line amounts and the total, so both show the same number of
        // decimals.
        const QString amounts = commaMask(14, setting::amountDecimals);
        // At a change of the lines, `tamount` is summed afresh rather than adjusted by the
        // difference: lines of 500 and 300 give 800, and without the second 500. The three closing
        // columns are read-only because a slip is not closed from here.
        body().fill(grid(lines("chargei_v"))
                        .columns(lineNumber(), code("itemno", "科目代號", codes::items),
                                 lookup("名稱", codes::items, "itemname").chars(16),
                                 box("amount", "金額").mask(amounts), box("exdate", "預計收款日"),
                                 box("rem", "摘要").phrases().chars(24), box("actdate", "實際收款日").readOnly(),
                                 tick("clsmark", "結案").readOnly(), box("clsnote", "結案說明").readOnly().chars(20))
                        .onChoose("clsnote", [this] { addPhrase(); })
                        .visibleRows(12)
                        .onCopy(openCopiedLine)
                        .onChange([this] { head().set("tamount", lines("chargei_v").sum("amount")); }));
        body().lineAtRight(label("合　　計").heading(), box("tamount").mask(amounts).readOnly());
    }

private:
    /// The closing note is written by payments; the clerk may only add a phrase to it.
    void addPhrase() {
        // The code below writes to the row itself, past the read-only box, so the mode has to be
        // tested here.
        if (!isEditing())
            return;
        // When nothing is picked the note stays untouched. Otherwise the phrase follows the
        // trimmed note directly, without a separator: "AB" and "CD" become "ABCD".
        if (const auto phrase = pick("seekphra")) {
            Row& line = lines("chargei_v").current();
            line.set("clsnote", line.text("clsnote").trimmed() + phrase->text());
        }
    }

    void started() override { head().set("datadate", station().today()); }
    void prepare() override { completeSlip(head(), lines("chargei_v")); }
};

} // namespace

void registerChargeWindows(Registry& registry) {
    registry.add<charge>("charge");
    // `results` must be the name of the list registered below, since the dialog opens it by that
    // name.
    registry.add<SearchDialog>("chargesfmt", "收費資料查詢視窗", [](SearchDialog& dialog) {
        searchDocuments(dialog, {.numberCaption = "收費單號",
                                 .numbers = codes::charges,
                                 .dateCaption = "查詢建檔日期範圍 從:",
                                 .dateField = "datadate",
                                 .order = "charge.tradeno",
                                 .results = "lookcharge",
                                 .fromTheStart = true});
    });
    registry.add<ListWindow>("lookcharge", ListSetup{"收費資料瀏覽視窗",
                                                     {{"收費單號", "tradeno"},
                                                      {"建檔日期", "datadate"},
                                                      {"會員代號", "ctmno"},
                                                      {"會員名稱", "ctmname"},
                                                      {"摘要", "score"}}});
}

} // namespace nv
