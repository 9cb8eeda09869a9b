#include "members/windows.h"

#include "members/forms/member_form.h"

namespace nv {

void registerMemberWindows(Registry& registry) {
    registerMemberForm(registry);
}

} // namespace nv
