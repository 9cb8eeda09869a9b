/*
 * Builds the form for prospects and the goods they asked for, with its search dialog. The form
 * numbers its records from a counter of its own, fills in names of goods as lines are entered and
 * completes the lines in prepare(). A button hands the key of the current prospect to
 * transferProspect() and tells the clerk how that went. The search dialog answers with a number
 * padded to the width of the key.
 */
#include "customers/forms/prospect_form.h"

#include "classes/forms/entry_form.h"
#include "classes/forms/search_dialog.h"
#include "customers/forms/customer_grids.h"
#include "customers/rules/customer_numbers.h"
#include "customers/rules/prospects.h"
#include "platform/values/big5.h"

#include <QLineEdit>

namespace nv {
namespace {

// The width of `ctmno` in bytes, to which ctmpfmt() pads a number before looking it up: "A01" is
// sought as three bytes and seven of filling.
constexpr int codeBytes = 10;

/// A box that takes no typing: while the form adds or edits, a double-click appends a phrase, and that is all.
class PhraseOnlyBox : public getkey {
public:
    PhraseOnlyBox(stdforms& form, const QString& field, const QString& caption) : getkey(form, field, caption) {
        phrases();
    }

protected:
    // The base class may unlock the box when the form begins to take input, so the lock is set
    // again after its call and whatever the mode. In the other order the box could become open to
    // typing.
    void showInputState(bool takesInput) override {
        getkey::showInputState(takesInput);
        lineEdit()->setReadOnly(true);
    }
    /// What an input method commits past the lock goes again.
    void textTyped() override { show(value()); }
};

/// Potential customers and the goods they asked for, until they become customers.
class ctmp : public EntryForm {
public:
    explicit ctmp(const Opening& opening)
        : EntryForm(opening, {.caption = "潛在客戶管理系統",
                              .master = "ctmp_v",
                              .keys = codes::prospects,
                              .details = {"cpitem_v"},
                              .numbering = &numbering::prospects,
                              .searchWindow = "ctmpfmt",
                              .browseWindow = "lookctmpbrs",
                              .blankKeyAllowed = true}) {
        // The clerk can go on working in other windows while this one stays open.
        setKind(WindowKind::Modeless);
        setAnchor(2);
        layOutHeader(body().card());
        stdpage& pages = body().pages();
        layOutBasics(pages.page("基本資料"));
        pages.page("使用產品").fill(productGrid());
        pages.page("備註").fill(memo("rem", {}, 10));
        body().lineAtRight(button("tranbtn", "轉入客戶基本檔", [this] { transfer(); }).icon("import"));
    }

private:
    Entry& text(const QString& field, const QString& caption) { return box(field, caption).phrases(); }

    void layOutHeader(Panel& sheet) {
        sheet.row(keyBox("客戶代號:"), date("datadate", "建檔日期").todayWhenEmpty(),
                  text("ectmname", "英文名稱").span(2));
        sheet.row(text("ctmname", "中文名稱").span(2), box("okrate", "成交率"), date("okdate", "成交日期"),
                  box("okmark", "已成交"));
    }

    // The four lines of the English address stand under each other in the first column; only the
    // first has a caption, and the blank ones keep the rest aligned.
    void layOutBasics(Panel& sheet) {
        sheet.row(text("addr1", "英文地址"), text("president", "負 責 人"), text("attention", "聯 絡 人"));
        sheet.row(text("addr2", " "), text("tel1", "電   話(1)"), text("tel2", "電   話(2)"));
        sheet.row(text("addr3", " "), text("fax1", "傳   真(1)"), text("fax2", "傳   真(2)"));
        sheet.row(text("addr4", " "), text("motel2", "行動電話"), box("abbrname", "英文簡稱"));
        sheet.row(text("addressc", "中文地址").span(2), text("email", "E - Mail "));
        sheet.row(text("website", "Web Site").span(2), box("areano", "區        別"));
        sheet.row(choice("salesno", "業務代號").from("sales", "salesno", "salesno", "salesname"),
                  choice("placeno", "地        域", {"國內", "國外"}).listOnly(), box("credit", "信用額度"));
        sheet.row(choice("gradeno", "等        級").from("ctmgrade", "gradeno", "gradeno", "gradename"),
                  choice("markno", "市 場  別").from("market", "markno", "markno", "marketname"),
                  choice("comeinno", "客戶來源").from("comein", "comeinno", "comeinno", "comename"));
        sheet.row(make<PhraseOnlyBox>("dts", "資料來源"));
    }

    xbrowse& productGrid() {
        Cursor& rows = lines("cpitem_v");
        // Prospects may ask for goods that are not in the catalogue, so an unknown code is
        // accepted and its name can be typed by hand.
        Entry& goods = code("goodno", "品項代號", codes::goods).allowsUnknown().chars(12);
        // Only a blank name is filled in from the code. One that is already there stays, whether
        // typed or looked up, even when the code changes afterwards.
        goods.onLeave([this, &rows] {
            Row& line = rows.current();
            if (line.isBlank("goodname"))
                line.set("goodname", store().lookUp("goods", "goodno", line["goodno"], "goodname"));
        });
        // The button opens the text in any mode, but the result is written back only during an
        // edit, so that reading a description cannot change the line.
        const auto describe = [this, &rows] {
            Row& line = rows.current();
            const QString text = editDescription(*this, line.text("rem1"), line.text("goodno"));
            // The width is counted in Big5 bytes, where a Chinese character takes two: a field of
            // 40 bytes would hold 20 of them. Cutting by characters could let through a text twice
            // too long.
            if (isEditing())
                line.set("rem1", big5::cut(text, line.columns().field("rem1").width));
        };
        return grid(rows)
            .columns(lineNumber(), goods, box("goodname", "品項名稱").chars(16),
                     box("tradeqty", "需求數量").mask(ninesMask(14, setting::quantityDecimals)),
                     box("qskdate", "需求日期"), box("rem1", "說明").chars(16))
            .buttonColumn("說明編輯", "說明編輯", describe)
            .columns(choice("curtype", "幣別").from("currency", "curtype", "curtype", "exrate"),
                     box("saleprice", "市場單價").mask(ninesMask(14, setting::priceDecimals)))
            .visibleRows(8);
    }

    // Prospects and customers are counted separately, so the same number may stand for a prospect
    // here and for someone else among the customers.
    QString previewKey() override { return previewCustomerNumber(station(), numbering::prospects); }
    QString takeKey() override { return takeCustomerNumber(station(), numbering::prospects); }

    void started() override { head().set("datadate", station().today()); }
    void prepare() override { completeProspectLines(lines("cpitem_v"), head()); }

    // Works by key on the stored prospect and changes nothing on this form; each outcome ends in
    // one message.
    void transfer() {
        // Without a current record there is no key to transfer, and the button does nothing.
        if (master().eof())
            return;
        // Has no value until the transfer returns one. The handler below must therefore leave the
        // method, or the switch would read an unset variable.
        Transfer outcome;
        try {
            // The transfer runs inside the station's handling of locks, so a record held elsewhere
            // is waited for. A StoreError that still comes out becomes a message asking the clerk
            // to try again; other exceptions pass on to the caller.
            station().waitingForLocks([&] { outcome = transferProspect(store(), key()); });
        } catch (const StoreError&) {
            msgbox("S存檔不成功,請重存!");
            return;
        }
        switch (outcome) {
        case Transfer::Copied:
            msgbox("S轉檔成功!");
            break;
        case Transfer::AlreadyCustomer:
            msgbox("S此潛在客戶管理系統已轉客戶基本資料");
            break;
        case Transfer::NotStored:
            msgbox(station().text("W此資料不在檔內", "WNumbers are not file"));
            break;
        }
    }
};

/// Finds a prospect by its number. An unknown number is told, and the form then shows its first prospect.
void ctmpfmt(SearchDialog& dialog) {
    Entry& code = dialog.code("ctmno C(10)", "客戶代號", codes::prospects);
    dialog.criteria().row(code);
    // A number is returned in every case, also after the message, so an unknown one closes the
    // search like a known one and leaves the rest to the form.
    dialog.answers([&]() -> std::optional<Value> {
        const QString number = big5::padded(code.text(), codeBytes);
        if (!dialog.store().contains("ctmp", "ctmno", number))
            dialog.msgbox("W檔內無此客戶資料");
        return Value(number);
    });
}

} // namespace

void registerProspectForms(Registry& registry) {
    // Needs no caption here, as the form's constructor brings its own.
    registry.add<ctmp>("ctmp");
    registry.add<SearchDialog>("ctmpfmt", "潛在客戶查詢處理", ctmpfmt);
}

} // namespace nv
