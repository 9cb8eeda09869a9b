#pragma once

namespace nv::product {

inline constexpr char title[] = "翠嶺ERP管理系統";
inline constexpr char maker[] = "翠嶺科技有限公司";
// How to reach the maker. A line whose value is empty is not shown.
inline constexpr char makerTelephone[] = "";
inline constexpr char makerWebAddress[] = "";
inline constexpr char makerMailAddress[] = "";

} // namespace nv::product
