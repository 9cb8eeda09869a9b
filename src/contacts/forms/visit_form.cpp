/*
 * Builds the entry window for a customer's visit record, the search dialog that finds such a
 * record and the list that shows what was found. The form's constructor lays out a header and
 * eight pages over one head row and five lists of lines, and the overrides below it set the
 * defaults, check the salesperson and drop blank product lines. The three windows know each other
 * only by name: the form names `recsfmt` as its search, and that dialog names `lookrec` as its
 * list. The names given to the registry at the end must therefore match those used above.
 */
#include "contacts/forms/visit_form.h"

#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "contacts/rules/visits.h"
#include "customers/forms/customer_grids.h"

namespace nv {
namespace {

/// The visit file is known by its customer's number, which the customers' pick list offers.
constexpr CodeList visitRecords{"seekctm", "ctmrec", "ctmno"};

/// The customer's own data in the header, looked up by the record's number and never stored.
Entry& customerShows(stdforms& form, const QString& caption, const QString& field, int bytes) {
    return form.lookup(caption, codes::customers, field, "ctmno").chars(bytes);
}

// The pages for competing and for present products share these columns, so a change here shows on
// both. Only `goodno` decides whether a line counts as filled in, as prepare() tests nothing else.
xbrowse& productGrid(stdforms& form, Cursor& rows) {
    return form.grid(rows).columns(form.lineNumber(), form.box("goodno", "品項代號").chars(14),
                                   form.box("goodname", "品項名稱").chars(24), form.box("gnote", "品名說明").chars(40));
}

/// The visit and negotiation file of a customer: the main contact, the state of the negotiation, and the five kinds
/// of lines, three of which the customer form shows as well.
class ctmrec : public EntryForm {
public:
    // The names under `.details` are the ones that lines() is asked for in the body and in
    // prepare(), so a list that is renamed or added has to be changed in each of these places.
    explicit ctmrec(const Opening& opening)
        : EntryForm(opening, {.caption = "拜訪洽談記錄管理系統",
                              .master = "ctmrec_v",
                              .keys = visitRecords,
                              .details = {"ctmcitem_v", "ctmritem_v", "ctmsitem_v", "ctmaitem_v", "ctmgitem_v"},
                              // A contact or a talk begun and left empty is kept as a line to fill in later.
                              .keptBlankLines = {"ctmcitem_v", "ctmritem_v"},
                              .searchWindow = "recsfmt",
                              .browseWindow = "lookctmrecbrs",
                              .printWindow = "ptrace"}) {
        setAnchor(2);
        layOutHeader(body().card());
        stdpage& pages = body().pages();
        layOutContact(pages.page("基本資料"));
        layOutNegotiation(pages.page("詳細資料"));
        pages.page("聯絡資料").fill(contactPersonGrid(*this, lines("ctmcitem_v")).visibleRows(8));
        // The next contact date stands here under the log and again on the page of
        // layOutNegotiation(). Both boxes name the one field `nextdate`, so there is a single date
        // and not one for each talk.
        pages.page("洽談記錄")
            .fill(negotiationGrid(*this, lines("ctmritem_v"), "recform").visibleRows(7))
            .row(date("nextdate", "下次聯絡日"));
        pages.page("推銷產品")
            .fill(pitchedProductGrid(*this, lines("ctmsitem_v")).visibleRows(7))
            .line(marginNote(*this));
        pages.page("競爭產品").fill(productGrid(*this, lines("ctmaitem_v")).visibleRows(8));
        pages.page("原有產品").fill(productGrid(*this, lines("ctmgitem_v")).visibleRows(8));
        pages.page("備註").fill(memo("remark", {}, 12).phrases());
    }

private:
    // Only the number is entered here. The other boxes are lookups that follow `ctmno`, and a
    // change of the number also runs customerChosen(), which may fill in fields on the other
    // pages.
    void layOutHeader(Panel& sheet) {
        Entry& number = keyBox("客戶會員代號").onChange([this] { customerChosen(); });
        sheet.row(number.with(customerShows(*this, {}, "ctmname", 36)).span(2),
                  customerShows(*this, "負責人", "president", 16));
        sheet.row(customerShows(*this, "公司名稱", "ctmname2", 46).span(2), customerShows(*this, "電話", "tel1", 16));
        sheet.row(customerShows(*this, "地址", "addressc", 46).span(2), customerShows(*this, "傳真", "fax1", 16));
        sheet.row(customerShows(*this, "E-MAIL", "email", 46).span(2));
    }

    void layOutContact(Panel& page) {
        page.row(date("datadate", "建檔日期").todayWhenEmpty(), tick("stopmark", "暫停往來"));
        page.row(box("mcontact", "主聯絡人").phrases(),
                 choice("posin", "職    稱").from("posin", "posiname", "line_no"));
        page.row(date("birthday", "生    日"), box("sextype", "星    座").phrases(),
                 options("blood", "血    型", {"A", "B", "O", "AB"}));
        page.row(box("mtel", "電    話"), box("mmobile", "行動電話"), box("mfax", "傳    真"));
        page.row(box("memail", "E-MAIL").span(3));
        page.fill(memo("mctrem", "重要記事", 4).phrases());
    }

    void layOutNegotiation(Panel& page) {
        const QString credits = commaMask(14, setting::creditDecimals);
        // Puts an amount and its currency side by side in one place of the row, as `debt` with
        // `dbtcur`. It returns a pointer because the braced list given to row() below cannot hold
        // references.
        const auto amount = [this, credits](const QString& field, const QString& caption, const QString& currency) {
            Entry& credit = box(field, caption).mask(credits).chars(14);
            return &credit.with(choice(currency, {}).from("currency", "curtype", "curtype"));
        };
        // The supplier is picked from the customers too, so its name is looked up by `supno`,
        // while the lookups of the header go by `ctmno`.
        Entry& supplier = code("supno", "配合廠商", codes::customers);
        Entry& salesperson = choice("salesno", "主要業務").from("sales", "salesno", "salesno", "salesname");
        page.row(box("ctmgrade", "客戶等級").phrases(), box("prigrade", "價格等級").phrases(),
                 box("dts", "客戶來源").phrases());
        page.row(box("wktype", "行業別").phrases(),
                 choice("areaname", "地    區").from("ctmarea", "areaname", "line_no"),
                 box("anstype", "應答方式").phrases());
        page.row(supplier.with(lookup({}, codes::customers, "ctmname", "supno").chars(30)).span(2),
                 salesperson.with(lookup({}, codes::salespeople, "salesname", "salesno").chars(10)));
        // The options count from 1, so `contype` holds 1 for 成功, 2 for 失敗 and 3 for 其他. The print
        // `ptrace` offers the same three in the same order and adds a fourth for all, so the two
        // lists have to stay in step.
        page.row(options("contype", "處理狀況", {"成功", "失敗", "其他"}), box("contname").span(2));
        page.row(date("pclsdate", "預計成交日"), date("clsdate", "結案日期"), date("lastdate", "最近聯絡日"));
        page.row(date("nextdate", "下次聯絡日"));
        page.row({amount("debt", "帳款額度:", "dbtcur"), amount("ckdebt", "票據額度:", "ckcur")});
    }

    // The state starts as 1, the first option of `contype` in layOutNegotiation().
    void started() override { head().set("datadate", station().today()).set("contype", 1); }

    /// A new record starts from what the customer file knows of its contact person.
    void customerChosen() {
        // The number also changes while a stored record is on the form. Without this test the
        // customer's data could be written over the contact that was entered for that record.
        if (!isAdding())
            return;
        // A number that the customer file does not hold leaves the head as it is.
        if (const std::optional<Row> customer = store().find("ctm", "ctmno", head()["ctmno"]))
            prefillVisitRecord(head(), *customer);
    }

    // The last argument is true for a deletion alone, so the rule can tell it from the other kinds
    // of access.
    void checkAccess(Touch touch) override { checkSalesperson(station(), head(), touch == Touch::Delete); }

    // Drops product lines without a goods number, even when a name or a note was typed in them.
    // The contacts and the talks are left out of the loop on purpose, since the constructor lists
    // them as lines to keep when blank.
    void prepare() override {
        for (const char* products : {"ctmsitem_v", "ctmaitem_v", "ctmgitem_v"})
            lines(products).removeIf([](const Row& line) { return line.isBlank("goodno"); });
    }
};

/// Finds a visit record by its number, or by its main contact and salesperson.
void recsfmt(SearchDialog& dialog) {
    Entry& contact = dialog.box("mcontact C(20)", "主聯絡人").with(dialog.note("(含此文字)"));
    Entry& salesperson = dialog.choice("salesno C(10)", "主要業務").from("sales", "salesno", "salesno", "salesname");
    Entry& number = dialog.code("ctmno C(10)", "客戶會員代號", visitRecords);
    dialog.criteria().row(dialog.byKey(number, {&contact, &salesperson}));
    dialog.criteria().row(contact).row(salesperson);
    // The contact and the salesperson are read when the list is asked for, not while the dialog is
    // being laid out, so the search uses what has been typed by then.
    dialog.lists("lookrec", [&] { return visitRecordsFound(dialog.store(), contact.text(), salesperson.text()); });
}

} // namespace

void registerVisitWindows(Registry& registry) {
    registry.add<ctmrec>("ctmrec");
    registry.add<SearchDialog>("recsfmt", "拜訪洽談記錄查詢處理", recsfmt);
    // The second text of each pair is a field name, which the rows from visitRecordsFound() need
    // to carry for the column to be filled.
    registry.add<ListWindow>("lookrec", ListSetup{"拜訪洽談記錄查詢結果",
                                                  {{"客戶會員代號", "ctmno"},
                                                   {"客戶會員名稱", "ctmname"},
                                                   {"主聯絡人", "mcontact"},
                                                   {"電話", "mtel"},
                                                   {"主要業務", "salesno"},
                                                   {"業務名稱", "salesname"},
                                                   {"下次聯絡日", "nextdate"}}});
}

} // namespace nv
