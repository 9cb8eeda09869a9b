#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void visits(Dictionary& dictionary) {
    // The visit and negotiation file: one record of the sales relationship for each customer.
    dictionary.table("ctmrec", {
        "ctmno C(10)",    // The customer, and the key
        "datadate D",     // When the record was made
        "stopmark N(1)",  // 1 dealings suspended
        "mcontact C(20)", // Main contact person
        "posin C(10)",    // That person's job title
        "birthday D",     // Birthday
        "sextype C(20)",  // Star sign
        "blood N(1)",     // 1 A, 2 B, 3 O, 4 AB (not as in ctm)
        "mtel C(20)",     // Telephone
        "mmobile C(20)",  // Mobile telephone
        "mfax C(20)",     // Fax
        "memail C(50)",   // E-mail address
        "mctrem M",       // Important notes
        "ctmgrade C(10)", // Customer grade, free text
        "prigrade C(10)", // Price grade, free text
        "dts C(20)",      // Where the customer came from
        "wktype C(20)",   // Industry
        "supno C(10)",    // Partner supplier, a customer code
        "anstype C(20)",  // Manner of response
        "contype N(1)",   // Result: 1 success, 2 failure, 3 other
        "contname C(20)", // Free text beside it
        "clsdate D",      // When it was closed
        "pclsdate D",     // When it is expected to close
        "lastdate D",     // Last contact
        "nextdate D",     // Next contact
        "dbtcur C(3)",    // Currency of the account limit
        "debt N(14,4)",   // Account credit limit
        "ckcur C(3)",     // Currency of the cheque limit
        "ckdebt N(14,4)", // Cheque credit limit
        "remark M",       // Remarks
        "areaname C(20)", // Area, a name from ctmarea
        "salesno C(10)",  // Main salesperson
    })
    .tag("ctmrecn", "ctmno")
    .view("ctmrec_v", "ctmno")
    .lookup("ctmrec_sv", "ctmno")
    .lines("ctmrec_uv", "ctm_v", "ctmno", "ctmno");

    // Contact persons.
    dictionary.table("ctmcitem", {
        "atten C(20)",    // Name
        "deptname C(20)", // Department
        "posiname C(10)", // Job title
        "tel C(20)",      // Telephone
        "telext C(10)",   // Extension
        "rem C(60)",      // Remark
        "ctmno C(20)",    // The customer
        "line_no N(5,1)", // Line number
    })
    .tag("citemn", "ctmno")
    .lines("ctmcitem_v", "ctmrec_v", "ctmno", "line_no")
    .lines("ctmcitem_uv", "ctm_v", "ctmno", "line_no");

    // The negotiation log.
    dictionary.table("ctmritem", {
        "recdate D",             // Date of the talk
        "salesname C(20)",       // Salesperson, by name
        "atten C(20)",           // Who was talked to
        "wkcond C(60)",          // Handling status
        "artype N(1)",           // 1 visited at the customer's premises
        "rnote C(60)",           // Summary
        "rmemo M",               // Details
        "amtrt amtat amtt N(5)", // Spare
        "ctmno C(20)",           // The customer
        "line_no N(5,1)",        // Line number
    })
    .tag("ritemn", "ctmno")
    .lines("ctmritem_v", "ctmrec_v", "ctmno", "line_no")
    .lines("ctmritem_uv", "ctm_v", "ctmno", "line_no");

    // Products pitched.
    dictionary.table("ctmsitem", {
        "goodno C(20)",    // Goods code
        "goodname C(40)",  // Spare: the grids look the name up
        "gnote C(60)",     // Description
        "ctmno C(20)",     // The customer
        "line_no N(5,1)",  // Line number
        "qprice N(14,4)",  // Price quoted
        "dprice N(14,4)",  // The competitors' price
        "prem C(60)",      // Spare
        "grem C(60)",      // Remark
        "pamount N(14,4)", // Margin: qprice less dprice, unless typed
    })
    .tag("sitemn", "ctmno")
    .lines("ctmsitem_v", "ctmrec_v", "ctmno", "line_no")
    .lines("ctmsitem_uv", "ctm_v", "ctmno", "line_no");

    // Competing products.
    dictionary.table("ctmaitem", {
        "goodno C(20)",   // The competitor's code, typed freely
        "goodname C(40)", // Name
        "gnote C(60)",    // Description
        "ctmno C(20)",    // The customer
        "line_no N(5,1)", // Line number
    })
    .tag("aitemn", "ctmno")
    .lines("ctmaitem_v", "ctmrec_v", "ctmno", "line_no");

    // Products that the customer already owns.
    dictionary.table("ctmgitem", {
        "goodno C(20)",   // Any code
        "goodname C(40)", // What it is
        "gnote C(60)",    // Remark on it
        "ctmno C(20)",    // The customer
        "line_no N(5,1)", // Line number
    })
    .tag("gitemn", "ctmno")
    .lines("ctmgitem_v", "ctmrec_v", "ctmno", "line_no");
}
// clang-format on

} // namespace nv::dictionary
