#include "customers/forms/customer_grids.h"

namespace nv {
namespace {

/// The details of one talk. It edits the current one of the rows that it is handed, in its opener's mode.
class recform : public stdforms {
public:
    explicit recform(const Opening& opening) : stdforms(opening, "詳細內容輸入視窗") {
        if (!opener() || !request().rows)
            throw Error("此視窗須由洽談記錄開啟:" + name());
        setMode(opener()->mode());
        const Row& talk = request().rows->current();
        Entry& details = memo("rmemo M", {}, 12).initial(talk["rmemo"]);
        details.widget()->setMinimumWidth(520);
        body().card().line(box("recdate D", "處理日期").initial(talk["recdate"]).readOnly()).fill(details);
        const auto keep = [this, &details] {
            request().rows->current().set("rmemo", details.value());
            finish(true);
        };
        footer().lineAtRight(okButton(keep), cancelButton());
    }
};

/// Its arguments are the edit mode, the text and the goods code; its result is the text.
class editdesc : public stdforms {
public:
    explicit editdesc(const Opening& opening)
        : stdforms(opening, opening.request.argument(2).text().trimmed() + " 貨品規格說明") {
        setMode(static_cast<EditMode>(request().argument(0).integer()));
        Entry& text = memo("description M", {}, 12).initial(request().argument(1));
        text.widget()->setMinimumWidth(520);
        body().fill(text);
        footer().lineAtRight(closeButton().onClick([this, &text] { finish(text.value()); }));
    }
};

/// Quoted and competitors' prices and their margin take fourteen nines with the unit-price decimals.
Entry& price(stdforms& form, const QString& field, const QString& caption) {
    return form.box(field, caption).mask(form.ninesMask(14, setting::priceDecimals));
}

} // namespace

xbrowse& membershipGrid(stdforms& form, Cursor& rows) {
    xbrowse& grid = form.grid(rows).columns(
        form.lineNumber(), form.code("idnameno", "會籍代號", codes::membershipTypes),
        form.lookup("會籍名稱", codes::membershipTypes, "idname").chars(14), form.box("iidno", "會員編號"),
        form.box("indate", "入會日期"), form.box("enddate", "會員到期日"));
    int number = 0;
    for (const char* caption : {"備註一", "備註二", "備註三", "備註四", "備註五"})
        grid.addColumn(form.box(QString("udfckey%1").arg(++number), caption).chars(10));
    return grid;
}

xbrowse& contactPersonGrid(stdforms& form, Cursor& rows) {
    return form.grid(rows).columns(form.lineNumber(), form.box("atten", "聯絡人姓名").chars(14),
                                   form.box("deptname", "部門名稱").chars(14),
                                   form.choice("posiname", "職    稱").from("posin", "posiname", "line_no"),
                                   form.box("tel", "電     話").chars(16), form.box("telext", "分    機").chars(6),
                                   form.box("rem", "備      註").chars(30));
}

xbrowse& negotiationGrid(stdforms& form, Cursor& rows, const QString& detailWindow) {
    // The log keeps the salesperson's name, not the code.
    Entry& salesperson = form.box("salesname", "負責業務").chars(12).tip("按滑鼠二下可瀏覽資料");
    salesperson.onDoubleClick([&form, &salesperson] {
        if (const auto code = form.pick(codes::salespeople.pickList))
            salesperson.enter(form.store().lookUp("sales", "salesno", *code, "salesname"));
    });
    return form.grid(rows)
        .columns(form.lineNumber(), form.box("recdate", "洽談日期"), salesperson,
                 form.box("atten", "聯  絡  人").chars(12), form.box("wkcond", "處理狀況").chars(20),
                 form.tick("artype", "到府拜訪"), form.box("rnote", "洽談摘要").chars(30))
        .buttonColumn("詳細內容", "內       容",
                      [&form, &rows, detailWindow] { form.run(detailWindow, {.rows = &rows}); });
}

xbrowse& pitchedProductGrid(stdforms& form, Cursor& rows) {
    const auto workOutMargin = [&rows] {
        Row& product = rows.current();
        if (product.isBlank("pamount"))
            product.set("pamount", product.number("qprice") - product.number("dprice"));
    };
    return form.grid(rows).columns(form.lineNumber(), form.code("goodno", "品項代號", codes::goods).chars(12),
                                   form.lookup("品項名稱", codes::goods, "goodname").chars(20),
                                   form.box("gnote", "品名說明").chars(20), price(form, "qprice", "客報價"),
                                   price(form, "dprice", "同業價").onLeave(workOutMargin),
                                   price(form, "pamount", "毛利(客-同)"), form.box("grem", "備   註").chars(18));
}

slabel& marginNote(stdforms& form) {
    return form.note("(毛利必須為零才會重新計算)");
}

QString editDescription(stdforms& form, const QString& text, const QString& goodsCode) {
    return form.run("editdesc", {.arguments = {static_cast<int>(form.mode()), text, goodsCode}}).value_or(text).text();
}

void registerTextWindows(Registry& registry) {
    registry.add<recform>("recform");
    registry.add<recform>("recform_uv");
    registry.add<editdesc>("editdesc");
}

} // namespace nv
