#pragma once

namespace nv {

class Registry;

/// The print forms of one voucher: its slip and its receipts.
void registerVoucherPrints(Registry& registry);

} // namespace nv
