#include "customers/windows.h"

#include "customers/forms/code_tables.h"

namespace nv {

void registerCustomerWindows(Registry& registry) {
    registerCodeTables(registry);
}

} // namespace nv
