#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void quotations(Dictionary& dictionary) {
    // Quotations.
    dictionary.table("quot", {
        "quotno C(10)",                                // Quotation number, the key
        "quotno2 C(10)",                               // Spare
        "datadate D",                                  // Date of the quotation
        "ctmno C(10)",                                 // The customer, or blank
        "salesno C(10)",                               // Spare
        "vaidity C(40)",                               // How long the offer holds, as text
        "payment C(40)",                               // Payment terms, as text
        "amount N(14,4)",                              // Subtotal before tax
        "taxmark N(1)",                                // 1 三聯 (5 % added), 2 二聯, 3 零稅
        "tax N(14)",                                   // Tax, in whole units
        "tamount N(14,4)",                             // Subtotal plus tax
        "totcost N(14,4)",                             // Cost of the lines
        "totprofit N(14,4)",                           // Gross profit
        "prate N(10,4)",                               // Gross margin as a ratio of the subtotal
        "rem M",                                       // Remarks
        "discrate N(10,4)",                            // Discount in percent, a note only
        "contacter C(30)",                             // Spare
        "inqno C(15)",                                 // Spare
        "term deleivery validity C(40)",               // Spare
        "freight insurance profit commission N(10,2)", // Spare
        "curtype C(3)",                                // Currency
        "exrate N(10,4)",                              // Its rate to NT$
        "loadport destinatio agentno C(10)",           // Spare
        "container N(10)",                             // Spare
        "installer C(10)",                             // Spare
        "indata D",                                    // Spare
        "dts C(12)",                                   // Spare
        "aitem1..3 C(40)",                             // Spare
        "amt1..3 N(14,4)",                             // Spare
        "pitem1..3 C(40)",                             // Spare
        "pamt1..3 chaamt oamount N(14,4)",             // Spare
        "nwunit measunit C(6)",                        // Spare
        "nwrate measrate N(10,5)",                     // Spare
    })
    .tag("quotn", "quotno")
    .view("quot_v", "quotno")
    .lookup("quot_sv", "quotno").showingThrough("measrate")
        // A code that two customers share takes the first one's name, and lists the quotation once.
        .joining("cut(ifnull(ctmname, ''), 50) AS ctmname",
                 "LEFT JOIN (SELECT rid AS customer, ctmname FROM ctm) AS customers "
                 "ON customer = (SELECT min(ctm.rid) FROM ctm WHERE ctm.ctmno = quot.ctmno)")
        .presenting("ctmname C(50)");

    // The goods quoted.
    dictionary.table("qitem", {
        "quotno C(10)",                  // The quotation
        "datadate D",                    // Copy of its date
        "ctmno C(10)",                   // Copy of its customer
        "goodno C(20)",                  // Goods code
        "line_no N(5,1)",                // Line number
        "tradeqty N(13,3)",              // Quantity, in base units
        "saleprice N(14,5)",             // Unit price quoted
        "cost N(14,5)",                  // Unit cost
        "profit N(14,5)",                // Unit price less unit cost
        "desc2 M",                       // Spare
        "saleprice2 N(14,4)",            // Standard price, the base of the discount
        "discrate N(10,4)",              // The price in percent of the standard price
        "pquan1..2 N(10,4)",             // Base units in one large and in one middle unit
        "pqty1..2 pqty4 N(13,3)",        // Large, middle and loose units that make up the quantity
        "punit1..2 unit C(4)",           // Names of the large, middle and base unit
        "packing C(40)",                 // Spare
        "curtype C(3)",                  // Copy of the quotation's currency
        "exrate N(10,4)",                // Copy of its rate
        "gains N(6,2)",                  // Spare
        "ctmgno C(20)",                  // Spare
        "nw gw meas N(8,3)",             // Spare
        "pquan N(7)",                    // Spare
        "gcolor1..15 ctmgno1..15 C(20)", // Spare
        "gnote1..15 C(40)",              // Spare
    })
    .tag("qitemn", "quotno goodno")
    .index("ctmno goodno")
    .lines("qitem_v", "quot_v", "quotno", "line_no quotno");
}
// clang-format on

} // namespace nv::dictionary
