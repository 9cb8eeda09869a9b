/*
 * Defines the windows for internal documents and for faxes, letters and mail, with their searches,
 * and registers them. The document window moves to the last record when it opens without a key.
 * The fax window makes its number from the date and keeps a mail button supplied with the current
 * text. That button holds copies of four fields, so each change to one of them has to pass through
 * `prepareMail()`.
 */
#include "contacts/forms/document_forms.h"

#include "classes/controls/msmail.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "contacts/rules/documents.h"

namespace nv {
namespace {

/// Internal documents: a subject, the text, who handled it and who checked it.
class docnote : public EntryForm {
public:
    explicit docnote(const Opening& opening)
        : EntryForm(opening, {.caption = "文件資料管理系統",
                              .master = "docnote",
                              .keys = codes::documents,
                              .searchWindow = "docnotefmt",
                              .browseWindow = "lookdocbrs",
                              .printWindow = "pdocnote"}) {
        Panel& sheet = body().card();
        sheet.row(keyBox("文件編號"), date("datadate", "日    期").todayWhenEmpty());
        sheet.row(box("topic", "說明主題").phrases().span(2));
        sheet.row(box("installer", "經辦人"), box("checker", "核對人員"), date("chkdate", "核對日期").todayWhenEmpty());
        body().card("文件內容").fill(memo("details", {}, 14).phrases());
    }

private:
    /// The newest document comes first, unless the opener names one.
    void Load() override {
        // The base class loads first, as the cursor and the key are used right after. The argument
        // is tested before `goBottom()`, because that call moves the cursor and would leave the
        // document that the opener named. An argument of blanks counts as none. When `goBottom()`
        // fails, `goTo()` is not called.
        EntryForm::Load();
        if (request().argument(0).text().trimmed().isEmpty() && master().goBottom())
            goTo(key());
    }

    void started() override { head().set("datadate", station().today()); }
};

/// Finds a document by its number, or by words of its subject.
void docnotefmt(SearchDialog& dialog) {
    Entry& subject = dialog.box("topic C(40)", "說明主題").with(dialog.note("(含此文字)"));
    Entry& number = dialog.code("helpno C(10)", "文件編號", codes::documents);
    dialog.criteria().row(dialog.byKey(number, {&subject}));
    dialog.criteria().row(subject);
    // The subject is read when the list is made, not while the dialog is being built.
    dialog.lists("lookdoc", [&] { return documentsAbout(dialog.store(), subject.text()); });
}

/// Faxes, letters and mail to customers, numbered by their day, printed on the fax paper or sent as mail.
class faxbook : public EntryForm {
public:
    // The setup names no numbering, because `isNumbered()`, `previewKey()` and `takeKey()` below
    // supply the number. `mail_` is a reference and must be bound in the initialiser list; `make`
    // is available there since the base class is already built.
    explicit faxbook(const Opening& opening)
        : EntryForm(opening, {.caption = "傳真文件書信處理",
                              .master = "faxbook",
                              .keys = codes::faxes,
                              .searchWindow = "faxsfmt",
                              .browseWindow = "lookfaxbrs",
                              .printWindow = "pfaxbook",
                              .afterBrowse = WithoutKey::ShowsFirst}),
          mail_(make<msmail>()) {
        Panel& sheet = body().card();
        Entry& day = date("datadate", "日    期").todayWhenEmpty().onChange([this] { dateChosen(); });
        Entry& customer = code("ctmno", "客戶會員代號", codes::customers).onChange([this] { customerChosen(); });
        // The attachment, the address, the subject and the text all call `prepareMail()` on a
        // change. A further field that goes into the mail needs the same call, or the button would
        // send its old value.
        Entry& attachment = box("addfile", "郵件附件").holdsPath().onChange([this] { prepareMail(); });
        scmdbtn& choose = iconButton("addfilebtn", "folder", "選擇附加檔案", [this, &attachment] {
                              chooseAttachment(attachment);
                          }).whileEditing();
        sheet.row(keyBox("文件編號"), day, box("pno", "頁    數").readOnly());
        sheet.row(customer, box("ctmname", "客戶會員名稱").readOnly().span(2));
        sheet.row(box("attention", "ATTN.").readOnly(), box("faxno", "FAX.NO.").readOnly(),
                  box("email", "EMAIL").onChange([this] { prepareMail(); }));
        sheet.row(box("fromwho", "FROM.").phrases(), box("ccpeople", "C.C.").phrases(), attachment.with(choose));
        sheet.row(box("mainsub", "主    旨").phrases().onChange([this] { prepareMail(); }).span(3));
        body().card("內容").fill(memo("remark", {}, 12).phrases().onChange([this] { prepareMail(); }));
        body().lineAtRight(mail_);
    }

private:
    /// The number comes from the date, so the system always gives it.
    bool isNumbered() const override { return true; }
    // Gives the number to show while a fax is being added. A refusal becomes a message and an
    // empty number here, so the user can correct the date and go on.
    QString previewKey() override {
        try {
            return faxNumber(station(), dayOfFax(), false);
        } catch (const Refusal& refusal) {
            msgbox(refusal.message());
            return {};
        }
    }
    // Differs from the preview in the last argument, and in letting a refusal pass to the caller,
    // so that no fax is stored under an empty number.
    QString takeKey() override { return faxNumber(station(), dayOfFax(), true); }

    // An empty date stands for today, so a number can be worked out before any date is typed.
    Date dayOfFax() { return head().isBlank("datadate") ? station().today() : head().date("datadate"); }

    void started() override { head().set("datadate", station().today()); }
    // Loads the button afresh for the record now shown; otherwise it would still hold the mail of
    // the one before.
    void shown() override { prepareMail(); }

    void dateChosen() {
        // A stored fax keeps its number when its date is corrected; a new one is renumbered for
        // the new day.
        if (isAdding())
            head().set("tradeno", previewKey());
    }

    void customerChosen() {
        // A code that is not found leaves the addressee as it was. `addressFax()` writes to the
        // head, so the mail is prepared after it and not before.
        if (const std::optional<Row> customer = store().find("ctm", "ctmno", head()["ctmno"]))
            addressFax(head(), *customer);
        prepareMail();
    }

    void chooseAttachment(Entry& attachment) {
        const auto file = station().ports().dialogs.chooseFileToOpen(
            {.title = station().text("選擇附加檔案", "Choose the attachment"), .start = station().folder()});
        // The path is stored in its portable form, and `prepareMail()` turns it back into a full
        // one with `station().path()`. Cancelling the choice changes nothing.
        if (file)
            attachment.enter(portablePath(*file));
    }

    /// The mail button sends the document as it stands.
    void prepareMail() {
        const Row& fax = head();
        mail_.putProperty("pmailaddr", fax.text("email").trimmed());
        mail_.putProperty("pmaisub", fax.text("mainsub").trimmed());
        mail_.putProperty("pmailtext", fax.text("remark"));
        // Without an attachment the button gets an empty string, and the blank field is not
        // resolved as a path.
        mail_.putProperty("pmailattach", fax.isBlank("addfile") ? QString() : station().path(fax.text("addfile")));
    }

    msmail& mail_;
};

/// Finds a fax by its number, or among those of a period and a customer.
void faxsfmt(SearchDialog& dialog) {
    const Date today = dialog.station().today();
    Range& period = dialog.range("文件日期 從:").initial(today, today);
    Entry& customer = dialog.code("ctmno C(10)", "客戶會員代號", codes::customers);
    Entry& number = dialog.code("tradeno C(10)", "文件編號", codes::faxes);
    // A typed number shows whose document it is and of which day.
    number.onChange([&] {
        // An unknown number leaves the other criteria as they are.
        if (const std::optional<Row> fax = dialog.store().find("faxbook", "tradeno", number.value())) {
            customer.setValue((*fax)["ctmno"]);
            // Both ends get the same day: a fax of 5 March makes the period 5 March to 5 March.
            period.fromBox().setValue((*fax)["datadate"]);
            period.toBox().setValue((*fax)["datadate"]);
        }
    });
    dialog.criteria().row(dialog.byKey(number, {&period, &customer}));
    dialog.criteria().row(period);
    dialog.criteria().row(customer.with(dialog.lookup({}, codes::customers, "ctmname", "ctmno")));
    // The list depends on the period and the customer, which the handler above may have filled in
    // from a number.
    dialog.lists("lookfax",
                 [&] { return faxesDated(dialog.store(), period.from().date(), period.to().date(), customer.text()); });
}

} // namespace

// The search and list names here are plain text, so renaming `faxsfmt`, for example, means
// changing the setup of `faxbook` as well.
void registerDocumentWindows(Registry& registry) {
    registry.add<docnote>("docnote");
    registry.add<SearchDialog>("docnotefmt", "文件資料查詢處理", docnotefmt);
    registry.add<ListWindow>("lookdoc", ListSetup{"文件資料查詢結果",
                                                  {{"文件編號", "helpno"},
                                                   {"日期", "datadate"},
                                                   {"說明主題", "topic"},
                                                   {"經辦人", "installer"},
                                                   {"核對人員", "checker"},
                                                   {"核對日期", "chkdate"}}});
    registry.add<faxbook>("faxbook");
    registry.add<SearchDialog>("faxsfmt", "傳真文件查詢處理", faxsfmt);
    registry.add<ListWindow>("lookfax", ListSetup{"傳真文件查詢結果",
                                                  {{"文件編號", "tradeno"},
                                                   {"日期", "datadate"},
                                                   {"客戶會員代號", "ctmno"},
                                                   {"客戶會員名稱", "ctmname"},
                                                   {"主旨", "mainsub"},
                                                   {"FAX.NO.", "faxno"},
                                                   {"EMAIL", "email"}}});
}

} // namespace nv
