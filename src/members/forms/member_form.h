#pragma once

#include <QStringList>

namespace nv {

class Registry;

/// The frequencies of a charge plan, in the order of the drop-down list; batch charging chooses among the same.
QStringList chargeFrequencies();

/// `meb`, the member form, and `pmeb`, the list of members.
void registerMemberForm(Registry& registry);

} // namespace nv
