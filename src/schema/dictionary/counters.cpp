#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void counters(Dictionary& dictionary) {
    // One row, with the last serial number of each kind of document: a prefix character and five digits.
    dictionary.table("seqno", {
        "casseqno C(10)",   // Vouchers
        "serseqno C(10)",   // Service cases
        "devseqno C(10)",   // Appointments
        "quoseqno C(10)",   // Quotations
        "outseqno C(10)",   // Spare
        "chaseqno C(10)",   // Charges
        "mpackseqno C(10)", // Ceremonies
        "paychaseq C(10)",  // Payments
        "borroseqno C(10)", // Rentals
        "retseqno C(10)",   // Returns
        "ctmpseqno C(10)",  // Prospects
        "ctmseqno C(10)",   // Customers and members
    });

    // The same for the message database.
    dictionary.table("crseqno", {
        "sveventno C(10)", // Caller messages
        "wkmsgno C(10)",   // To-do items
    });

    // Fax numbers, a row for each day.
    dictionary.table("fseqno", {
        "seqno C(10)",   // The day's last number: the date in eight digits, then two more
        "ciseqno C(10)", // Spare
    });

    // Numbers of caller messages by date, a row for each day or month.
    dictionary.table("sveseqno", {
        "seqno C(10)", // The period's last number, without its prefix
    });

    // The same for to-do items.
    dictionary.table("crwkseqno", {
        "seqno C(10)", // The period's last number, without its prefix
    });
}
// clang-format on

} // namespace nv::dictionary
