/*
 * Turns the panel's questions about menus, items, options, goods and customers into selections
 * that a Source runs. The caller picks the source, and nothing is kept here between calls. Menu
 * numbers pass through one helper, so that the tables are searched with the same form of them.
 * Lists come back as cursors, look-ups as an optional row or as a row that is blank when nothing
 * matched.
 */
#include "touchpanel/data/queries.h"

#include "platform/values/big5.h"

namespace nv::touch {

namespace {

const QStringList byLineAndKey{"line_no", "pkno"};
const QStringList byLineAndGroup{"line_no", "gtstno"};

// Cut to ten Big5 bytes, not characters, and then stripped of trailing blanks; leading blanks
// stay.
FieldValue inMenu(const QString& menu) {
    constexpr int menuNumberWidth = 10;
    return {"tsmno", big5::trimmedRight(big5::cut(menu, menuNumberWidth))};
}

// The tables below an item hold its key in `gpkno`; in `tsmmg` itself the same key is `pkno`, as
// in findItem.
FieldValues ofItem(const ItemKey& item) {
    return {inMenu(item.ptsmenuno), {"kpkno", item.ptskno}, {"gpkno", item.ptsgno}};
}

// A blank number is answered without a query, since it could otherwise match rows whose own number
// is blank.
Row rowNumbered(Source& source, const QString& table, const QString& field, const QString& number) {
    return number.trimmed().isEmpty() ? Row(orderingTable(table).columns)
                                      : source.firstOrEmpty(table, {{field, number}});
}

} // namespace

Cursor menus(Source& source) {
    return source.rows("tsmenu", {}, {"tsmno", "tsmname"});
}

Cursor categoriesOf(Source& source, const QString& menu) {
    return source.rows("tsmmk", {inMenu(menu)}, byLineAndKey);
}

std::optional<Row> findCategory(Source& source, const QString& menu, int category) {
    return source.first("tsmmk", {inMenu(menu), {"pkno", category}});
}

Cursor itemsOf(Source& source, const QString& menu, int category) {
    return source.rows("tsmmg", {inMenu(menu), {"kpkno", category}}, byLineAndKey);
}

std::optional<Row> findItem(Source& source, const ItemKey& item) {
    return source.first("tsmmg", {inMenu(item.ptsmenuno), {"kpkno", item.ptskno}, {"pkno", item.ptsgno}});
}

Row promotedItem(Source& source, const Value& menu, const Value& item) {
    return source.firstOrEmpty("tsmmg", {inMenu(menu.text()), {"pkno", item}});
}

Cursor sizesOf(Source& source, const ItemKey& item) {
    return source.rows("tsmmgs", ofItem(item), byLineAndKey);
}

Cursor seasoningGroupsOf(Source& source, const ItemKey& item, SeasoningSource seasonings) {
    // The groups of a category hang on menu and category alone, so the item's own key is left out
    // below.
    if (seasonings == SeasoningSource::Item)
        return source.rows("tsmmgt", ofItem(item), byLineAndGroup);
    return source.rows("tsmmkt", {inMenu(item.ptsmenuno), {"kpkno", item.ptskno}}, byLineAndGroup);
}

Cursor seasoningsOf(Source& source, const QString& group) {
    return source.rows("tststm", {{"gtstno", group}}, byLineAndKey);
}

Cursor setGroupsOf(Source& source, const ItemKey& item) {
    return source.rows("tsmmgp", ofItem(item), byLineAndGroup);
}

Cursor setItemsOf(Source& source, const QString& group) {
    return source.rows("tststgi", {{"gtstno", group}}, byLineAndKey);
}

Cursor shortCategories(Source& source) {
    return source.rows("tsmenu", {{"showmk", 1}}, {"tsmno"});
}

Cursor shortItemsOf(Source& source, const QString& category) {
    return source.rows("tsmenui", {inMenu(category)}, {"goodname", "pkno"});
}

Cursor tastes(Source& source) {
    return source.rows("taste", {}, {"tasteno"});
}

Row goodsNumbered(Source& source, const QString& goodno) {
    return rowNumbered(source, "goods", "goodno", goodno);
}

Row customerNumbered(Source& source, const QString& ctmno) {
    constexpr int customerNumberWidth = 10;
    return rowNumbered(source, "ctm", "ctmno", big5::cut(ctmno.trimmed(), customerNumberWidth));
}

// A goods number wins over an equal barcode. A row without `goodno` counts as not found, which
// covers both a miss and a blank code.
std::optional<Row> findGoods(Source& source, const QString& code) {
    for (const char* field : {"goodno", "gbarcode"})
        if (const Row goods = rowNumbered(source, "goods", field, code); !goods.isBlank("goodno"))
            return goods;
    return std::nullopt;
}

// With a goods price of 0 and an item price of 45 this gives 45. An item whose `goodno` is blank
// ends the same way, as its goods row is empty.
Decimal shownPriceOf(Source& source, const Row& item) {
    const Decimal listed = goodsNumbered(source, item.text("goodno")).number("listprice");
    return listed.isZero() ? item.number("listprice") : listed;
}

} // namespace nv::touch
