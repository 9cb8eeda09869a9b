#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void prospects(Dictionary& dictionary) {
    // Prospects. The transfer into the customer master carries the fields that ctm has by the same name.
    dictionary.table("ctmp", {
        "ctmno C(10)",                   // The code, and the key
        "ctmname C(50)",                 // Chinese name
        "shortname C(10)",               // Spare
        "tel1..2 C(20)",                 // Telephones
        "fax1..2 C(20)",                 // Faxes
        "mobtel C(20)",                  // Spare
        "email C(50)",                   // E-mail address
        "addresss addresss2..3 C(60)",   // Delivery addresses, offered for labels
        "addressc C(60)",                // Company address
        "addressr C(60)",                // Invoice address, offered for labels
        "attention C(30)",               // Contact person
        "attention2..5 C(30)",           // Spare
        "president C(30)",               // Person in charge
        "payment C(40)",                 // Spare
        "paytype N(1)",                  // Spare
        "payday N(3)",                   // Spare
        "idno C(8)",                     // Spare
        "debtday N(2)",                  // Spare
        "credit N(10)",                  // Credit limit
        "usecredit N(10)",               // Spare
        "debt N(14,3)",                  // Spare
        "rem M",                         // Remarks
        "initdebt N(14,3)",              // Spare
        "discrate N(10,4)",              // Spare
        "areano C(10)",                  // Area, typed freely
        "salesno C(10)",                 // Salesperson
        "outside N(1)",                  // Spare
        "placeno C(10)",                 // 國內 or 國外
        "datadate D",                    // When the record was made
        "kindno C(10)",                  // Spare
        "ctmkindno N(1)",                // Spare
        "ectmname C(50)",                // English name
        "abbrname C(10)",                // English short name
        "contact1..3 sendtel1..3 C(20)", // Spare
        "addr1..4 C(30)",                // Lines of the English address
        "basevalue N(10)",               // Spare
        "startdate D",                   // Spare
        "curtype C(3)",                  // Spare
        "tbkname M",                     // Spare
        "taccount C(20)",                // Spare
        "cur_p C(3)",                    // Spare
        "prepay N(14,4)",                // Spare
        "dts C(12)",                     // Where the data came from
        "website C(50)",                 // Web site
        "gradeno C(10)",                 // Grade, a code from ctmgrade
        "markno C(10)",                  // Industry, a code from market
        "comeinno C(10)",                // Source, a code from comein
        "okrate N(14,4)",                // Likelihood of a deal
        "okdate D",                      // Date of the deal
        "okmark N(1)",                   // Deal won
        "motel2 C(20)",                  // Mobile telephone
    })
    .tag("ctmpn", "ctmno")
    .view("ctmp_v", "ctmno")
    .lookup("ctmp_sv", "ctmno");

    // The products that a prospect asked for.
    dictionary.table("cpitem", {
        "ctmno C(10)",       // The prospect
        "datadate D",        // Copy of the prospect's date
        "line_no N(5,1)",    // Line number
        "goodno C(10)",      // Goods code, cut to this width
        "goodname C(40)",    // Goods name
        "tradeqty N(14,4)",  // Quantity wanted
        "qskdate D",         // Date wanted
        "rem1 C(40)",        // Description
        "curtype C(3)",      // Currency
        "saleprice N(14,4)", // Market unit price
    })
    .index("ctmno")
    .lines("cpitem_v", "ctmp_v", "ctmno", "ctmno line_no");
}
// clang-format on

} // namespace nv::dictionary
