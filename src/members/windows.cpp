#include "members/windows.h"

#include "members/forms/goods_forms.h"
#include "members/forms/member_form.h"

namespace nv {

void registerMemberWindows(Registry& registry) {
    registerMemberForm(registry);
    registerGoodsForms(registry);
}

} // namespace nv
