#pragma once

// The lists and look-ups that several buttons share. Each list is sorted down to a key of its own, so that no row
// changes its page between two reads.

#include "touchpanel/data/source.h"

namespace nv::touch {

/// Names an item of the three-level menu.
struct ItemKey {
    QString ptsmenuno; ///< Menu number.
    int ptskno = 0;    ///< Category key.
    int ptsgno = 0;    ///< Item key.
};

/// Whose seasoning groups an item offers.
enum class SeasoningSource { Item, Category };

Cursor menus(Source& source);
Cursor categoriesOf(Source& source, const QString& menu);
std::optional<Row> findCategory(Source& source, const QString& menu, int category);
Cursor itemsOf(Source& source, const QString& menu, int category);
std::optional<Row> findItem(Source& source, const ItemKey& item);
/// Promotions name an item without its category. An empty row when there is none.
Row promotedItem(Source& source, const Value& menu, const Value& item);

Cursor sizesOf(Source& source, const ItemKey& item);
Cursor seasoningGroupsOf(Source& source, const ItemKey& item, SeasoningSource seasonings);
Cursor seasoningsOf(Source& source, const QString& group);
Cursor setGroupsOf(Source& source, const ItemKey& item);
Cursor setItemsOf(Source& source, const QString& group);

Cursor shortCategories(Source& source);
Cursor shortItemsOf(Source& source, const QString& category);
Cursor tastes(Source& source);

/// Empty rows when there is none; a blank number finds none.
Row goodsNumbered(Source& source, const QString& goodno);
Row customerNumbered(Source& source, const QString& ctmno);
/// By goods number, else by barcode.
std::optional<Row> findGoods(Source& source, const QString& code);
/// The list price of the item's goods, or the item's own when the goods has none.
Decimal shownPriceOf(Source& source, const Row& item);

} // namespace nv::touch
