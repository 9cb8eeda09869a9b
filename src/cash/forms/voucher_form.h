#pragma once

namespace nv {

class Registry;

/// The voucher form `cash`, with its search dialog and result list.
void registerVoucherWindows(Registry& registry);

} // namespace nv
