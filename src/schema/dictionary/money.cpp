#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void money(Dictionary& dictionary) {
    // Vouchers of the cash journal.
    dictionary.table("cash", {
        "tradeno C(10)",   // Voucher number, the key
        "datadate D",      // Date of the voucher
        "tpricea N(14,2)", // Income total
        "tpriceb N(14,2)", // Expense total
    })
    .tag("cashn", "tradeno")
    .view("cash_v", "tradeno")
    .lookup("cash_sv", "tradeno");

    // Voucher lines.
    dictionary.table("cashi", {
        "tradeno C(10)",   // The voucher
        "line_no N(5,1)",  // Line number
        "itemno C(10)",    // Item, a code from costi
        "rem C(50)",       // Text of the line
        "tpricea N(14,2)", // Income
        "tpriceb N(14,2)", // Expense
        "checkno C(10)",   // Cheque number
        "cashdate D",      // The cheque's cash date
        "paybank C(20)",   // Paying bank
        "amount N(16,4)",  // The cheque's face value; as many whole digits as a payment's cheque
        "datadate D",      // Copy of the voucher's date
        "ctmno C(10)",     // The customer concerned
        "goodno C(20)",    // The goods concerned
    })
    .tag("cashin", "tradeno")
    .index("datadate")
    .lines("cashi_v", "cash_v", "tradeno", "tradeno line_no");

    // Charges, each to one member.
    dictionary.table("charge", {
        "tradeno C(10)",   // Charge number, the key
        "datadate D",      // When the record was made
        "ctmno C(10)",     // The member
        "score C(60)",     // Summary
        "tamount N(14,2)", // Total of the lines
    })
    .tag("chargen", "tradeno")
    .view("charge_v", "tradeno")
    .view("charge_uv", "tradeno")
    .lookup("charge_sv", "tradeno").showing("tradeno datadate ctmno score");

    // Charge lines. A payment names one by charge, item and due date, never by its line number.
    dictionary.table("chargei", {
        "tradeno C(10)",  // The charge
        "datadate D",     // Copy of its date
        "ctmno C(10)",    // Copy of its member
        "line_no N(4)",   // Line number
        "itemno C(10)",   // Fee item, a code from costi
        "amount N(14,2)", // Amount billed
        "exdate D",       // Due date
        "rem C(60)",      // Summary
        "actdate D",      // Date of the last payment
        "clsmark N(1)",   // 1 closed: paid in full, or closed by a payment line
        "clsnote C(60)",  // Close note of the last payment line
        "payamo N(14,2)", // Settled so far: the sum of its payment lines
    })
    .tag("chargein", "tradeno")
    .tag("chargeie", "exdate")
    .tag("ghargeii", "itemno")
    .tag("chargeit", "tradeno itemno exdate")
    .index("ctmno tradeno")
    .lines("chargei_v", "charge_v", "tradeno", "tradeno line_no")
    .view("chargei_uv", "tradeno line_no")
    // The open lines of one member, whose code is the second parameter.
    .lookup("chargei_sv", "tradeno itemno exdate").where("ctmno = ? AND clsmark <> 1")
        .showing("tradeno datadate itemno amount exdate payamo");

    // Payments, each from one member.
    dictionary.table("paycharge", {
        "cashino C(10)",    // Payment number, the key
        "datadate D",       // Date of the payment
        "ctmno C(10)",      // The member
        "cashpay N(14,2)",  // Cash received
        "checkpay N(14,2)", // The cheque's face value
        "dispay N(14,2)",   // Discount allowed
        "totpay N(14,2)",   // Cash, cheque and discount together
        "tamount N(14,2)",  // Spare
        "remark M",         // Remarks
        "checkno C(10)",    // Cheque number
        "cashdate D",       // The cheque's cash date
        "paybank C(40)",    // Paying bank
        "paydate D",        // When the cheque was received
        "cashday N(3)",     // Days that it takes to clear
        "pcashdate D",      // When it is expected to clear
        "outplace L",       // An out-of-town cheque
        "cashno C(10)",     // The voucher posted for the payment
    })
    .tag("paychargen", "cashino")
    .view("paycharge_v", "cashino")
    .lookup("paycharge_sv", "cashino").showing("cashino datadate ctmno totpay");

    // Payment lines: what one payment settled of one charge line.
    dictionary.table("paychai", {
        "cashino C(10)", // The payment
        "datadate D",    // Copy of its date
        "ctmno C(10)",   // Copy of its member
        "line_no N(4)",  // Line number
        "tradeno C(10)", // The charge line's charge,
        "itemno C(10)",  // its item
        "exdate D",      // and its due date
        "tpay N(14,2)",  // Amount settled
        "clsmark N(1)",  // 1 closes the charge line though money is outstanding
        "clsnote C(60)", // Close note, for the charge line and the voucher line
    })
    .tag("paychain", "cashino")
    .index("tradeno")
    .index("datadate")
    .lines("paychai_v", "paycharge_v", "cashino", "cashino line_no");
}
// clang-format on

} // namespace nv::dictionary
