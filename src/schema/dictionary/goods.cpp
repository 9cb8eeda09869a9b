#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void goods(Dictionary& dictionary) {
    // The goods master.
    dictionary.table("goods", {
        "goodno C(20)",                       // The code, and the key
        "goodname C(40)",                     // Name
        "spec C(40)",                         // Specification
        "quantity N(13,3)",                   // Stock, shown but never kept up
        "safeqty N(13,3)",                    // Safety stock
        "stocks C(15)",                       // Storage location
        "listprice N(14,4)",                  // Standard selling price
        "cur_c C(3)",                         // Spare
        "cost N(14,4)",                       // Cost price
        "cur_s C(3)",                         // Spare
        "unit C(4)",                          // Base unit
        "unitf C(4)",                         // The unit in English
        "supno C(10)",                        // Main supplier, shown but never filled
        "kindno C(10)",                       // Category, a name from kind
        "initqty N(13,3)",                    // Spare
        "pquan N(10,4)",                      // Packing quantity
        "pquan1 N(10,4)",                     // Base units in one large unit
        "punit1 C(4)",                        // The large unit
        "pquan2 N(10,4)",                     // Base units in one middle unit
        "punit2 C(4)",                        // The middle unit
        "desc1 M",                            // Description in English
        "desc2 M",                            // Description
        "lastout D",                          // Last issue from stock
        "lastin D",                           // Last receipt into stock
        "rem M",                              // Remarks
        "nw N(8,3)",                          // Net weight
        "gw N(8,3)",                          // Gross weight
        "gwunit C(4)",                        // Unit of weight
        "gweight N(8,3)",                     // Spare
        "meas N(8,3)",                        // Volume
        "photopath C(50)",                    // Path of the main photo
        "discrate N(10,4)",                   // Discount in percent, a note only
        "listprice1..5 N(14,4)",              // Dealer prices
        "sgoodno C(30)",                      // The manufacturer's number
        "gbarcode C(25)",                     // Barcode
        "poday N(10)",                        // Spare
        "poqty lowqty upqty N(13,3)",         // Spare
        "lastpri lastcost artcost N(14,4)",   // Spare
        "mancost manucost oemcost N(14,4)",   // Spare
        "levelman levelmau leveloem N(14,4)", // Spare
        "model C(10)",                        // Brand
        "size1 C(10)",                        // Type
        "mark1 C(10)",                        // Trademark
        "cur_li cur_lc C(3)",                 // Spare
        "totcost totlevel N(14,4)",           // Spare
        "grate N(10,4)",                      // Customs duty in percent
        "packing C(40)",                      // Packing method
        "dts C(12)",                          // Spare
        "datadate D",                         // When the record was made
        "measunit N(10,4)",                   // Volume of one unit
        "scost N(14,4)",                      // Standard cost
        "pkqty N(13,4)",                      // Spare
        "stopmark N(1)",                      // 1 discontinued
        "desc11 M",                           // Detailed specification of the more-fields window
        "desc12 M",                           // Detailed specification of the goods form
        "packing2 C(40)",                     // Spare
        "pdcost pdcost1 N(14,3)",             // Spare
        "udfcap1..20 C(24)",                  // Captions of this row's custom fields
        "udffld1..20 C(60)",                  // Their values
        "picpath1..7 C(80)",                  // Paths of further photos
        "picpath8..9 picpath0 C(80)",         // Spare
        "picrem M",                           // Notes on the photos
    })
    .tag("goodn", "goodno")
    .lookup("goods_sv", "goodno goodname spec").showingThrough("pdcost1");

    // Templates of the goods' custom fields.
    dictionary.table("goodscap", {
        "exno C(10)",        // The key
        "kindno C(10)",      // Category, by which templates are found
        "udfcap1..20 C(24)", // Captions
        "udffld1..20 C(60)", // Default values
    })
    .tag("goodscapn", "exno")
    .lookup("goodscap_sv", "exno").showing("exno kindno");
}
// clang-format on

} // namespace nv::dictionary
