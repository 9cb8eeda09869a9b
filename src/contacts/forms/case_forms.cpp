/*
 * Defines the windows for service cases and for appointments and registers them by name. The two
 * entry forms describe their tables, numbering and helper windows in a setup, and lay out their
 * boxes in the constructor. A case also has rows of steps, and a small window edits the text of
 * the current step directly in those rows. The search dialogs collect criteria and hand the rows
 * they find to list windows. Windows refer to each other by text, so a name in a setup or a
 * `run()` must match a registered one.
 */
#include "contacts/forms/case_forms.h"

#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "contacts/rules/contact_history.h"
#include "customers/forms/address_pad.h"

namespace nv {
namespace {

/// The customer's own data beside the code, looked up and never stored.
Entry& customerShows(stdforms& form, const QString& caption, const QString& field, int bytes) {
    return form.lookup(caption, codes::customers, field).chars(bytes);
}

// Computed from the row's customer code: the `sex` field of that customer is read as a number and
// `sexName()` turns it into words. The lambda keeps a reference to the window, which therefore has
// to outlive the entry.
Entry& sexOfCustomer(stdforms& form) {
    return form.computed("sexname C(4)", "性別", [&form](const Row& row) {
        return sexName(form.store().lookUp("ctm", "ctmno", row["ctmno"], "sex").integer());
    });
}

// The button is made for the very box that it is then put beside, so the caller passes the box
// once and gets it back ready for a row.
Entry& withAddressPad(Entry& place) {
    return place.with(addressPadButton(place));
}

/// Service cases: what a customer raised, how it came in and what was done about it, step by step.
class serve : public EntryForm {
public:
    explicit serve(const Opening& opening)
        : EntryForm(opening, {.caption = "往來紀錄管理系統",
                              .master = "serve_v",
                              .keys = codes::cases,
                              .details = {"servitem_v"},
                              .numbering = &numbering::serviceCases,
                              .searchWindow = "servesfmt",
                              .browseWindow = "lookservebrs",
                              .printWindow = "pservefmt"}) {
        setAnchor(2);
        const std::vector<Panel*> sides = body().columns({3, 2});
        Panel& sheet = sides[0]->card();
        Entry& customer = code("ctmno", "客戶代號", codes::customers).onChange([this] { customerChosen(); });
        sheet.row(keyBox("往來編號"), date("datadate", "建立日期"), box("fileno", "案件編號"));
        sheet.row(customer.with(customerShows(*this, {}, "ctmname", 30)).span(2), sexOfCustomer(*this));
        sheet.row(customerShows(*this, "地址", "addressc", 50).span(2), customerShows(*this, "年齡", "age", 4));
        sheet.row(date("incedate", "受理日期").todayWhenEmpty(),
                  choice("inceptna", "受理方式").from("inceptyp", "inceptna", "line_no"),
                  date("clsdate", "結案日期").todayWhenEmpty());
        sheet.row(withAddressPad(box("happlace", "發生地點")).span(3));
        sheet.row(box("sendname", "收件人名"), box("tel1", "聯絡電話"));
        sheet.row(withAddressPad(box("sendaddr", "收件人住址")).span(3));
        sheet.row(box("rem", "備    註").phrases().span(3));
        // As narrow as leaves the window on a desk of 1024 by 768.
        sides[1]->card("往來內容").fill(memo("servcont", {}, 8).chars(28).phrases());
        // The grid shows the first 100 characters of a step's text in a computed column, which is
        // not a field to type in. The full text is edited through the button, which passes a
        // pointer to these same rows, so `serveform` works on the row that is current here and not
        // on a copy.
        body().fill(
            grid(lines("servitem_v"))
                .columns(
                    lineNumber(), date("statdate", "處理日期").todayWhenEmpty(),
                    computed("shown C(100)", "處理情形", [](const Row& step) { return step.text("stative").left(100); })
                        .chars(70))
                .buttonColumn("編輯", "內       容", [this] { run("serveform", {.rows = &lines("servitem_v")}); })
                .visibleRows(5));
    }

private:
    // The closing date is left out, so a new case gets its two opening dates here and no more.
    void started() override { head().set("datadate", station().today()).set("incedate", station().today()); }

    // A telephone number that is already there stays, even when the customer is changed
    // afterwards. To take the number of the new customer, the box has to be emptied before the
    // code is chosen.
    void customerChosen() {
        if (head().isBlank("tel1"))
            head().set("tel1", store().lookUp("ctm", "ctmno", head()["ctmno"], "tel1"));
    }

    // The rule gets the steps alone; the head is not passed to it.
    void prepare() override { completeCase(lines("servitem_v")); }
};

/// What was done in one step of a case. It edits the current one of the rows that it is handed, in its opener's mode.
class serveform : public stdforms {
public:
    explicit serveform(const Opening& opening) : stdforms(opening, "處理情形輸入視窗") {
        // All three are needed below: the opener for its mode, the rows for the step, and a
        // current row to read from. Without them the constructor throws before it builds a
        // control.
        if (!opener() || !request().rows || request().rows->eof())
            throw Error("此視窗須由往來紀錄開啟:" + name());
        setMode(opener()->mode());
        const Row& step = request().rows->current();
        // The box starts from the step's text but is not tied to the row. What is typed reaches
        // the row through `keep`, so cancelling needs no undoing.
        Entry& text = memo("stative M", {}, 12).initial(step["stative"]).phrases();
        text.widget()->setMinimumWidth(520);
        body().card().line(box("statdate D", "處理日期").initial(step["statdate"]).readOnly()).fill(text);
        // `text` refers to the entry, which belongs to the window, so the capture still holds
        // after the constructor ends. The row is written before `finish()` reports success to the
        // opener.
        const auto keep = [this, &text] {
            request().rows->current().set("stative", text.value());
            finish(true);
        };
        footer().lineAtRight(okButton(keep), cancelButton());
    }
};

/// Finds a case by its number, or among those received in a period with a reference that contains a text.
void servesfmt(SearchDialog& dialog) {
    const Date today = dialog.station().today();
    // Both ends start at today, so confirming the dialog unchanged asks for the cases received on
    // this one day.
    Range& period = dialog.range("受理日期 從:").initial(today, today);
    Entry& reference = dialog.box("fileno C(10)", "案件編號");
    Entry& number = dialog.code("serveno C(10)", "往來編號", codes::cases);
    dialog.criteria().row(dialog.byKey(number, {&period, &reference}));
    dialog.criteria().row(period);
    dialog.criteria().row(reference.with(dialog.note("(含此文字)")));
    // The lambda runs when the list is wanted and reads the boxes at that time. Its captures by
    // reference are good for that, because the names it uses are themselves references to the
    // dialog and its controls. The typed case number plays no part in this query; it goes through
    // `byKey()` above.
    dialog.lists("lookserve", [&] {
        return casesFound(dialog.store(), period.from().date(), period.to().date(), reference.text());
    });
}

/// The appointment diary: planned work for a customer, with its dates, place and notes.
class devent : public EntryForm {
public:
    // Appointments have no detail rows, so there is no `.details` in the setup and no `prepare()`
    // below.
    explicit devent(const Opening& opening)
        : EntryForm(opening, {.caption = "預約日誌管理系統",
                              .master = "devent",
                              .keys = codes::appointments,
                              .numbering = &numbering::appointments,
                              .searchWindow = "devsfmt",
                              .browseWindow = "lookdevbrs",
                              .printWindow = "ptdevent"}) {
        Panel& sheet = body().card();
        sheet.row(keyBox("預約單號"), date("datadate", "建檔日期").todayWhenEmpty(), tick("clsmark", "已結案"));
        sheet.row(code("ctmno", "客戶代號", codes::customers).with(customerShows(*this, {}, "ctmname", 30)).span(2),
                  sexOfCustomer(*this));
        // The telephone is looked up from the customer each time and not kept with the
        // appointment, unlike in `serve`, where `customerChosen()` copies it into the head.
        sheet.row(customerShows(*this, "電話", "tel1", 20), date("wkdate", "預計完成日"),
                  date("fcwkdate", "實際完成日"));
        sheet.row(box("wkmemo", "摘    要").phrases().span(3));
        sheet.row(withAddressPad(box("wkplace", "地    點")).span(3));
        const std::vector<Panel*> notes = body().columns({1, 1});
        notes[0]->card("說明").fill(memo("wknote", {}, 7).phrases());
        notes[1]->card("備註").fill(memo("wkremark", {}, 7).phrases());
    }

private:
    void started() override { head().set("datadate", station().today()); }
};

/// Finds an appointment by its number, or by its period, summary and place.
void devsfmt(SearchDialog& dialog) {
    const Date today = dialog.station().today();
    Range& period = dialog.range("建檔日期 從:").initial(today, today);
    Entry& summary = dialog.box("wkmemo C(60)", "摘    要");
    Entry& place = dialog.box("wkplace C(60)", "地    點");
    Entry& number = dialog.code("deventno C(10)", "預約單號", codes::appointments);
    // The key is paired with all three of the other criteria. A criterion that is added to the
    // search belongs in this list too, as well as in the query below.
    dialog.criteria().row(dialog.byKey(number, {&period, &summary, &place}));
    dialog.criteria().row(period).row(summary).row(place);
    dialog.lists("lookdev", [&] {
        return appointmentsFound(dialog.store(), period.from().date(), period.to().date(), summary.text(),
                                 place.text());
    });
}

} // namespace

// One `SearchDialog` class serves both searches; the function given as the last argument fills it.
void registerCaseWindows(Registry& registry) {
    registry.add<serve>("serve");
    registry.add<serveform>("serveform");
    registry.add<SearchDialog>("servesfmt", "往來紀錄查詢處理", servesfmt);
    // Each column pairs a caption with a field name, and the rows that `casesFound()` returns have
    // to carry these fields.
    registry.add<ListWindow>("lookserve", ListSetup{"往來紀錄查詢結果",
                                                    {{"往來編號", "serveno"},
                                                     {"受理日期", "incedate"},
                                                     {"客戶代號", "ctmno"},
                                                     {"客戶名稱", "ctmname"},
                                                     {"案件編號", "fileno"},
                                                     {"受理方式", "inceptna"},
                                                     {"結案日期", "clsdate"}}});
    registry.add<devent>("devent");
    registry.add<SearchDialog>("devsfmt", "預約日誌查詢處理", devsfmt);
    registry.add<ListWindow>("lookdev", ListSetup{"預約日誌查詢結果",
                                                  {{"預約單號", "deventno"},
                                                   {"建檔日期", "datadate"},
                                                   {"客戶代號", "ctmno"},
                                                   {"客戶名稱", "ctmname"},
                                                   {"預計完成日", "wkdate"},
                                                   {"摘要", "wkmemo"},
                                                   {"地點", "wkplace"}}});
}

} // namespace nv
