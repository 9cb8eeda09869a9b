#include "messaging/rules/batch_customers.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

namespace nv {

Cursor batchCustomers(Store& store, const BatchChoice& choice) {
    Where where;
    where.between("ctmno", choice.firstCode, choice.lastCode);
    where.equals("ckindno", choice.customerClass)
        .equals("areano", choice.postalCode)
        .contains("addressc", choice.address);
    return store.select("select * from ctm where " + where.sql() + " order by ctmno", where.parameters());
}

} // namespace nv
