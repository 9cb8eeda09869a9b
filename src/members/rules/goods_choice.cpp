/*
 * Turns a goods choice into a query on `goods`, ordered by code, for a report to stream or a
 * window to hold in memory.
 */
#include "members/rules/goods_choice.h"

#include "customers/rules/where.h"
#include "platform/store/chunked_rows.h"

namespace nv {

std::shared_ptr<ChunkedRows> listGoods(Store& store, const GoodsChoice& choice) {
    Where where;
    // Without a pair of codes no range condition is added at all. Name and specification match on
    // a part, while category and place must equal the stored value once that is trimmed.
    if (choice.codes)
        where.between("goodno", choice.codes->first, choice.codes->second);
    where.contains("goodname", choice.name).contains("spec", choice.spec);
    where.equals("trim(kindno)", choice.category).equals("trim(stocks)", choice.place);
    return std::make_shared<ChunkedRows>(store, ChunkedRows::Query{.table = "goods",
                                                                   .fields = {"*"},
                                                                   .where = where.sql(),
                                                                   .parameters = where.parameters(),
                                                                   .orderBy = "goodno"});
}

Cursor chosenGoods(Store& store, const GoodsChoice& choice) {
    return listGoods(store, choice)->whole();
}

} // namespace nv
