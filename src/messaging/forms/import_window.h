#pragma once

namespace nv {

class Registry;

/// `ctmind`, which adds or updates customers from a fixed-width text, CSV or workbook file.
void registerImportWindow(Registry& registry);

} // namespace nv
