#pragma once

namespace nv {

class Registry;

/// `ctmp`, the prospects, with their search dialog `ctmpfmt`.
void registerProspectForms(Registry& registry);

} // namespace nv
