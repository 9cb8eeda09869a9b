/*
 * Builds one parameterised query on `ctm` from the criteria, whose values travel beside the SQL
 * text, and gives it to a chunked reader instead of loading the customers here.
 */
#include "messaging/rules/batch_customers.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

namespace nv {

std::shared_ptr<ChunkedRows> batchCustomers(Store& store, const BatchChoice& choice) {
    Where where;
    where.between("ctmno", choice.firstCode, choice.lastCode);
    where.equals("ckindno", choice.customerClass)
        .equals("areano", choice.postalCode)
        .contains("addressc", choice.address);
    // `sendmark` is added to the listed rows as a one-digit number, beside the table's own fields;
    // codes are listed in Big5 order.
    return std::make_shared<ChunkedRows>(store, ChunkedRows::Query{.table = "ctm",
                                                                   .fields = {"*"},
                                                                   .addedColumns = {"sendmark N(1)"},
                                                                   .where = where.sql(),
                                                                   .parameters = where.parameters(),
                                                                   .orderBy = store.inBig5Order("ctmno")});
}

} // namespace nv
