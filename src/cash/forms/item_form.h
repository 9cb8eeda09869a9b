#pragma once

#include "classes/desk/registry.h"

namespace nv {

/// `costi`, the table of income, expense and fee items.
void registerItemForm(Registry& registry);

} // namespace nv
