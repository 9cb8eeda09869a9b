#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void ceremonies(Dictionary& dictionary) {
    // Weddings, funerals and other occasions of customers and members, with the gifts sent.
    dictionary.table("mpack", {
        "tradeno C(10)",      // Record number, the key
        "datadate D",         // When the record was made
        "mpacktype N(1)",     // 1 紅禮, 2 白禮, 3 其他
        "obsdate D",          // When it is held
        "obsbtime C(10)",     // Time it begins, as text
        "obsetime C(10)",     // Time it ends, as text
        "mpackacy C(20)",     // Nature of the ceremony
        "obsplace C(60)",     // Where it is held
        "ctmno C(10)",        // The party
        "courway C(20)",      // How the gifts are delivered
        "agentno1..4 C(10)",  // Representatives, as free text
        "gauditem1..4 C(20)", // Gifts
        "amount1..4 N(14,2)", // Their amounts
        "tamount N(14,2)",    // Total of the four
        "remark M",           // Remarks
    })
    .tag("mpackn", "tradeno")
    .index("ctmno")
    .lookup("mpack_sv", "tradeno").showing("tradeno datadate mpacktype obsdate mpackacy ctmno");
}
// clang-format on

} // namespace nv::dictionary
