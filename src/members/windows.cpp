#include "members/windows.h"

#include "members/forms/ceremony_form.h"
#include "members/forms/goods_forms.h"
#include "members/forms/member_form.h"
#include "members/forms/template_forms.h"
#include "members/reports/member_prints.h"

namespace nv {

void registerMemberWindows(Registry& registry) {
    registerMemberForm(registry);
    registerGoodsForms(registry);
    registerTemplateForms(registry);
    registerCeremonyForm(registry);
    registerMemberPrints(registry);
}

} // namespace nv
