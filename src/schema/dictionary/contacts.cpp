#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void contacts(Dictionary& dictionary) {
    // Service cases.
    dictionary.table("serve", {
        "serveno C(10)",  // Case number, the key
        "datadate D",     // When the record was made
        "ctmno C(10)",    // The customer
        "fileno C(10)",   // Case reference
        "incedate D",     // When it was received
        "inceptna C(10)", // How it was received, a text from inceptyp
        "servcont M",     // What it is about
        "happlace C(60)", // Where it happened
        "clsdate D",      // When it was closed; a case without this date is open
        "rem C(200)",     // Remarks
        "giftname C(10)", // Spare; the case print shows it
        "sendname C(10)", // Addressee
        "sendaddr C(60)", // The addressee's address
        "tel1 C(20)",     // Contact telephone
    })
    .tag("serven", "serveno")
    .index("ctmno")
    .view("serve_v", "serveno")
    .lookup("serve_sv", "serveno");

    // The log of what was done in a case.
    dictionary.table("servitem", {
        "serveno C(10)",  // The case
        "line_no N(5,1)", // Line number
        "statdate D",     // Date of the step
        "stative M",      // What was done
    })
    .tag("servitemn", "line_no")
    .index("serveno line_no")
    .lines("servitem_v", "serve_v", "serveno", "serveno line_no");

    // The appointment diary.
    dictionary.table("devent", {
        "deventno C(10)", // Appointment number, the key
        "datadate D",     // When the record was made
        "ctmno C(10)",    // The customer
        "wkdate D",       // Planned completion
        "fcwkdate D",     // Actual completion, which does not close it
        "wkmemo C(60)",   // Summary
        "wknote M",       // Explanation
        "wkremark M",     // Remarks
        "clsmark N(1)",   // 1 closed
        "wkplace C(60)",  // Place
    })
    .tag("deventn", "deventno")
    .lookup("devent_sv", "deventno");

    // Internal documents.
    dictionary.table("docnote", {
        "helpno C(10)",    // Document number, the key; typed
        "datadate D",      // Date of the document
        "topic C(40)",     // Subject
        "details M",       // Content
        "installer C(10)", // Who handled it
        "checker C(20)",   // Who verified it
        "chkdate D",       // When it was verified
    })
    .tag("docnoten", "helpno")
    .lookup("docnote_sv", "helpno").showing("helpno topic details");

    // Outgoing faxes, letters and e-mail.
    dictionary.table("faxbook", {
        "tradeno C(10)",   // The key: the date in eight digits, then a serial of two
        "datadate D",      // Date of the document
        "ctmno C(10)",     // The customer
        "attention C(30)", // Copy of the customer's contact person
        "ccpeople C(20)",  // Copy recipients
        "faxno C(20)",     // Copy of the customer's fax number
        "fromwho C(20)",   // Sender
        "quotno C(10)",    // Spare
        "remark M",        // The text
        "pno N(2)",        // Spare; the fax print shows it
        "ctmname C(50)",   // Copy of the customer's name
        "ectmname C(60)",  // Spare
        "email C(60)",     // Recipient of the e-mail
        "addfile C(30)",   // Path of the attachment
        "mainsub C(50)",   // Subject
    })
    .tag("faxbookn", "tradeno")
    .lookup("faxbook_sv", "tradeno");
}
// clang-format on

} // namespace nv::dictionary
