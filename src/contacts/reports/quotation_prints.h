#pragma once

namespace nv {

class Registry;

/// `pquot`, the quotation to send, and `pdayqc`, the quoted lines of a period.
void registerQuotationPrints(Registry& registry);

} // namespace nv
