#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void rentals(Dictionary& dictionary) {
    // Rentals.
    dictionary.table("borrow", {
        "tradeno C(10)", // Rental number, the key
        "tradedate D",   // When the goods were lent
        "ctmno C(10)",   // The member
        "salesno C(10)", // Spare
        "pretdate D",    // When they are expected back
        "rem M",         // Remarks
        "stno C(10)",    // Spare
        "cashno C(10)",  // The voucher posted for the rental
    })
    .tag("borrown", "tradeno")
    .view("borrow_v", "tradeno")
    .lookup("borrow_sv", "tradeno").showing("tradeno tradedate ctmno salesno pretdate");

    // The goods lent, one line for each goods code.
    dictionary.table("britem", {
        "tradeno C(10)",     // The rental
        "tradedate D",       // Copy of its date
        "ctmno C(10)",       // Copy of its member
        "salesno C(10)",     // Spare
        "pretdate D",        // Copy of its expected return
        "goodno C(20)",      // Goods code
        "tradeqty N(13,3)",  // Quantity lent
        "desc2 C(20)",       // Description
        "closemark C(1)",    // Blank before any return; then "Y" when all is back, else "N"
        "retqty N(13,3)",    // Quantity returned so far: the sum of its return lines
        "retdate D",         // Date of the last return
        "gmark C(1)",        // Spare
        "saleprice N(14,4)", // Rent for one unit
    })
    .tag("britemn", "tradeno")
    .tag("britemg", "tradeno goodno")
    .lines("britem_v", "borrow_v", "tradeno", "tradeno goodno");

    // Returns.
    dictionary.table("retbor", {
        "tradeno C(10)",  // Return number, the key
        "pretdate D",     // When the goods came back
        "ctmno C(10)",    // The member
        "otradeno C(10)", // The rental whose goods they are
        "stno C(10)",     // Spare
        "rem M",          // Remarks
    })
    .tag("retborn", "tradeno")
    .index("otradeno")
    .view("retbor_v", "tradeno")
    .lookup("retbor_sv", "tradeno").showing("tradeno pretdate ctmno");

    // The goods returned.
    dictionary.table("retitem", {
        "tradeno C(10)",        // The return
        "pretdate D",           // Copy of its date
        "ctmno C(10)",          // Copy of its member
        "goodno C(20)",         // Goods code
        "tradeqty N(13,3)",     // Quantity lent on the rental line
        "retqty N(13,3)",       // Filled by the return form; nothing reads it back
        "returqty N(13,3)",     // Quantity returned now
        "desc2 C(20)",          // Description
        "closemark gmark C(1)", // Spare
        "saleprice N(14,4)",    // Copy of the rental line's price
    })
    .tag("retitemn", "tradeno")
    .tag("retitemg", "goodno")
    .lines("retitem_v", "retbor_v", "tradeno", "tradeno goodno");
}
// clang-format on

} // namespace nv::dictionary
