#pragma once

class QString;

namespace nv {
class Store;
namespace sample {

/// Draws a front and a side picture of every goods item into the folder `jpg`, and gives the items their paths.
void drawGoodsPictures(Store& store, const QString& folder);

} // namespace sample
} // namespace nv
