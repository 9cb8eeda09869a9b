#pragma once

// Which goods a list or a search takes.

#include "platform/store/cursor.h"

#include <memory>
#include <optional>

namespace nv {

class ChunkedRows;
class Store;

/// A blank criterion takes every item.
struct GoodsChoice {
    std::optional<std::pair<QString, QString>> codes; ///< Both ends included; none for every code.
    QString name;                                     ///< Contained in the name.
    QString spec;                                     ///< Contained in the item's 規格, its size or model.
    QString category;                                 ///< The whole category.
    QString place;                                    ///< The whole place where the item is kept.
};

/// The goods that a choice takes, by code, read a chunk at a time as a report goes through them.
std::shared_ptr<ChunkedRows> listGoods(Store& store, const GoodsChoice& choice);
/// The same in memory, for a window that lists them.
Cursor chosenGoods(Store& store, const GoodsChoice& choice);

} // namespace nv
