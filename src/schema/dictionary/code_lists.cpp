#include "schema/dictionary/dictionary.h"

namespace nv::dictionary {

// clang-format off
void codeLists(Dictionary& dictionary) {
    // Classes of customers and members. As in every list here, a record that refers to an entry keeps a copy of it.
    dictionary.table("ckind", {
        "line_no N(5,1)", // Display order
        "ckindno C(10)",  // The name itself
    })
    .tag("ckindn", "ckindno")
    .view("ckind_v", "line_no").presenting("line_no N(5)")
    .lookup("ckind_sv", "ckindno").presenting("line_no N(5)");

    // Membership types.
    dictionary.table("idtype", {
        "idnameno C(10)", // Code
        "idname C(20)",   // Name
    })
    .tag("idtypen", "idnameno")
    .view("idtype_v", "idnameno")
    .lookup("idtype_sv", "idnameno");

    // Job categories.
    dictionary.table("job", {
        "line_no N(5,1)", // Display order
        "jobname C(20)",  // The text itself
    })
    .tag("jobn", "line_no")
    .view("job_v", "line_no").presenting("line_no C(5)");

    // Job titles.
    dictionary.table("posin", {
        "line_no N(5,1)", // Display order
        "posiname C(20)", // The text itself
    })
    .tag("posinn", "line_no")
    .view("posin_v", "line_no").presenting("line_no C(5)");

    // Customer areas.
    dictionary.table("ctmarea", {
        "line_no N(5,1)", // Display order
        "areano C(10)",   // Code, which customers keep as their postal code
        "areaname C(20)", // Name
    })
    .tag("ctmarean", "areano")
    .view("ctmarea_v", "line_no");

    // Salespeople and staff.
    dictionary.table("sales", {
        "salesno C(10)",   // Code
        "salesname C(10)", // Name
    })
    .tag("salesn", "salesno")
    .view("sales_v", "salesno")
    .view("sales_sv", "salesno");

    // Items of income, expense and fees.
    dictionary.table("costi", {
        "itemno C(10)",   // Code
        "itemname C(30)", // Name
        "ctmno C(10)",    // A customer attached to the item
    })
    .tag("itemn", "itemno")
    .view("costi_v", "itemno")
    .lookup("costi_sv", "itemno");

    // Goods categories.
    dictionary.table("kind", {
        "line_no N(5,1)", // Display order
        "kindno C(10)",   // The name itself
    })
    .tag("kindn", "kindno")
    .view("kind_v", "line_no");

    // Ways in which a service case is received.
    dictionary.table("inceptyp", {
        "line_no N(5,1)", // Display order
        "inceptna C(10)", // The text itself
    })
    .tag("trann", "line_no")
    .view("inceptyp_v", "line_no").presenting("line_no N(5)");

    // Currencies.
    dictionary.table("currency", {
        "curtype C(3)",   // Code
        "exrate N(10,4)", // Exchange rate to NT$
        "datadate D",     // When it was updated
        "curname C(10)",  // Name
    })
    .tag("curtypen", "curtype")
    .view("cur_v", "curtype");

    // Grades of prospects.
    dictionary.table("ctmgrade", {
        "gradeno C(10)",   // Code
        "gradename C(20)", // Name
    })
    .tag("ctmgraden", "gradeno")
    .view("ctmgrade_v", "gradeno")
    .lookup("ctmgrade_sv", "gradeno");

    // Industries of prospects.
    dictionary.table("market", {
        "markno C(10)",     // Code
        "marketname C(20)", // Name
    })
    .tag("marketn", "markno")
    .view("market_v", "markno")
    .lookup("market_sv", "markno");

    // Sources of prospects.
    dictionary.table("comein", {
        "comeinno C(10)", // Code
        "comename C(20)", // Name
    })
    .tag("comeinn", "comeinno")
    .view("comein_v", "comeinno");

    // Phrases that text boxes insert.
    dictionary.table("phrase", {
        "phraseno C(5)",    // Item number
        "phrasename C(40)", // The text
    })
    .view("phrase_v", "phraseno")
    .view("phrase_sv", "phrasename");

    // The address tree: cities and counties, their districts, and their roads.
    dictionary.table("addr", {
        "serno C(6)",    // Number: cities from 100001, districts from 200001, roads from 300001
        "fatherno C(6)", // The parent's number; blank for a city
        "name C(16)",    // Name
        "areano C(5)",   // Postal code
        "type C(4)",     // "1" for a road, else "0"
        "scoop C(100)",  // Remark: the stretch of the road that the code covers
    })
    .index("serno")
    .index("fatherno serno")
    .lookup("addr_sv", "serno");
}
// clang-format on

} // namespace nv::dictionary
