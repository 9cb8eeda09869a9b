#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void customers(Dictionary& dictionary) {
    // Customers and members alike: the two entry forms edit different fields of the same rows.
    dictionary.table("ctm", {
        "ctmno C(10)",        // The code, and the key
        "ckindno C(10)",      // Class, a name from ckind
        "datadate D",         // When the record was made
        "ctmname C(100)",     // Full name
        "shortname C(10)",    // Short name
        "jobname C(10)",      // Industry, a text from job
        "posiname C(10)",     // Job title, a text from posin
        "sex N(1)",           // 1 male, 2 female, 3 company
        "age N(3)",           // In years
        "birthdate D",        // Date of birth
        "attention C(30)",    // First contact person
        "attention2 C(30)",   // Second contact person
        "president C(30)",    // Person in charge
        "tel1..2 C(20)",      // Telephones
        "fax1..2 C(20)",      // Faxes
        "motel C(20)",        // Company telephone
        "email C(50)",        // E-mail address
        "placeno C(20)",      // Area, a name from ctmarea
        "areano C(10)",       // Postal code, a code from ctmarea
        "taccount C(20)",     // Account number
        "idno C(10)",         // Uniform business number, or national identity number
        "ctmname2 C(100)",    // Company name
        "addressc C(120)",    // Mailing address
        "addressr C(120)",    // Invoice address
        "paytype N(3)",       // 1 cash on delivery; anything else reads as monthly statement
        "rem M",              // Remarks
        "cphoto C(40)",       // Path of the photo
        "payday N(3)",        // Term of a post-dated cheque, in days
        "grade C(10)",        // Importance
        "petname C(10)",      // Nickname
        "ectmname C(50)",     // English name
        "blood N(1)",         // 1 A, 2 B, 3 AB, 4 O
        "birthplace C(20)",   // Place of birth
        "aceseundem C(10)",   // Highest education
        "eundem C(20)",       // Free text beside it
        "facies C(10)",       // Appearance
        "hobby C(50)",        // Interests
        "marrymk N(1)",       // 1 single, 2 married
        "otherhalf C(50)",    // Name of the spouse
        "weddingday D",       // Wedding anniversary
        "militatemk N(1)",    // Military service: 1 exempt, 2 not yet served, 3 served
        "canon C(20)",        // Religion
        "redletterd D",       // A special day to remember
        "clan C(20)",         // Political party
        "club C(50)",         // Clubs and societies
        "deptname C(20)",     // Department
        "eposiname C(30)",    // Occupation
        "governor C(20)",     // Name of the superior
        "visitcycle N(3)",    // Days between visits
        "lastvisit D",        // Date of the last visit
        "deathmk N(1)",       // 1 deceased
        "deathday D",         // Date of death
        "webpage C(60)",      // Company web page
        "addressc2 C(60)",    // Registered domicile
        "motel2 C(20)",       // Mobile telephone, to which SMS go
        "email2 C(50)",       // Second e-mail address
        "clamanter C(30)",    // Emergency contact
        "clamtel C(20)",      // That person's telephone
        "dealing C(10)",      // That person's relationship to the member
        "parentno C(10)",     // The member one level up in the family tree
        "agnation C(10)",     // Relationship to that member
        "datingno N(3)",      // Generation in the family tree
        "parentrem M",        // Remarks on the family
        "udfcap1..20 C(24)",  // Captions of this row's custom fields
        "udffld1..20 C(60)",  // Their values
        "affined C(10)",      // Relationship to the organisation
        "sysfld01..04 C(20)", // Remarks under captions that the office sets
        "tellist M",          // Further telephones for caller ID, each followed by a comma
        "cardno C(15)",       // Membership card number
    })
    .tag("ctmn", "ctmno")
    .tag("ctmt", "tel1")
    .tag("ctmid", "idno")
    .tag("ctmm", "ctmname")
    .tag("ctmad", "addressc")
    .index("parentno")
    .view("ctm_v", "ctmno")
    .lookup("ctm_sv", "ctmno").showing("ctmno ckindno datadate ctmname shortname");

    // Memberships.
    dictionary.table("ctmitem", {
        "line_no N(5,1)",      // Line number
        "idnameno C(10)",      // Membership type, a code from idtype
        "iidno C(10)",         // Membership number
        "enddate D",           // When it expires
        "ctmno C(10)",         // The member
        "ctmname C(50)",       // Copy of the member's name
        "shortname C(10)",     // Copy of the short name
        "indate D",            // When it began
        "udfckey1..5 C(30)",   // Remarks
        "udfnkey1..2 N(14,4)", // Spare
        "udfnkey3..4 I",       // Spare
    })
    .tag("itemn", "idnameno")
    .index("ctmno")
    .lines("ctmitem_v", "ctm_v", "ctmno", "ctmno line_no");

    // A member's employment history.
    dictionary.table("mebenui", {
        "ctmno C(10)",     // The member
        "ctmname C(50)",   // Copy of the member's name
        "shortname C(10)", // Copy of the short name
        "line_no N(4)",    // Line number
        "befcom C(40)",    // The organisation
        "befstart D",      // First day of the post
        "befend D",        // Last day
        "befdept C(20)",   // Unit within the organisation
        "defposin C(20)",  // Position held
        "befrem C(40)",    // Remark
    })
    .tag("ctmno", "ctmno")
    .lines("mebenui_v", "ctm_v", "ctmno", "ctmno line_no");

    // A member's recurring charges, from which batch charging makes the charges.
    dictionary.table("mebplani", {
        "ctmno C(10)",     // The member
        "ctmname C(50)",   // Copy of the member's name
        "shortname C(10)", // Copy of the short name
        "line_no N(4)",    // Line number
        "itemno C(10)",    // Fee item, a code from costi
        "amount N(14,2)",  // Charged each time
        "plantype C(10)",  // Frequency as text: 一年一次, 半年一次, 一季一次, 一月一次 or 自定
        "planmonth N(2)",  // Month of the charge, or 0
        "planday N(2)",    // Day of the charge, or 0
        "rem1 C(60)",      // Remark, which the charge line takes
        "rem2..5 C(60)",   // Spare
    })
    .tag("mebplanin", "ctmno")
    .lines("mebplani_v", "ctm_v", "ctmno", "ctmno line_no");

    // Templates of the customers' custom fields.
    dictionary.table("cap", {
        "exno C(10)",        // The key; a new member takes template "000"
        "ckindno C(10)",     // Class, by which templates are found
        "udfcap1..20 C(24)", // Captions
        "udffld1..20 C(60)", // Default values
    })
    .tag("capn", "exno")
    .lookup("cap_sv", "exno").showing("exno ckindno");
}
// clang-format on

} // namespace nv::dictionary
