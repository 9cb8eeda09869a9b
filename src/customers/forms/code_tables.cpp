#include "customers/forms/code_tables.h"

#include "classes/forms/code_table_form.h"

namespace nv {
namespace {

struct Column {
    QString caption;
    QString field;
};

/// Plain boxes, after the line number where the list has one.
auto boxes(std::vector<Column> columns) {
    return [columns](stdforms& form, xbrowse& grid) {
        if (grid.rows().columns().has("line_no"))
            grid.addColumn(form.lineNumber());
        for (const Column& column : columns)
            grid.addColumn(form.box(column.field, column.caption));
    };
}

/// A phrase is numbered by its place in the list, as five digits.
QString phraseNumber(int place) {
    return QString::number(place + 1).rightJustified(5, '0');
}

void phraseColumns(stdforms& form, xbrowse& grid) {
    const Action number = [&rows = grid.rows()] {
        if (rows.current().isBlank("phraseno"))
            rows.current().set("phraseno", phraseNumber(rows.position()));
    };
    grid.columns(form.box("phraseno", "項次").skipped().onGotFocus(number),
                 form.box("phrasename", "片      語       內        容").onChange(number))
        .numbersRowsIn("phraseno", phraseNumber);
}

void currencyColumns(stdforms& form, xbrowse& grid) {
    grid.columns(form.box("curtype", "幣別代號"), form.box("exrate", "匯        率").mask("99999.9999"),
                 form.box("curname", "幣別名稱"), form.box("datadate", "更新日期").readOnly());
}

void renumberInOrder(Cursor& rows) {
    // A row that was only passed through has no number, and would take the first.
    rows.removeIf([](const Row& row) { return !row.isStored() && !row.isChanged(); });
    rows.sortBy({"line_no"});
    rows.renumber("line_no");
}

// clang-format off
std::vector<std::pair<QString, CodeTable>> codeTables() {
    return {
        {"phrase", {"片語資料建立", "phrase_v", "phrasename", phraseColumns}},
        {"posin", {"職稱基本資料建立", "posin_v", "posiname", boxes({{"  職         稱", "posiname"}})}},
        {"ctmarea", {"區別基本資料建立", "ctmarea_v", "areano", boxes({{" 區別代號", "areano"}, {" 區別名稱", "areaname"}})}},
        {"job", {"職別基本資料建立", "job_v", "jobname", boxes({{"  職         別", "jobname"}})}},
        {"ckind", {"客戶會員類別資料建立", "ckind_v", "ckindno", boxes({{"客戶會員類別", "ckindno"}})}},
        {"idtype", {"會籍基本資料建立", "idtype_v", "idnameno",
                    boxes({{"會  籍  代  號", "idnameno"}, {"會  籍  名  稱", "idname"}})}},
        {"kind", {"品項類別資料建立系統", "kind_v", "kindno", boxes({{"類 別 名 稱 ", "kindno"}})}},
        {"inceptype", {.caption = "受理方式基本資料建立", .view = "inceptyp_v", .requiredField = "inceptna",
                       .columns = boxes({{"受理方式", "inceptna"}}), .beforeSave = renumberInOrder}},
        {"curtype", {.caption = "幣別資料建立", .view = "cur_v", .requiredField = "curtype",
                     .columns = currencyColumns, .kind = WindowKind::Modeless}},
        {"ctmgrade", {.caption = "潛在客戶等級資料建立", .view = "ctmgrade_v", .requiredField = "gradeno",
                      .columns = boxes({{"代號", "gradeno"}, {"名稱", "gradename"}}), .kind = WindowKind::Modeless}},
        {"market", {.caption = "潛在客戶行業別資料建立", .view = "market_v", .requiredField = "markno",
                    .columns = boxes({{"代號", "markno"}, {"名稱", "marketname"}}), .kind = WindowKind::Modeless}},
        {"comein", {.caption = "潛在客戶來源資料建立", .view = "comein_v", .requiredField = "comeinno",
                    .columns = boxes({{"代號", "comeinno"}, {"名稱", "comename"}}), .kind = WindowKind::Modeless}},
        {"sales", {.caption = "業務員資料建立", .view = "sales_v", .requiredField = "salesno",
                   .columns = boxes({{"業務代號", "salesno"}, {"業 務 名 稱", "salesname"}}),
                   .kind = WindowKind::Modeless, .adjustable = false, .helpTopic = "CH07"}},
    };
}
// clang-format on

} // namespace

void registerCodeTables(Registry& registry) {
    for (const auto& [name, table] : codeTables())
        registry.add<CodeTableForm>(name, table);
}

} // namespace nv
