/*
 * Lays out the member form page by page and adds to the customer record form what is particular to
 * members. The base class holds the record and the shared steps, so started() and prepare() each
 * run the base's part first and then their own. Careers, memberships and charge plans are line
 * tables beside the main record, each shown in a grid. The rest of the pages write to the one head
 * record, whichever page a box stands on.
 */
#include "members/forms/member_form.h"

#include "customers/forms/custom_field_editor.h"
#include "customers/forms/customer_filters.h"
#include "customers/forms/customer_grids.h"
#include "customers/forms/customer_record_form.h"
#include "customers/reports/customer_list_print.h"
#include "customers/rules/custom_fields.h"
#include "customers/rules/customer_record.h"
#include "members/rules/family_tree.h"

namespace nv {
namespace {

/// The template that every new member takes.
constexpr const char* defaultTemplate = "000";

/// The member form: the personal side of the rows of `ctm`, with a member's memberships, careers, charge plans,
/// family and custom fields. The customer form shows the business side of the same rows.
class meb : public CustomerRecordForm {
public:
    // The three line tables named here are those that lines() is asked for further on, so a grid
    // over another table needs its name added to this list.
    explicit meb(const Opening& opening)
        : CustomerRecordForm(opening, "會員基本資料建立", {"mebenui_v", "ctmitem_v", "mebplani_v"}, "lookmebbrs",
                             "pmeb") {
        setAnchor(2);
        stdpage& pages = body().pages();
        layOutBasics(pages.page("基本資料"));
        layOutPersonal(pages.page("個人資料"));
        layOutRelations(pages.page("關係資料"));
        pages.page("經歷資料").fill(careerGrid());
        pages.page("收費方式").fill(chargePlanGrid());
        Panel& custom = pages.page("專屬資料");
        custom.line({&templateButton(*this, memberTemplates)}, {});
        // This page calls for the custom fields without a number, whatever the setting for the
        // extra block on the first page.
        addCustomFields(*this, custom.card());
    }

private:
    Entry& text(const QString& field, const QString& caption) { return box(field, caption).phrases(); }

    void layOutBasics(Panel& page) {
        const std::vector<Panel*> sides = page.columns({1, 0});
        Panel& sheet = sides[0]->card();
        // Three fields to a row, beside the picture: the whole form fits a desk of 1024 by 768.
        sheet.row(keyBox("會員代號"), classChoice(*this, "ckindno", "會員類別"), box("cardno", "會員卡號"));
        sheet.row(nameBox("會員名稱").span(2), date("datadate", "建檔日期").todayWhenEmpty());
        sheet.row(text("ectmname", "英文名稱").span(2), text("shortname", "簡        稱"));
        sheet.row(options("sex", "性        別", {"男", "女"}), options("blood", "血        型", {"A", "B", "AB", "O"}),
                  text("petname", "暱        稱"));
        sheet.row(box("idno", "身份証號"), date("birthdate", "出生日期"), text("grade", "重要等級"));
        sheet.row(text("ctmname2", "公司名稱").span(2), text("attention", "聯  絡  人"));
        sheet.row(jobChoice(*this, "jobname"), titleChoice(*this, "posiname"));
        // With the extra block the page has no room for headings; the custom fields' own captions head them.
        const bool extraBlock = settings().isOn(setting::memberExtraBlock);
        // The same setting decides twice: with it on, this heading gives way and the block of
        // custom fields is added further down.
        if (!extraBlock)
            sheet.section("聯絡方式");
        sheet.row(text("tel1", "電        話"), text("fax1", "傳        真"), text("motel", "公司電話"));
        sheet.row(text("motel2", "行動電話"), text("email", "電子郵件").span(2));
        sheet.row(postalCodeChoice(*this, "areano"), text("email2", "電子郵件(2)").span(2));
        sheet.row(addressBox("addressc", "通訊地址").span(3));
        sheet.row(text("addressc2", "戶籍地址").span(3));
        sheet.row(text("webpage", "公司主頁").span(2));
        // Half of `customFieldCount` is asked for here; a whole division, so an odd count would be
        // rounded down.
        if (extraBlock)
            addCustomFields(*this, sheet, customFieldCount / 2);
        Panel& side = sides[1]->card();
        side.fill(picture("cphoto", {170, 190}).captionAbove())
            .fill(memo("rem", "備        註", 6).chars(24).phrases());
        // The buttons are taken by place, two to a line, so contactButtons() must give at least
        // four. A fifth would not be shown.
        const std::vector<Control*> contacts = contactButtons();
        side.line({contacts[0], contacts[1]}, {});
        side.line({contacts[2], contacts[3]}, {});
    }

    void layOutPersonal(Panel& page) {
        Panel& sheet = page.card();
        sheet.row(text("birthplace", "出生地點"), choice("aceseundem", "最高學歷", educationLevels()),
                  text("facies", "外貌特徵"));
        sheet.row(text("eundem", "學歷說明").span(3));
        sheet.row(text("hobby", "興趣喜好").span(3));
        sheet.row(options("marrymk", "婚姻狀況", {"未婚", "已婚"}), text("otherhalf", "配偶姓名"),
                  date("weddingday", "結婚紀念日"));
        sheet.row(options("militatemk", "兵役情況", {"免役", "未役", "已役"}), text("canon", "宗教信仰"),
                  date("redletterd", "特殊紀念日"));
        sheet.row(text("clan", "所屬黨派"), text("club", "參加社團"));
        sheet.section("工作");
        sheet.row(text("deptname", "部門名稱"), text("eposiname", "職        業"), text("governor", "主管名稱"));
        sheet.row(text("affined", "與我關係"), spinner("visitcycle", "拜訪週期", 0, 999).with(note("天")),
                  date("lastvisit", "最後拜訪日"));
        sheet.row(tick("deathmk", "已往生"), date("deathday", "往生日期"));
        sheet.section("緊急聯絡");
        sheet.row(text("clamanter", "緊急聯絡人"), text("clamtel", "聯絡電話"), text("dealing", "關        係"));
    }

    void layOutRelations(Panel& page) {
        Panel& family = page.card("族譜");
        // A code that no customer has is let through, and countGeneration() has an answer for that
        // case as well.
        Entry& parent = code("parentno", "上層關係人代號", codes::customers).allowsUnknown();
        // The name is looked up by `parentno`, not by the member's own code, and the control is
        // named `parentname`, apart from the member's own `ctmname`.
        family.row(parent,
                   lookup("上層關係人名稱", codes::customers, "ctmname", "parentno").named("parentname").span(2),
                   text("agnation", "關        係"));
        // The button writes to the record, so it works only while the record is being edited. The
        // clerk may also type the generation by hand.
        family.row(
            box("datingno", "絕對代數").with(button("countbtn", "計算", [this] { countGeneration(); }).whileEditing()),
            memo("parentrem", "關係說明", 2).span(3));
        Panel& memberships = page.card("會籍明細");
        xbrowse& grid = membershipGrid(*this, lines("ctmitem_v"));
        // The grid is built by membershipGrid(), so the column is fetched by its field name to add
        // the default date; `indate` must be among the columns made there.
        grid.column("indate").todayWhenEmpty();
        memberships.fill(grid.visibleRows(8));
    }

    xbrowse& careerGrid() {
        return grid(lines("mebenui_v"))
            .columns(lineNumber(), box("befcom", "任職機構名稱").chars(24), box("befstart", "起始日"),
                     box("befend", "結束日"), box("befdept", "任職單位").chars(14), box("defposin", "職務").chars(14),
                     box("befrem", "備註").chars(24))
            .visibleRows(14);
    }

    xbrowse& chargePlanGrid() {
        // `itemno` is the column by which prepare() completes these lines. The item's name beside
        // it is only looked up from that code.
        return grid(lines("mebplani_v"))
            .columns(lineNumber(), code("itemno", "科目代號", codes::items),
                     lookup("科目名稱", codes::items, "itemname").chars(14),
                     box("amount", "金額").mask(ninesMask(14, setting::amountDecimals)),
                     choice("plantype", "收費方式", chargeFrequencies()).listOnly(), spinner("planmonth", "月", 0, 12),
                     spinner("planday", "日", 0, 31), box("rem1", "備註").phrases().chars(30))
            .visibleRows(14);
    }

    static QStringList educationLevels() { return {"國中以下", "國中", "高中／職", "大學／大專", "碩士", "博士"}; }

    /// "計算": one generation below the member above; 1 when that member is unknown.
    void countGeneration() {
        const QString parent = head().text("parentno");
        if (parent.trimmed().isEmpty())
            throw Refusal("S 未輸入上層關係人代號");
        // The number is worked out at this click. Neither started() nor prepare() counts it again,
        // so after another `parentno` is entered the button must be pressed once more.
        head().set("datingno", generationBelow(store(), parent));
    }

    void started() override {
        // The base's part comes first, so that the values set below are not overwritten by it.
        CustomerRecordForm::started();
        // A member starts as a man of blood group A, unmarried and exempt from service, as the forms are printed.
        for (const char* field : {"sex", "blood", "marrymk", "militatemk"})
            head().set(field, 1);
        // The template comes after the values above, so where it fills one of those fields, its
        // value is the one that stays.
        applyTemplate(store(), "cap", defaultTemplate, head());
    }

    void prepare() override {
        CustomerRecordForm::prepare();
        // Each table goes by its own leading column: the institution's name for careers, the item
        // code for charge plans. The head is handed over with them, so the base's prepare() must
        // be done with it by then.
        completeNamedLines(lines("mebenui_v"), "befcom", head());
        completeNamedLines(lines("mebplani_v"), "itemno", head());
    }
};

} // namespace

// Offered outside this file too, so that every window that shows charge plans can give the same
// texts in the same order.
QStringList chargeFrequencies() {
    return {"一年一次", "一月一次", "一季一次", "自定", "半年一次"};
}

void registerMemberForm(Registry& registry) {
    registry.add<meb>("meb");
    // The name `pmeb` is the print window that the form's constructor hands to its base class, so
    // the two must agree.
    registerListPrint(registry, "pmeb", {.noun = "會員", .layout = "rpmeb"});
}

} // namespace nv
