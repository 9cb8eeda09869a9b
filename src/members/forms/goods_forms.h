#pragma once

namespace nv {

class Panel;
class Registry;
class stdforms;

/// The eight photos of the form's item in four columns; a double-click enlarges one.
void addPhotoGrid(stdforms& form, Panel& panel);

/// `goods` and `goodsm` with their sub-windows, the photo windows, the goods templates' search and the goods search.
void registerGoodsForms(Registry& registry);

} // namespace nv
