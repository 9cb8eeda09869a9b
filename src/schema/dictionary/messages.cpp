#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void messages(Dictionary& dictionary) {
    // Caller messages and missed calls. The caller's details are copies, taken when the row is written.
    dictionary.table("svevent", {
        "tradeno C(10)",      // Message number
        "tradedate D",        // Date of the message
        "tradetime C(20)",    // Its time, HH:MM or HH:MM:SS
        "gsno C(25)",         // Spare
        "ctmno C(10)",        // The customer; blank for any other caller
        "csno C(10)",         // Spare
        "goodno C(20)",       // Spare
        "ctmname C(50)",      // The caller's name
        "attention C(30)",    // Contact person
        "tel C(20)",          // Telephone
        "fax C(20)",          // Fax
        "address C(60)",      // Address
        "email C(50)",        // E-mail address
        "askmemo M",          // The message, or 未接來電
        "whyno kindno C(10)", // Spare
        "svtype N(1)",        // Spare
        "wksos M",            // The reply
        "wkhour N(10)",       // Handling time, in minutes
        "qsaleprice N(14,4)", // Spare
        "qdatadate D",        // Spare
        "saleprice N(14,4)",  // Spare
        "clsdate D",          // When it was closed
        "clsmark N(1)",       // 1 closed
        "salesno C(10)",      // Whom the message is for, a code from sales
        "crdno C(20)",        // Spare
        "nowuse N(14,4)",     // Spare
        "quottext M",         // Spare
        "agentno C(10)",      // Spare
        "agedate D",          // Spare
        "agetext M",          // Spare
        "ctmkind C(10)",      // Spare
        "nctmname C(50)",     // Spare
        "natten C(30)",       // Spare
        "naddr C(60)",        // Spare
        "natel nafax C(20)",  // Spare
        "nemail C(50)",       // Spare
        "newtext M",          // Spare
        "psalesno C(10)",     // Spare; the open list shows it as 留言業務
        "saletext M",         // Spare
        "saledate D",         // Spare
        "remark M",           // Spare
        "datatype C(20)",     // Spare; the open list shows it as 處理狀況
        "tsalesno C(10)",     // Who made the record
        "clsdata C(40)",      // Closing note
        "goodname C(40)",     // Spare
        "sdatadate rdate D",  // Spare
        "datatime C(15)",     // Spare
        "impmark I",          // Spare; the open list colours 4 to 9
        "applyno C(25)",      // Spare
        "svokdate D",         // When a reply is expected; once closed, when it was completed
        "oktime C(15)",       // Time of completion
        "ck01..42 I",         // Spare
        "note1..4 C(30)",     // Spare
        "note5 C(150)",       // Spare
        "fixtime N(10,1)",    // Spare
        "supno C(10)",        // Supplier code, typed freely
    })
    .tag("traden", "tradeno")
    .tag("gsn", "gsno")
    .tag("ctmn", "ctmno")
    .tag("goodn", "goodno")
    .lookup("svevent_sv", "tradeno")
    .view("svevent_tv", "tradedate tradetime").where("clsmark <> 1");

    // To-do items: the one table whose key the store itself keeps unique.
    dictionary.table("wkmsg", {
        "tradeno C(20)",   // To-do number, the key
        "kindno C(30)",    // Category
        "tradedate D",     // When it was made
        "tradetime C(15)", // At what time
        "wksub C(120)",    // Subject
        "wkmemo M",        // Content
        "ntflister M",     // People to notify
        "keepmemo M",      // Handling notes
        "okmemo M",        // Closing notes
        "tsalesno C(10)",  // Who made it, a code from sales
        "salesno C(10)",   // Who handles it
        "chsalesno C(10)", // To whom it is forwarded
        "pshipdate D",     // Planned completion
        "pshiptime C(15)", // At what time
        "impmark I",       // Urgency, 0 to 9
        "rcdate D",        // When the handler took it on
        "rctime C(15)",    // At what time
        "msgtype C(30)",   // Handling status
        "okmark I",        // 1 closed
        "okdate D",        // When it was closed
        "oktime C(15)",    // At what time
        "wkhour N(10,2)",  // Handling time, in minutes
    })
    .uniqueTag("wkmsgn", "tradeno")
    .tag("wkmsgd", "tradedate")
    .lookup("wkmsg_sv", "tradeno")
    .view("wkmsg_tv", "tradedate tradetime").where("okmark <> 1");
}
// clang-format on

} // namespace nv::dictionary
