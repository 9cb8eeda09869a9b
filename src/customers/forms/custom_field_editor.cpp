#include "customers/forms/custom_field_editor.h"

#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "customers/forms/sub_window.h"

namespace nv {
namespace {

/// Finds a template by its code; or else by its class, a caption or a value, whichever is filled first.
void templateSearch(SearchDialog& dialog, const FieldTemplates& templates) {
    const QString classField = templates.classes.keyField;
    Entry& code = dialog.code("exno C(10)", "範例代號", templates.list).allowsUnknown();
    Entry& kind = dialog.choice(classField + " C(10)", templates.classCaption)
                      .from(templates.classes.table, classField, "line_no");
    Entry& caption = dialog.box("udfcap C(24)", "欄位名稱");
    Entry& value = dialog.box("udffld C(60)", "欄位值");
    dialog.criteria().row(dialog.byKey(code, {&kind, &caption, &value})).row(kind).row(caption).row(value);
    dialog.lists(templates.resultWindow, [&, classField, table = QString(templates.list.table)] {
        return templatesFound(dialog.store(), table, classField, kind.text(), caption.text(), value.text());
    });
}

} // namespace

void addCustomFields(stdforms& form, Panel& panel, int pairs) {
    const std::vector<Panel*> halves = panel.columns({1, 1});
    for (Panel* half : halves)
        half->row(form.note("欄位名稱"), form.note("欄位值"));
    for (int pair = 1; pair <= pairs; ++pair)
        halves[pair > (pairs + 1) / 2]->row(form.box(captionField(pair), QString::number(pair)).chars(20),
                                            form.box(valueField(pair)));
}

scmdbtn& templateButton(stdforms& form, const FieldTemplates& templates) {
    const auto fill = [&form, templates] {
        const auto code = form.run(templates.searchWindow);
        if (code && !code->isEmpty())
            applyTemplate(form.store(), templates.list.table, code->text(), form.record()->current());
    };
    return form.button("templatebtn", "專屬資料代入", fill).icon("import").whileEditing();
}

void registerFieldTemplates(Registry& registry, const FieldTemplates& templates) {
    registry.add<SearchDialog>(templates.searchWindow, templates.searchCaption,
                               [templates](SearchDialog& dialog) { templateSearch(dialog, templates); });
    registry.add<ListWindow>(templates.resultWindow,
                             ListSetup{templates.resultCaption,
                                       {{"範例代號", "exno"},
                                        {templates.classCaption, templates.classes.keyField},
                                        {.caption = "專屬欄位", .chars = 50, .compute = getudf}}});
    registry.add<SubWindow>(templates.editorWindow, "專屬資料建立", [templates](SubWindow& window) {
        addCustomFields(window, window.body().card());
        window.besideClose(templateButton(window, templates));
    });
}

} // namespace nv
