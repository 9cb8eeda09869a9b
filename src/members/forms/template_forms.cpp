#include "members/forms/template_forms.h"

#include "classes/forms/entry_form.h"
#include "customers/forms/customer_filters.h"
#include "members/forms/goods_forms.h"

namespace nv {
namespace {

/// A table of templates, one set of twenty captions with their default values at a time, each classed by a code of
/// the template's list of classes.
class TemplateForm : public EntryForm {
public:
    TemplateForm(const Opening& opening, const QString& caption, const FieldTemplates& templates,
                 const std::function<combo&(stdforms&)>& classBox, const QString& note)
        : EntryForm(opening, {.caption = caption,
                              .master = templates.list.table,
                              .keys = templates.list,
                              .searchWindow = templates.searchWindow,
                              .afterSearch = WithoutKey::ShowsFirst}) {
        Panel& sheet = body().card();
        std::vector<Control*> head{&keyBox("範例代號"), &classBox(*this)};
        if (!note.isEmpty())
            head.push_back(&this->note(note));
        sheet.row(std::move(head));
        sheet.section("專屬欄位");
        addCustomFields(*this, sheet);
    }
};

} // namespace

void registerTemplateForms(Registry& registry) {
    registry.add<TemplateForm>(
        "cap", "會員範例資料建立", memberTemplates,
        [](stdforms& form) -> combo& { return classChoice(form, "ckindno", "會員類別"); }, "*000為新增預設範例*");
    registry.add<TemplateForm>(
        "goodscap", "品項範例資料建立", goodsTemplates,
        [](stdforms& form) -> combo& { return categoryChoice(form, "kindno", "品項類別"); }, QString());
}

} // namespace nv
