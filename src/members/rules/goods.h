#pragma once

// The small rules of one goods item.

#include "platform/store/cursor.h"

namespace nv {

class Settings;
class Store;

/// Photo 0 is the main photo `photopath`; photos 1 to 7 are `picpath1` to `picpath7`.
inline constexpr int photoCount = 8;
QString photoField(int photo);
bool isPhotoField(const QString& field);

/// The dealer prices `listprice1` to `listprice5`, shown only where the office uses them.
inline constexpr int dealerPriceCount = 5;
/// The office's two-character name of a dealer price, levels counting from 1.
QString dealerPriceName(const Settings& settings, int level);

/// The fields that "複製" takes from another item: names, units, weights, prices, stock and identification.
const QStringList& copiedGoodsFields();
/// Copies them from the item `source` into `target`; an unknown code changes nothing.
void copyGoods(Store& store, const QString& source, Row& target);

} // namespace nv
