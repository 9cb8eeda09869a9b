#include "customers/forms/customer_form.h"

#include "customers/forms/custom_field_editor.h"
#include "customers/forms/customer_filters.h"
#include "customers/forms/customer_record_form.h"
#include "customers/forms/customer_sub_windows.h"

namespace nv {
namespace {

/// The customer master: the business fields of `ctm`, and buttons to the lines that belong to a customer.
class ctm : public CustomerRecordForm {
public:
    explicit ctm(const Opening& opening)
        : CustomerRecordForm(opening, "客戶基本資料建立系統",
                             {"ctmitem_v", "ctmcitem_uv", "ctmritem_uv", "ctmsitem_uv", "ctmrec_uv"}, "lookctmbrs",
                             "pctm") {
        const std::vector<Panel*> sides = body().columns({1, 0});
        Panel& sheet = sides[0]->card();
        // Without headings between the parts: with three fields to a row, they would not leave room on a screen of
        // 1280 by 720.
        layOutIdentity(sheet);
        layOutContacts(sheet);
        layOutTerms(sheet);
        sides[1]
            ->card()
            .fill(picture("cphoto", {170, 190}).captionAbove())
            .fill(memo("rem", "備        註", 6).chars(24).phrases());
        body().line({&opens("ctmitem", "會籍資料"), &opens("ctmcitem", "聯絡資料"), &opens("ctmritem", "洽談記錄"),
                     &opens("ctmsitem", "推銷產品"), &opens("ctmrec_rem", "洽談備註"), &opens("ctmsetff", "專屬欄位")},
                    contactButtons());
    }

private:
    Entry& text(const QString& field, const QString& caption) { return box(field, caption).phrases(); }

    scmdbtn& opens(const QString& window, const QString& caption) {
        return button(window + "btn", caption, [this, window] { run(window); });
    }

    // Three fields to a row, beside the picture: the whole form fits a desk of 1024 by 768.
    void layOutIdentity(Panel& sheet) {
        sheet.row(keyBox("客戶代號"), classChoice(*this, "ckindno", "客戶類別"), box("cardno", "會員卡號"));
        sheet.row(nameBox("客戶名稱").span(2), date("datadate", "建檔日期").todayWhenEmpty());
        sheet.row(text("ctmname2", "公司名稱").span(2), text("shortname", "簡稱"));
        sheet.row(box("idno", "統一編號").onLeave([this] { deriveSex(); }).with(note("個人表身份證")).span(2),
                  text("president", "負責人"));
        sheet.row(date("birthdate", "出生日期").onLeave([this] { deriveAge(); }), box("age", "年齡"),
                  options("sex", "性        別", {"男", "女", "公司"}));
        sheet.row(jobChoice(*this, "jobname"), titleChoice(*this, "posiname"));
    }

    void layOutContacts(Panel& sheet) {
        sheet.row(text("attention", "聯絡人(1)"), text("tel1", "電    話(1)"), text("fax1", "傳    真(1)"));
        sheet.row(text("attention2", "聯絡人(2)"), text("tel2", "電    話(2)"), text("fax2", "傳    真(2)"));
        sheet.row(text("motel2", "行動電話"), text("motel", "公司電話"), districtChoice(*this, "placeno"));
        sheet.row(text("email", " E-MAIL").span(2), postalCodeChoice(*this, "areano"));
        sheet.row(address("addressc", "地        址"));
        sheet.row(address("addressr", "發票地址"));
    }

    void layOutTerms(Panel& sheet) {
        std::vector<Control*> remarks;
        for (int remark = 0; remark < remarkCount; ++remark)
            remarks.push_back(&box(remarkField(remark), remarkCaption(settings(), remark)));
        sheet.row({&box("taccount", "帳        號").chars(20).span(2), remarks[0]});
        sheet.row(
            {&options("paytype", "付款方式", {"貨到", "月結"}), &spinner("payday", "天期票", 0, 999), remarks[1]});
        sheet.row({remarks[2], remarks[3]});
    }

    Entry& address(const QString& field, const QString& caption) {
        Entry& entry = addressBox(field, caption).tip("按F5覆製地址,F6發票地址");
        return entry.onKey(Qt::Key_F5, [this, &entry] { entry.enter(head()["addressc"]); })
            .onKey(Qt::Key_F6, [this, &entry] { entry.enter(head()["addressr"]); });
    }

    /// A person's ID is a letter, then 1 for a man; a company's number has no letter.
    void deriveSex() {
        enum Sex { Male = 1, Female = 2 };
        const QString id = head().text("idno").toUpper();
        if (!id.isEmpty() && id.front() >= 'A' && id.front() <= 'Z')
            head().set("sex", static_cast<int>(id.mid(1, 1) == "1" ? Male : Female));
    }

    void deriveAge() {
        constexpr int oldestHeld = 999;
        if (head().isBlank("age") && !head().isBlank("birthdate"))
            head().set("age", std::clamp(station().today().year() - head().date("birthdate").year(), 0, oldestHeld));
    }

    void prepare() override {
        CustomerRecordForm::prepare();
        for (const char* view : {"ctmcitem_uv", "ctmritem_uv", "ctmsitem_uv"})
            lines(view).removeIf([](const Row& line) { return line.isBlank("line_no"); });
        completeVisitRecord(lines("ctmrec_uv"), head());
    }
};

/// The custom fields of one customer after another. No menu leads here; site programs may open it.
class ctmsetf : public EntryForm {
public:
    explicit ctmsetf(const Opening& opening)
        : EntryForm(opening, {.caption = "客戶欄位設定",
                              .master = "ctm_v",
                              .keys = codes::customers,
                              .details = {"ctmitem_v"},
                              .searchWindow = "ctmsfmt",
                              .afterSearch = WithoutKey::ShowsFirst}) {
        for (scmdbtn* command : controlsOf<scmdbtn>())
            if (command->isNamed("newbtn") || command->isNamed("delbtn") || command->isNamed("showbtn"))
                command->setVisible(false);
        body().card().line({&keyBox("客戶代號"), &box("ctmname", "客戶名稱").phrases()},
                           {&templateButton(*this, memberTemplates)});
        addCustomFields(*this, body().card());
    }

private:
    void prepare() override { completeNamedLines(lines("ctmitem_v"), "idnameno", head()); }
};

} // namespace

void registerCustomerForms(Registry& registry) {
    registry.add<ctm>("ctm");
    registry.add<ctmsetf>("ctmsetf");
    registerCustomerSubWindows(registry);
}

} // namespace nv
