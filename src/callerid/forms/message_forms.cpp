/*
 * Builds the entry windows for phone messages and to-do items, with the dialogs that search them
 * and the lists that show the hits. Both entry windows share a base that draws the item's number
 * by the scheme in force: a serial number is previewed without a date, a dated one needs the date
 * first, and the final number is taken in a separate step. A search dialog passes its boxes to the
 * shared search rules and names the list window that shows the result. Windows find one another by
 * name strings alone, so a name in a setup or a `run` call must match the one registered at the
 * end.
 */
#include "callerid/forms/message_forms.h"

#include "callerid/forms/calendar_button.h"
#include "callerid/forms/clock_boxes.h"
#include "callerid/rules/call_messages.h"
#include "callerid/rules/callers.h"
#include "callerid/rules/message_numbers.h"
#include "callerid/rules/message_search.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// While one of `boxes` is filled in by hand, the others are disabled: one criterion at a time.
void oneAtATime(const std::vector<Entry*>& boxes) {
    // The pointers are not owned; the boxes belong to their dialog.
    for (Entry* box : boxes) {
        // The list is captured by value because the callers pass a temporary, which is gone when
        // the first key is typed. Typing "A1" into one box disables the rest; emptying it, or
        // leaving only blanks, enables them again.
        const auto typed = [box, boxes](const QString& text) {
            for (Entry* other : boxes)
                if (other != box)
                    other->setEnabled(text.trimmed().isEmpty());
        };
        // A box that is not a `getkey` gets no handler and so never disables the others, yet it is
        // still disabled by them.
        if (auto* line = dynamic_cast<getkey*>(box))
            line->onTyping(typed);
    }
}

/// A form over a table of numbered items, whose numbers follow one of the four schemes of the wizard settings.
class ItemForm : public EntryForm {
public:
    // `numbering` is kept as a reference, so it must outlive the form; pass a lasting object, not
    // a temporary.
    ItemForm(const Opening& opening, EntrySetup setup, const ItemNumbering& numbering)
        : EntryForm(opening, std::move(setup)), numbering_(numbering) {}

protected:
    // Worked out at each call and not stored, so the numbering, the cursor and the checks below
    // all follow the same answer of `schemeOf`.
    Scheme scheme() const { return schemeOf(station(), numbering_); }

    // Holds for the schemes in which the program draws the number; in the remaining case the clerk
    // types it into the number box.
    bool isNumbered() const override { return isDrawn(scheme()); }

    /// A date scheme shows its number once the date is given.
    QString previewKey() override { return scheme() == Scheme::Serial ? draw(Draw::Preview) : QString(); }

    // Unlike the preview, a refusal passes through here, so an item is not given an empty number.
    QString takeKey() override { return draw(Draw::Take); }

    /// New puts the cursor where the clerk's first word goes: in a date scheme the date, which the number follows;
    /// in the serial scheme the to-do forms' date too (`dateFirstWhenSerial`); otherwise the number box or the first
    /// open field. Edit and Undo go back to the key box as every entry form does.
    void started() override {
        // By day or by month gives `tradedate`. Serial gives `tradedate` only for a form that
        // called `dateFirstWhenSerial()`, otherwise the original key path.
        const bool dateFirst = isDateScheme() || (dateFirstWhenSerial_ && scheme() == Scheme::Serial);
        putProperty("pgetkey", dateFirst ? QString("tradedate") : keyPath_);
    }

    // Undoes what `started` may have put into `pgetkey`; without it the cursor would still go to
    // the date after New.
    void shown() override { putProperty("pgetkey", keyPath_); }

    // To be called in the constructor of a derived form, since `started` reads the flag at each
    // New.
    void dateFirstWhenSerial() { dateFirstWhenSerial_ = true; }

    // Only a new item needs the date, because its number is drawn from it; an existing item keeps
    // the number it has.
    void check() override {
        if (isAdding() && isDateScheme() && head().isBlank("tradedate"))
            throw Refusal(numbering_.dateMissing);
    }

    /// The date box: an empty one takes the clock's date; left while adding, it shows the number of its day or month.
    Entry& numberingDate(const QString& caption) {
        // `this->box` is needed: the local `box` already hides the method inside its own
        // initialiser.
        Entry& box = dateWithCalendar(*this, this->box("tradedate", caption));
        // `box` is itself a reference, so the handler refers to the control and not to a local
        // that ends with this method.
        box.onGotFocus([this, &box] {
            if (box.isBlank())
                box.enter(clockDate(*this));
        });
        // True lets the clerk go on. In a date scheme a blank date raises the question, and only
        // Cancel allows the box to stay blank for now; `check` still refuses the item later.
        box.onValid([this, &box] {
            if (!isAdding() || !isDateScheme() || !box.isBlank())
                return true;
            // The first character of the message is replaced by X, so a text "Sabc" is shown as
            // "Xabc". The same text serves the refusal in `check` unchanged.
            return msgbox(QString("X") + QString(numbering_.dateMissing).mid(1)) == Answer::Cancel;
        });
        // Drawn as a preview again each time the box is left, so a corrected date also corrects
        // the number shown. The number is not taken until `takeKey`.
        box.onLeave([this] {
            if (isAdding() && isDateScheme() && !head().isBlank("tradedate"))
                head().set("tradeno", draw(Draw::Preview));
        });
        return box;
    }

    // Puts a code box and the read-only name of that person side by side. The name control is
    // called after the field, `salesno` giving `salesnoname`, so that several staff rows can stand
    // on one form.
    Entry& staff(const QString& field, const QString& caption) {
        return code(field, caption, codes::salespeople)
            .with(lookup({}, codes::salespeople, "salesname", field).named(field + "name").readOnly());
    }

private:
    bool isDateScheme() const { return scheme() == Scheme::ByDay || scheme() == Scheme::ByMonth; }

    // The one place where numbers are drawn, for preview and for keeping alike; the date is read
    // from the form's head at that moment.
    QString draw(Draw how) {
        try {
            return drawItemNumber(station(), numbering_, head().date("tradedate"), how);
        } catch (const Refusal&) {
            // A refused preview just leaves the number empty, while a refused take must reach the
            // caller and stop the item.
            if (how == Draw::Take)
                throw;
            return {};
        }
    }

    // Also supplies the text for a missing date, so each kind of item has its own wording.
    const ItemNumbering& numbering_;
    // Read once, after the base constructor has run and before `started` can replace the property;
    // read later it might already hold `tradedate`.
    const QString keyPath_ = getProperty("pgetkey").value_or(Value()).text();
    bool dateFirstWhenSerial_ = false;
};

/// The phone messages, one at a time: "留言記錄管理系統".
class svevent : public ItemForm {
public:
    // The setup names the windows this form opens for searching, browsing and printing;
    // `itemnumbering::messages` chooses the numbering.
    explicit svevent(const Opening& opening)
        : ItemForm(opening,
                   {.caption = "留言記錄管理系統",
                    .master = "svevent",
                    .keys = codes::phoneMessages,
                    .searchWindow = "svevsfmt",
                    .browseWindow = "looksvevbrs",
                    .printWindow = "psvevent",
                    .afterSearch = WithoutKey::ShowsFirst,
                    .afterBrowse = WithoutKey::ShowsFirst},
                   itemnumbering::messages) {
        keepOwnTables();
        setMaximised();
        setKind(WindowKind::Modeless);
        const std::vector<Panel*> sides = body().columns({1, 1});
        Panel& caller = sides[0]->card("來電");
        // The time beside the customer, so that the window fits a desk of 1024 by 768.
        caller.row(keyBox("留言單號"), numberingDate("留言日期"));
        // Leaving the code box copies the customer's details; the button beside it works only
        // while a message is being edited.
        caller.row(code("ctmno", "客戶代號", codes::customers)
                       .onLeave([this] { fillFromCustomer(); })
                       .with(button("ctmsfmtbtn", ".....", [this] { searchCustomer(); }).enabledWhen([this] {
                           return isEditing();
                       })),
                   timedWhenEntered(*this, box("tradetime", "留言時間").chars(10)));
        caller.row(box("ctmname", "名　　稱"));
        caller.row(box("address", "公司地址"));
        caller.row(box("attention", "聯   絡  人"), box("tel", "電        話"));
        caller.row(box("fax", "傳        真"), box("email", "E-MAIL"));
        caller.row(memo("askmemo", "留        言", 5).phrases());
        Panel& handling = sides[1]->card("處理");
        handling.row(staff("tsalesno", "建檔人員"));
        handling.row(staff("salesno", "轉交人員"));
        handling.row(dateWithCalendar(*this, box("svokdate", "預計回覆日期")));
        // The tick is handled by `closed()`, which fills in dates but leaves them open to change
        // in their boxes.
        handling.row(tick("clsmark", "已結案").onChange([this] { closed(); }),
                     dateWithCalendar(*this, box("clsdate", "結案日期")));
        handling.row(box("clsdata", "結案說明"));
        handling.row(memo("wksos", "回　　覆", 7).phrases());
    }

private:
    // The base goes first because it decides where the cursor goes. Date and time are then filled
    // in, so a dated scheme already has its date when the clerk arrives at the box.
    void started() override {
        ItemForm::started();
        head().set("tradedate", clockDate(*this)).set("tradetime", clockTime(*this));
    }

    // The box can also be left while a message is only being looked at; the test keeps the record
    // unchanged then.
    void fillFromCustomer() {
        if (isEditing())
            copyContact(store(), head());
    }

    void searchCustomer() {
        // A dialog closed without an answer yields nothing, which becomes an empty text here and
        // leaves the code already entered as it is.
        const QString code = run("ctmsfmt1").value_or("").text();
        if (big5::trimmedRight(code).isEmpty())
            return;
        // Only the code is set. The cursor goes to its box, and leaving that box runs
        // `fillFromCustomer`.
        head().set("ctmno", code);
        focusOn(entry("ctmno"));
    }

    // Ticking fills both dates with the clock's date, but only while the closing date is blank, so
    // a date given earlier is kept. Unticking clears nothing.
    void closed() {
        if (head().flag("clsmark") && head().isBlank("clsdate"))
            head().set("clsdate", clockDate(*this)).set("svokdate", clockDate(*this));
    }
};

/// Finds a message by its number, or lists those of a customer, a name or a telephone: one criterion at a time.
void svevsfmt(SearchDialog& dialog) {
    // The field texts give a name and a type with its width, as in "tradeno C(10)"; the names
    // match the columns searched.
    Entry& number = dialog.code("tradeno C(10)", "留言單號", codes::phoneMessages);
    Entry& customer = dialog.code("ctmno C(10)", "客戶代號", codes::customers);
    Entry& name = dialog.box("ctmname C(40)", "客戶名稱");
    Entry& telephone = dialog.box("tel C(40)", "電　　話");
    dialog.criteria().row(dialog.byKey(number)).row(customer).row(name).row(telephone);
    oneAtATime({&number, &customer, &name, &telephone});
    // The number is not among these criteria, as `byKey` deals with it. The order matters:
    // customer code, then name, then telephone. The handler captures only references to controls
    // that the dialog holds; a plain local added here would be gone when it runs.
    dialog.lists("looksvev", [&] {
        return foundByFirstCriterion(
            dialog.store(), "svevent",
            {{"ctmno", customer.text(), true}, {"ctmname", name.text()}, {"tel", telephone.text()}});
    });
}

/// The customer of a message, by code, tax number, telephone, name or address: the first box that is filled.
void ctmsfmt1(SearchDialog& dialog) {
    Entry& code = dialog.code("ctmno C(10)", "客戶代號", codes::customers);
    Entry& idNumber = dialog.box("idno C(10)", "統一編號").chars(10);
    Entry& telephone = dialog.box("tel C(20)", "電        話");
    Entry& name = dialog.box("ctmname C(50)", "客戶名稱");
    Entry& address = dialog.box("addressc C(60)", "公司地址");
    dialog.criteria().row(code, idNumber).row(telephone).row(name).row(address);
    // The boxes are tried in a fixed order and the first filled one of code and tax number decides
    // alone. Telephone, name and address go together into one search.
    dialog.answers([&]() -> std::optional<Value> {
        Store& store = dialog.store();
        // A code is answered as entered, without a look at the table, padded to the 10 of the
        // field: "A12" gets seven blanks. Callers therefore trim it before testing for empty.
        if (!code.isBlank())
            return big5::padded(code.text(), 10);
        if (!idNumber.isBlank())
            return store.lookUp("ctm", "idno", big5::trimmedRight(idNumber.text()), "ctmno");
        // Three outcomes: no hit answers an empty value, a single hit answers its code without
        // asking, and several let the user choose in `lookctm`.
        Cursor hits = findCustomersOfMessage(store, telephone.text(), name.text(), address.text());
        if (hits.isEmpty())
            return Value();
        return hits.count() == 1 ? hits.at(0)["ctmno"] : dialog.choose("lookctm", std::move(hits), "ctmno");
    });
}

/// The to-do items, one at a time: "待辦事項建立系統".
class wkmsg : public ItemForm {
public:
    // Has the same build as the message form, with its own table, key and windows, and without a
    // print window.
    explicit wkmsg(const Opening& opening)
        : ItemForm(opening,
                   {.caption = "待辦事項建立系統",
                    .master = "wkmsg",
                    .keys = codes::toDoItems,
                    .searchWindow = "wkmsgsfmt",
                    .browseWindow = "lookwkmsgbrs",
                    .afterSearch = WithoutKey::ShowsFirst,
                    .afterBrowse = WithoutKey::ShowsFirst},
                   itemnumbering::todoItems) {
        keepOwnTables();
        // Puts the cursor in the date even in the serial scheme, where the message form starts at
        // its key.
        dateFirstWhenSerial();
        setMaximised();
        setKind(WindowKind::Modeless);
        const std::vector<Panel*> sides = body().columns({1, 1});
        Panel& item = sides[0]->card("待辦事項");
        item.row(keyBox("待辦單號").chars(14), box("kindno", "待辦類別").chars(20));
        item.row(numberingDate("建檔日期"), timedWhenEntered(*this, box("tradetime", "建檔時間").chars(10)));
        item.row(box("wksub", "待辦主旨"));
        item.row(memo("wkmemo", "待辦內容", 5).phrases());
        item.row(memo("ntflister", "通知人員", 2).phrases());
        item.row(memo("keepmemo", "處理說明", 3).phrases());
        Panel& handling = sides[1]->card("處理");
        handling.row(staff("tsalesno", "建檔人員"));
        handling.row(staff("salesno", "處理人員"));
        handling.row(staff("chsalesno", "轉交人員"));
        handling.row(datedWhenEntered(*this, dateWithCalendar(*this, box("pshipdate", "預計完成"))),
                     timedWhenEntered(*this, box("pshiptime", "預計時間").chars(10)));
        // The limits 0 to 9 are also the range by which the list of open to-do items colours its
        // rows.
        handling.row(spinner("impmark", "急迫度", 0, 9).with(note("(0~9)")), box("msgtype", "處理狀況").chars(20));
        handling.row(datedWhenEntered(*this, dateWithCalendar(*this, box("rcdate", "接單日期"))),
                     timedWhenEntered(*this, box("rctime", "接單時間").chars(10)));
        // The mask admits six digits; the note marks the value as minutes.
        handling.row(tick("okmark", "已結案"), box("wkhour", "處理時數").mask("999999").chars(8).with(note("(分)")));
        handling.row(datedWhenEntered(*this, dateWithCalendar(*this, box("okdate", "結案日期"))),
                     timedWhenEntered(*this, box("oktime", "結案時間").chars(10)));
        handling.row(memo("okmemo", "結案說明", 3).phrases());
    }

private:
    // Sets only the date. The time is left to its own box, which goes through `timedWhenEntered`.
    void started() override {
        ItemForm::started();
        head().set("tradedate", clockDate(*this));
    }
};

/// Finds a to-do item by its number, or lists those of a creator, a subject or a content.
void wkmsgsfmt(SearchDialog& dialog) {
    // `byKey` takes the number box apart from the other three, which lead to a list.
    Entry& number = dialog.code("tradeno C(10)", "待辦單號", codes::toDoItems);
    Entry& creator = dialog.code("tsalesno C(10)", "建檔人員", codes::salespeople);
    Entry& subject = dialog.box("wksub C(40)", "待辦主旨");
    Entry& content = dialog.box("wkmemo C(40)", "待辦內容");
    dialog.criteria().row(dialog.byKey(number)).row(creator).row(subject).row(content);
    oneAtATime({&number, &creator, &subject, &content});
    // The criteria are handed over in the order creator, subject, content.
    dialog.lists("lookwkmsg", [&] {
        return foundByFirstCriterion(
            dialog.store(), "wkmsg",
            {{"tsalesno", creator.text(), true}, {"wksub", subject.text()}, {"wkmemo", content.text()}});
    });
}

} // namespace

// Each name here is used elsewhere as a string: `svevsfmt` in the message form's setup, `ctmsfmt1`
// by its customer button, `looksvev` by the dialog. Change both ends together.
void registerMessageForms(Registry& registry) {
    registry.add<svevent>("svevent");
    registry.add<SearchDialog>("svevsfmt", "留言記錄查詢視窗", svevsfmt);
    registry.add<SearchDialog>("ctmsfmt1", "客戶主檔查詢視窗", ctmsfmt1);
    registry.add<ListWindow>("looksvev",
                             ListSetup{.caption = "留言記錄資料瀏覽視窗",
                                       .columns = {{"留言單號", "tradeno"},
                                                   {"留言日期", "tradedate"},
                                                   {"留言時間", "tradetime", 8},
                                                   {"客戶名稱", "ctmname", 24},
                                                   {"電話", "tel", 14},
                                                   {"轉交人員", "salesno"},
                                                   {.caption = "問題", .chars = 40, .compute = [](const Row& row) {
                                                        // Blanks and line breaks at the ends are removed
                                                        // before the cut, so that they do not use up part of
                                                        // the 100.
                                                        return big5::cut(row.text("askmemo").trimmed(), 100);
                                                    }}}});
    registry.add<wkmsg>("wkmsg");
    registry.add<SearchDialog>("wkmsgsfmt", "待辦事項查詢視窗", wkmsgsfmt);
    // Needs a factory instead of a fixed setup, because the name column looks people up in the
    // store of the station that opens the window.
    registry.add("lookwkmsg", [](const Opening& opening) -> std::unique_ptr<stdforms> {
        // Holds the store by reference, so the store must outlive the window. The lookup runs for
        // the row passed in, from its creator code to the person's name.
        const auto creatorName = [&store = opening.desk.station().store()](const Row& row) {
            return store.lookUp("sales", "salesno", row["tsalesno"], "salesname");
        };
        return std::make_unique<ListWindow>(opening,
                                            ListSetup{"待辦事項資料瀏覽視窗",
                                                      {{"待辦單號", "tradeno", 14},
                                                       {"待辦日期", "tradedate"},
                                                       {"待辦主旨", "wksub", 40},
                                                       {"建檔人員", "tsalesno"},
                                                       {.caption = "人員名稱", .chars = 10, .compute = creatorName}}});
    });
}

} // namespace nv
