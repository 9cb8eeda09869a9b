#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void users(Dictionary& dictionary) {
    // Those who may log in.
    dictionary.table("usermark", {
        "logno C(20)",             // User id, the key
        "logname C(20)",           // Name
        "logid C(128)",            // Salted Argon2id hash of the password
        "deptno C(10)",            // Department
        "logname2..5 C(20)",       // Spare; the user print shows them
        "rem C(120)",              // Remark
        "address C(40)",           // Address
        "tel C(15)",               // Telephone
        "flono C(2)",              // Spare
        "costmark umark1..3 N(1)", // Spare
        "telidno C(10)",           // Telephone extension, which the station takes at login
    })
    .index("logno")
    .view("usermark_v", "logno")
    .lookup("usermark_sv", "logno").showing("logno logname");

    // One user's rights to one function of the menu.
    dictionary.table("useritem", {
        "logno C(20)",          // The user
        "logid C(128)",         // Stays blank: the hash is kept in usermark alone
        "funno C(5)",           // The function's pad and bar, "PP-BB"
        "funname C(30)",        // Its name
        "ok0..9 L",             // May use, add, search, edit, delete, print, adjust; three spare
        "usright C(10)",        // The ten rights as '1' and '0', which the login reads
        "menucol menurow N(2)", // Copied from the function list
        "rem C(25)",            // Note on the function
    })
    .index("logno")
    .lines("useritem_v", "usermark_v", "logno", "logno funno");
}
// clang-format on

} // namespace nv::dictionary
