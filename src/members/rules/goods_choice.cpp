#include "members/rules/goods_choice.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

namespace nv {

Cursor chosenGoods(Store& store, const GoodsChoice& choice) {
    Where where;
    if (choice.codes)
        where.between("goodno", choice.codes->first, choice.codes->second);
    where.contains("goodname", choice.name).contains("spec", choice.spec);
    where.equals("trim(kindno)", choice.category).equals("trim(stocks)", choice.place);
    return store.select("select * from goods where " + where.sql() + " order by goodno, rid", where.parameters());
}

} // namespace nv
