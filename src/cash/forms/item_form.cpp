#include "cash/forms/item_form.h"

#include "classes/forms/code_table_form.h"

#include <set>

namespace nv {
namespace {

void itemColumns(stdforms& form, xbrowse& grid) {
    grid.columns(form.box("itemno", "科目代號"), form.box("itemname", "科目名稱"),
                 form.code("ctmno", "客戶會員代號", codes::customers),
                 form.lookup("客戶會員名稱", codes::customers, "ctmname"));
}

/// Every line that names an item finds its name by the code, so one code must not stand for two items.
void refuseRepeatedCodes(Cursor& rows) {
    std::set<QString> codes;
    for (const Row& row : rows) {
        const QString code = row.text("itemno").trimmed();
        if (!code.isEmpty() && !codes.insert(code).second)
            throw Refusal("W科目代號重複:" + code);
    }
}

} // namespace

void registerItemForm(Registry& registry) {
    registry.add<CodeTableForm>("costi", CodeTable{.caption = "費用科目基本資料建立",
                                                   .view = "costi_v",
                                                   .requiredField = "itemno",
                                                   .columns = itemColumns,
                                                   .beforeSave = refuseRepeatedCodes});
}

} // namespace nv
