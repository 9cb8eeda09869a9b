/*
 * Shows the phone messages and to-do items that are still open, and opens a window to handle one
 * of them. A common base reads the rows whose closed field is not set, filters them in memory and
 * colours them by urgency. Ticking a row passes the list's own cursor to the handling window,
 * which edits the current row in place. Saving writes that row to the table and closes the window
 * with a result; closing without a result reverts the row. Either way the list reads its rows
 * again afterwards.
 */
#include "callerid/forms/open_lists.h"

#include "callerid/forms/calendar_button.h"
#include "callerid/forms/clock_boxes.h"
#include "callerid/rules/call_messages.h"
#include "callerid/rules/message_search.h"
#include "classes/forms/stdforms.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// The colours of the rows by urgency, `prgb1` to `prgb9`, and `prgb0` for any other; the message list adds `prgba`
/// for a call that nobody has answered. Each is "red,green,blue", which a site's program may change.
const std::map<QString, QString>& defaultColours() {
    // Built once and shared as the default; every list window copies it, so a colour changed in
    // one window does not reach another.
    static const std::map<QString, QString> colours{
        {"prgb0", "255,255,255"}, {"prgb1", "255,255,255"}, {"prgb2", "255,255,255"}, {"prgb3", "255,255,255"},
        {"prgb4", "255,148,40"},  {"prgb5", "255,184,113"}, {"prgb6", "104,255,180"}, {"prgb7", "255,255,151"},
        {"prgb8", "255,155,205"}, {"prgb9", "255,0,0"},     {"prgba", "203,252,252"}};
    return colours;
}

// "255,148,40" gives red 255, green 148, blue 40, with blanks around the numbers allowed. Any text
// that does not split into exactly three parts gives white, and a part that is not a number counts
// as 0.
QColor colourOf(const QString& triple) {
    const QStringList parts = triple.split(',');
    return parts.size() == 3
               ? QColor(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(), parts[2].trimmed().toInt())
               : QColor(Qt::white);
}

/// A list of the open items of a table, filtered in its own copy, whose tick opens the window that handles a row.
/// Writes a handled message or to-do item and closes its window. Only what was changed here is written, so that what
/// another station changed meanwhile stays; a row that another station deleted is refused, and the window stays.
void saveHandled(stdforms& window, const QString& table, Row& row, const QString& gone) {
    // Covers the check and the write together. A refusal leaves the function before the commit and
    // before `finish`.
    Transaction transaction(window.store());
    if (!window.store().contains(table, "tradeno", row.text("tradeno")))
        throw Refusal(gone);
    window.store().update(table, row);
    transaction.commit();
    // Told only after the commit, so the message is never shown for a row that was not written.
    window.msgbox("S 處理完成");
    // The result set here is what `Unload` of the handling windows tests; without it they would
    // revert the row just saved.
    window.finish(Value(true));
}

// Derived lists supply the table, the closed field and the handling window, override `keeps` for
// their filters and build the grid on `rows()`.
class OpenList : public stdforms {
public:
    // The rows are read here so that the cursor is filled when the derived constructor builds its
    // grid. During this call the virtual `keeps` is still the one of this class, so no filter
    // applies and no filter box is needed yet.
    OpenList(const Opening& opening, const QString& caption, const QString& table, const QString& closedField,
             const QString& editWindow)
        : stdforms(opening, caption), table_(table), closedField_(closedField), editWindow_(editWindow),
          colours_(defaultColours()) {
        setMode(EditMode::Edit);
        requery();
    }

    // A colour is answered from this window's own copy, `prgb4` giving "255,148,40" until changed;
    // any other name goes to the base.
    std::optional<Value> getProperty(const QString& name) override {
        const auto colour = colours_.find(name);
        return colour != colours_.end() ? Value(colour->second) : stdforms::getProperty(name);
    }

    // Only colours already in the map can be set, so an unknown name adds none. The text is stored
    // unchecked and parsed when a row is coloured.
    bool putProperty(const QString& name, const Value& value) override {
        const auto colour = colours_.find(name);
        if (colour == colours_.end())
            return stdforms::putProperty(name, value);
        colour->second = value.text();
        return true;
    }

protected:
    // Grid and handling window work on this same cursor, so it is handed out by reference and not
    // copied.
    Cursor& rows() { return rows_; }

    /// All open items again, in the order of their date and time; then `keeps` drops those that the filters reject.
    void requery() {
        // For messages this reads from `svevent` where `clsmark <> 1`. Table and field names are
        // joined into the statement as they are, so they must stay fixed names given by the
        // derived constructors. The number comes last in the order to settle equal dates and
        // times.
        Cursor fresh = store().select("SELECT * FROM " + table_ + " WHERE " + closedField_ +
                                      " <> 1 ORDER BY tradedate, tradetime, tradeno");
        // Filtering happens on the fresh cursor before it replaces the old one, so the grid's
        // cursor never holds rejected rows.
        fresh.removeIf([this](const Row& row) { return !keeps(row); });
        // Assigned into the existing member: the grid keeps its reference to `rows_`, and only the
        // content changes.
        rows_ = std::move(fresh);
        rows_.goTop();
    }

    // Keeps every row unless a derived list overrides it.
    virtual bool keeps(const Row&) const { return true; }

    /// The age filter: exactly that many days before the clock's date; 0 or less is any age.
    bool isAged(const Row& row, int days) const {
        // With 3 days and a clock at the 10th, only rows of the 7th stay, not those of the 8th or
        // 9th. As 0 means any age, today's rows alone cannot be asked for.
        return days <= 0 || row.date("tradedate").daysTo(clockDate(*this)) == days;
    }

    // The name must be one of the map's keys; `at` throws for any other.
    QColor colour(const QString& property) const { return colourOf(colours_.at(property)); }

    // Urgency 5 gives the colour of `prgb5`. Outside 1 to 9 the result is an invalid colour, by
    // which the caller knows to choose its own.
    QColor urgencyColour(const Row& row) const {
        const int urgency = row.integer("impmark");
        return urgency >= 1 && urgency <= 9 ? colour("prgb" + QString::number(urgency)) : QColor();
    }

    /// The tick of the list's first column: a click opens the row's window, and the list is read again after it.
    chkbox& closingTick() {
        // The control takes the name of the closed field, so it shows that column of the row;
        // `this->tick` is needed because the local hides the method.
        chkbox& tick = this->tick(closedField_, "結案");
        tick.onChange([this] {
            // The tick only opens the window, in which the row is closed.
            rows_.current().set(closedField_, rows_.current().original(closedField_));
            // The handling window receives a pointer to the list's cursor and works on its current
            // row, so the click has to be undone before this call, or the row would arrive already
            // marked closed.
            run(editWindow_, {.rows = &rows_});
            setMode(EditMode::Edit);
            // Done after a cancel too, which also brings in what other stations changed. The
            // cursor is then back at the first row.
            requery();
        });
        return tick;
    }

    // Shows the person's name for the code in `codeField`; the list itself does not show the code.
    Entry& staffName(const QString& caption, const QString& codeField) {
        return lookup(caption, codes::salespeople, "salesname", codeField).readOnly();
    }

private:
    QString table_;
    // Used twice: in the condition of the query and as the name of the tick.
    QString closedField_;
    QString editWindow_;
    // This window's own copy, changed through `putProperty`.
    std::map<QString, QString> colours_;
    // The grid refers to this object for as long as the window lives; replace its content, not the
    // object.
    Cursor rows_;
};

/// The office's list of phone messages that are not closed, "電話留言查詢系統".
class registry : public OpenList {
public:
    // The last two names are the field that marks a message closed and the window that a tick
    // opens.
    explicit registry(const Opening& opening)
        : OpenList(opening, "電話留言查詢系統", "svevent", "clsmark", "newsvevent") {
        Panel& filters = body().card();
        // Two lines, so that the window fits a desk of 1024 by 768.
        filters.line(date("today D", "今天日期").initial(clockDate(*this)),
                     choice("salesno C(10)", "業務人員").from("sales", "salesno", "salesno", "salesname"),
                     box("days N(4)", "查詢天數"));
        filters.line(box("tel C(20)", "電話號碼"), box("ctmname C(50)", "客戶名稱").chars(20),
                     button("querybtn", "查詢資料", [this] { query(); }).icon("search"));
        // The tick is the only column that can be clicked to change something; the others are
        // read-only, as messages are edited in their own window.
        body().fill(grid(rows())
                        .columns(closingTick(), box("datatype", "處理狀況").chars(10).readOnly(),
                                 box("tradedate", "日    期").readOnly(), box("tradetime", "時間").chars(8).readOnly(),
                                 box("tradeno", "留言單號").readOnly(), staffName("建檔人員", "tsalesno").chars(10),
                                 staffName("留言業務", "psalesno").chars(10),
                                 box("ctmname", "來電客戶/廠商名稱").chars(20).readOnly(),
                                 box("tel", "來電電話").readOnly(),
                                 computed("memo C(100)", "留  言  內  容",
                                          [](const Row& row) { return big5::cut(row.text("askmemo"), 100); })
                                     .chars(40)
                                     .readOnly())
                        .withoutRowButtons()
                        .fixedRows()
                        .visibleRows(14)
                        .rowColour([this](const Row& row) { return rowColour(row); }));
        // Dialling opens the window registered as `phonecall`, without passing it a row.
        footer().line({&button("dialbtn", "撥電話", [this] { run("phonecall"); }).icon("phone"), &adjustButton()},
                      {&closeButton("結束作業")});
    }

private:
    // Urgency goes before the mark of a missed call: with urgency 2 such a call is shown in
    // `prgb2`, even though that is white by default. Only with an urgency outside 1 to 9 does a
    // text starting with "未接來電" give `prgba`.
    QColor rowColour(const Row& row) const {
        if (const QColor urgent = urgencyColour(row); urgent.isValid())
            return urgent;
        return colour(row.text("askmemo").startsWith("未接來電") ? "prgba" : "prgb0");
    }

    void query() { requery(); }

    // All filters must agree, and an empty one lets every row through, since any text contains the
    // empty text. The staff code must match whole, apart from blanks at its end; telephone and
    // name match anywhere, so "2345" finds "02-2345-6789".
    bool keeps(const Row& row) const override {
        const QString staff = big5::trimmedRight(filter("salesno"));
        const QString telephone = filter("tel").trimmed();
        const QString name = filter("ctmname").trimmed();
        return (staff.isEmpty() || big5::trimmedRight(row.text("salesno")) == staff) &&
               row.text("tel").contains(telephone) && row.text("ctmname").contains(name) &&
               isAged(row, filter("days").toInt());
    }

    // A box that does not exist counts as empty, thus as no filter. An empty or non-numeric number
    // of days becomes 0 in `keeps`, which is any age.
    QString filter(const QString& box) const {
        const Control* found = findControl(box);
        return found ? entry(box).text() : QString();
    }
};

/// One open message, handled: the caller's details completed, handed on, answered, closed. "存檔" writes back
/// what was changed, by the message's row; the list's copy is left for the list to read again.
class newsvevent : public stdforms {
public:
    explicit newsvevent(const Opening& opening) : stdforms(opening, "客服記錄單建立系統") {
        // The window cannot stand alone: it needs a cursor from its opener that is on a row.
        // Tested before `setRecord` and `row()` follow the pointer.
        if (!request().rows || request().rows->eof())
            throw Error("客服記錄單建立系統須有留言");
        setMode(EditMode::Edit);
        // Binds the boxes to the opener's current row, so what is typed goes straight into the
        // list's copy until it is saved or reverted.
        setRecord(*request().rows);
        const std::vector<Panel*> sides = body().columns({1, 1});
        Panel& caller = sides[0]->card("來電");
        // The time beside the customer, so that the window fits a desk of 1024 by 768.
        caller.row(box("tradeno", "服務單號").readOnly(),
                   dateWithCalendar(*this, box("tradedate", "留言日期").readOnly()));
        // No test for editing is needed as in the message form, because this window is put in edit
        // mode when it is built.
        caller.row(code("ctmno", "客戶代號", codes::customers)
                       .onLeave([this] { fillFromCustomer(); })
                       .with(button("ctmsfmtbtn", ".....", [this] { searchCustomer(); })),
                   box("tradetime", "留言時間").readOnly());
        caller.row(box("supno", "廠商代號"));
        caller.row(box("ctmname", "客戶名稱"));
        caller.row(box("address", "公司地址"));
        caller.row(box("attention", "聯   絡  人"), box("tel", "電         話"));
        caller.row(box("fax", "傳         真"), box("email", "E-MAIL"));
        caller.row(memo("askmemo", "留        言", 4).phrases());
        Panel& handling = sides[1]->card("處理");
        handling.row(code("tsalesno", "建檔人員", codes::salespeople),
                     lookup("建檔人員名稱", codes::salespeople, "salesname", "tsalesno").readOnly());
        handling.row(code("salesno", "轉交人員", codes::salespeople),
                     lookup("轉交人員名稱", codes::salespeople, "salesname", "salesno").readOnly());
        handling.row(datedWhenEntered(*this, dateWithCalendar(*this, box("svokdate", "預計回覆日期"))));
        // The closing date can be filled in two ways: by ticking, through `closed()`, or from its
        // own box.
        handling.row(tick("clsmark", "已結案").onChange([this] { closed(); }),
                     datedWhenEntered(*this, dateWithCalendar(*this, box("clsdate", "結案日期"))));
        handling.row(box("clsdata", "結案說明"));
        handling.row(memo("wksos", "回　　覆", 6).phrases());
        // Saving and cancelling both end the window, but only saving sets a result.
        footer().line({&button("historybtn", "留言記錄", [this] { history(); }).icon("browse")},
                      {&button("savebtn", "存檔", [this] { save(); }).icon("save"), &cancelButton()});
    }

private:
    // A reference into the list's cursor, not a copy. It is fetched anew at each use, and the
    // cursor must stay on this row while the window is open.
    Row& row() { return request().rows->current(); }

    void fillFromCustomer() { copyContact(store(), row()); }

    void searchCustomer() {
        const QString code = run("ctmsfmt").value_or("").text();
        // The answer may be padded with blanks, so it is trimmed for the test; an empty one leaves
        // the row untouched.
        if (big5::trimmedRight(code).isEmpty())
            return;
        row().set("ctmno", code);
        // Copied at once here, so the contact boxes already show the new customer when the cursor
        // returns to the code.
        fillFromCustomer();
        focusOn(entry("ctmno"));
    }

    // Fills in the closing date only if it is blank, and leaves the expected reply date alone,
    // unlike the message form.
    void closed() {
        if (row().flag("clsmark") && row().isBlank("clsdate"))
            row().set("clsdate", clockDate(*this));
    }

    // Looks up earlier messages by the customer name now in the row, even if it was just typed and
    // not yet saved.
    void history() {
        Cursor messages = messagesOfName(store(), row().text("ctmname"));
        if (messages.isEmpty())
            throw Refusal("S 無此留言記錄");
        // The list is given a pointer to this local cursor, which lives only until `history`
        // returns.
        run("looksvev1", {.rows = &messages});
    }

    // The text is what the user sees if the message was deleted at another station in the
    // meantime.
    void save() { saveHandled(*this, "svevent", row(), "S此留言已被其他工作站刪除,無法存檔"); }

    // Without a result the window was left unsaved, so the edits are taken back out of the list's
    // row. After a save the result is set and the row stays as written.
    void Unload() override {
        if (!result())
            row().revert();
    }
};

/// The office's list of to-do items that are not closed, "待辦事項查詢系統".
class wkregistry : public OpenList {
public:
    // Differs from the message list in its filters and in having no colour for missed calls.
    explicit wkregistry(const Opening& opening) : OpenList(opening, "待辦事項查詢系統", "wkmsg", "okmark", "newwkmsg") {
        Panel& filters = body().card();
        // Two lines, so that the window fits a desk of 1024 by 768.
        filters.line(date("today D", "今天日期").initial(clockDate(*this)),
                     choice("salesno C(10)", "處理人員").from("sales", "salesno", "salesno", "salesname"),
                     box("days N(4)", "查詢天數"));
        // The button reads the table again and then filters, so it also shows items that were
        // added since the last reading.
        filters.line(box("wksub C(120)", "待辦主旨").chars(20), box("kindno C(30)", "待辦類別").chars(14),
                     button("querybtn", "查詢資料", [this] { requery(); }).icon("search"));
        body().fill(
            grid(rows())
                .columns(closingTick(), box("msgtype", "處理狀況").chars(12).readOnly(),
                         box("tradedate", "日    期").readOnly(), box("tradetime", "時間").chars(8).readOnly(),
                         box("tradeno", "待辦單號").chars(12).readOnly(), staffName("建檔人員", "tsalesno").chars(10),
                         staffName("處理人員", "salesno").chars(10), box("wksub", "待辦主旨").chars(24).readOnly(),
                         computed("memo C(100)", "待辦內容",
                                  [](const Row& row) { return big5::cut(row.text("wkmemo"), 100); })
                             .chars(36)
                             .readOnly())
                .withoutRowButtons()
                .fixedRows()
                .visibleRows(14)
                .rowColour([this](const Row& row) {
                    // An urgency of 0, or one above 9, falls back to `prgb0`.
                    const QColor urgent = urgencyColour(row);
                    return urgent.isValid() ? urgent : colour("prgb0");
                }));
        footer().line({&adjustButton()}, {&closeButton("結束作業")});
    }

private:
    bool keeps(const Row& row) const override {
        // The staff box stands for all the filter boxes, which are made together with it; while it
        // does not exist every row is kept.
        const Control* staffBox = findControl("salesno");
        if (!staffBox)
            return true;
        const QString staff = big5::trimmedRight(entry("salesno").text());
        // Subject and category match anywhere in the text, the staff code only as a whole. An
        // empty box rejects nothing.
        return (staff.isEmpty() || big5::trimmedRight(row.text("salesno")) == staff) &&
               row.text("wksub").contains(entry("wksub").text().trimmed()) &&
               row.text("kindno").contains(entry("kindno").text().trimmed()) && isAged(row, entry("days").integer());
    }
};

/// One open to-do item, completed, forwarded or closed. Its number and when it was made stay as they are.
class newwkmsg : public stdforms {
public:
    // Opened by the tick of the to-do list, with that list's cursor.
    explicit newwkmsg(const Opening& opening) : stdforms(opening, "待辦事項建立系統") {
        // Checked first, since everything below relies on a current row.
        if (!request().rows || request().rows->eof())
            throw Error("待辦事項建立系統須有待辦事項");
        // Carries the program name of the message window, although it is registered and opened as
        // `newwkmsg`.
        setProgramName("newsvevent");
        setMode(EditMode::Edit);
        setRecord(*request().rows);
        const std::vector<Panel*> sides = body().columns({1, 1});
        Panel& item = sides[0]->card("待辦事項");
        item.row(box("tradeno", "待辦單號").readOnly(), box("kindno", "待辦類別"));
        item.row(box("tradedate", "建檔日期").readOnly(), box("tradetime", "建檔時間").readOnly());
        item.row(box("wksub", "待辦主旨"));
        item.row(memo("wkmemo", "待辦內容", 4).phrases());
        item.row(memo("ntflister", "通知人員", 2).phrases());
        item.row(memo("keepmemo", "處理說明", 3).phrases());
        Panel& handling = sides[1]->card("處理");
        handling.row(code("tsalesno", "建檔人員", codes::salespeople),
                     lookup("建檔人員名稱", codes::salespeople, "salesname", "tsalesno").readOnly());
        handling.row(code("salesno", "處理人員", codes::salespeople),
                     lookup("處理人員名稱", codes::salespeople, "salesname", "salesno").readOnly());
        handling.row(code("chsalesno", "轉交人員", codes::salespeople),
                     lookup("轉交人員名稱", codes::salespeople, "salesname", "chsalesno").readOnly());
        handling.row(datedWhenEntered(*this, dateWithCalendar(*this, box("pshipdate", "預計完成"))),
                     timedWhenEntered(*this, box("pshiptime", "預計時間")));
        // The value set here decides the row's colour once the list has been read again.
        handling.row(spinner("impmark", "急迫度", 0, 9).with(note("(0~9)")), box("msgtype", "處理狀況"));
        handling.row(datedWhenEntered(*this, dateWithCalendar(*this, box("rcdate", "接單日期"))),
                     timedWhenEntered(*this, box("rctime", "接單時間")));
        // The tick has no handler of its own, so it fills in no date; closing date and time come
        // from their boxes below.
        handling.row(tick("okmark", "已結案"), box("wkhour", "處理時數").with(note("(分)")));
        handling.row(datedWhenEntered(*this, dateWithCalendar(*this, box("okdate", "結案日期"))),
                     timedWhenEntered(*this, box("oktime", "結案時間")));
        handling.row(memo("okmemo", "結案說明", 3).phrases());
        footer().lineAtRight(button("savebtn", "存檔", [this] { save(); }).icon("save"), cancelButton());
    }

private:
    // The list's own row, so edits show up there until `Unload` reverts them or a save keeps them.
    Row& row() { return request().rows->current(); }

    // Shares the steps of the message window; only the table and the refusal text differ.
    void save() { saveHandled(*this, "wkmsg", row(), "S此待辦事項已被其他工作站刪除,無法存檔"); }

    // Takes back unsaved edits, a changed closed mark included, when the window ends without a
    // result.
    void Unload() override {
        if (!result())
            row().revert();
    }
};

} // namespace

// The handling windows must be registered under exactly the names that the two lists pass to
// `OpenList`.
void registerOpenLists(Registry& registry) {
    // The parameter `registry` hides the class of the same name, hence the qualified
    // `nv::registry`.
    registry.add<nv::registry>("registry");
    registry.add<newsvevent>("newsvevent");
    registry.add<wkregistry>("wkregistry");
    registry.add<newwkmsg>("newwkmsg");
}

} // namespace nv
