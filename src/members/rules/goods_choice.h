#pragma once

// Which goods a list or a search takes.

#include "platform/store/cursor.h"

#include <optional>

namespace nv {

class Store;

/// A blank criterion takes every item.
struct GoodsChoice {
    std::optional<std::pair<QString, QString>> codes; ///< Both ends included; none for every code.
    QString name;                                     ///< Contained in the name.
    QString spec;                                     ///< Contained in the item's 規格, its size or model.
    QString category;                                 ///< The whole category.
    QString place;                                    ///< The whole place where the item is kept.
};

/// The goods that a choice takes, by code.
Cursor chosenGoods(Store& store, const GoodsChoice& choice);

} // namespace nv
