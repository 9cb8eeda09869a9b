/*
 * Holds the fixed table of forms whose programs or layouts can be adjusted, and finds a form in
 * it. entryForms() gives the records with a program alone and printForms() those with layouts as
 * well; adjustedForms() joins the two once and keeps the result, and adjustedForm() searches it by
 * host. The adjustment windows are registered from this table and read their layouts from it, so a
 * new form is added by a new record here.
 */
#include "adjust/adjusted_forms.h"

namespace nv {
namespace {

// The members not named here keep their defaults: the common heading, a Screen item, no other
// program and a window of its own. printForms() corrects the exceptions afterwards.
AdjustedForm print(const QString& host, std::vector<OfferedLayout> layouts) {
    return {.host = host, .kind = AdjustedForm::Kind::Print, .layouts = std::move(layouts)};
}

// For a form with a single layout. Caption and note stay empty, because the window shows no layout
// choice when there are fewer than two.
AdjustedForm print(const QString& host, const QString& layout) {
    return print(host, std::vector<OfferedLayout>{{{}, layout, {}}});
}

// The same record as print() gives, with the heading for label paper in place of the one for
// reports.
AdjustedForm labels(const QString& host, std::vector<OfferedLayout> layouts) {
    AdjustedForm form = print(host, std::move(layouts));
    form.layoutHeading = "紙張格式";
    return form;
}

// These records keep the default kind, Entry, and an empty list of layouts.
std::vector<AdjustedForm> entryForms() {
    std::vector<AdjustedForm> forms;
    // A host h gets the window "scr_" + h. Keep a host unique over this list and printForms(),
    // since a lookup stops at its first match.
    for (const char* host :
         {"ckind",     "comein",     "ctm",    "ctmarea", "ctmgrade", "ctmp",   "curtype",   "idtype",
          "inceptype", "job",        "kind",   "market",  "phrase",   "posin",  "cap",       "goods",
          "goodscap",  "goodsm",     "meb",    "mpack",   "ctmrec",   "devent", "docnote",   "faxbook",
          "quot",      "serve",      "borrow", "cash",    "charge",   "costi",  "paycharge", "retbor",
          "wkmsg",     "wkregistry", "ctmin",  "ctmout",  "debtmsg"})
        forms.push_back({.host = host});
    // Its first choice is the program of the message edit window, which the to-do edit window runs as well.
    forms.push_back({.host = "registry", .otherProgram = "scr_newsvevent"});
    return forms;
}

std::vector<AdjustedForm> printForms() {
    // The three layouts of an address form, named from one stem: "rpctm" gives rpctm, rpctm1 and
    // rpctm3. There is no layout with the suffix 2 among them.
    const auto lists = [](const QString& stem) {
        return std::vector<OfferedLayout>{
            {"一 般", stem, {}}, {"地 址", stem + '1', {}}, {"電話加傳真", stem + '3', {}}};
    };
    // The order of the layouts is the order of the options on the window, and the option number
    // picks the layout: for pgoods, option 3 is rpgood2. Moving a row therefore moves its option
    // too, while caption, layout and note stay together.
    std::vector<AdjustedForm> forms{
        print("pctm", lists("rpctm")),
        labels("plabelc", {{"連續標籤紙", "lplabelt", {}}, {"A4 標籤紙", "lplabelc", {}}}),
        // Each note tells the size of its own layout, as the print form's note beside the same paper does.
        labels("plabelp", {{"連續標籤紙", "lplabeltt", "1排(10.10*3.8)cm, 版面配置(10.10*3.8)cm"},
                           {"A4 標籤紙", "lplabelcc", "2排(10*3.8cm,前留1.8cm), 版面配置(A4)"},
                           {"自定標籤", "lplabelm", "1排(11*7.7)cm, 版面配置(11*7.7)cm"}}),
        print("plabelp1", "rpctmp"),
        print("pgoods", {{"一般表格", "rpgoods", {}},
                         {"規格表", "rpgood1", {}},
                         {"包裝表", "rpgood2", {}},
                         {"圖片表", "rpgood3", {}},
                         {"單價表", "rpgood4", {}},
                         {"成本表", "rpgood5", {}},
                         {"圖片表(含成本)", "rpgood6", {}}}),
        print("pmeb", lists("rpmeb")),
        print("pmebdi", {{"直式", "rpmebdi1", {}}, {"橫式", "rpmebdi2", {}}}),
        print("pdaympack", "rpdaympack"),
        print("pctmitem", "rpctmitem"),
        print("pctmend", "rpctmend"),
        print("pservefmt", "rpserve1"),
        print("pserve", "rpserve"),
        print("ptdevent", "rpdevent"),
        print("pdocnote", "rpdocnote"),
        print("pfaxbook", "rpfax"),
        print("ptrace", "rpptrace"),
        print("pdayqc", "rpdayqc"),
        print("pquot", {{"一般", "rpquot", {}}, {"照片", "rpquotf", {}}}),
        print("pcash", "rpcash"),
        print("pcashfmt", "rpcashfmt"),
        print("pcashlist", "rpcashlist"),
        print("pcashio", "rpcashio"),
        print("pcashd", "rpcashd"),
        print("pcashdd", "rpcashdd"),
        print("pycashi", "rpycashi"),
        print("pycasho", "rpycasho"),
        print("pdcash", "rpdcash"),
        print("pchksign", "rpchksign"),
        print("preceipt", "rpreceipt"),
        print("pcharge", "rpcharge"),
        print("punpaid", "rpunpaid"),
        print("ppaidt", "rppaidt"),
        print("ppaidadv", {{"郵件(A4)", "rppaidadvl", {}}, {"標準(A5)", "rppaidadv5", {}}}),
        print("preminder", "rpreminder"),
        print("ppay", {{"總表", "rppay", {}}, {"明細", "rppayi", {}}}),
        print("pmcash", "rpmcash"),
        print("pborrow", "rpborwfmt"),
        print("pborday", "rpborday"),
        print("pretbor", "rpretbor"),
        print("pusermark", "rpumark"),
        print("pdwkmsg", "rpdwkmsg"),
        print("pidtype", "rpidtype"),
        // These two had no window of their own; they share the common one, with their layouts.
        print("pdaymsg", "rpdaymsg"),
        print("psvevent", "rpsvevent"),
    };
    // The exceptions are set by host name once the list is complete, so renaming one of these
    // hosts above means renaming it here. pdaymsg and psvevent get no window registered, yet they
    // stay in the table, where the common window finds their layouts.
    for (AdjustedForm& form : forms) {
        form.offersScreen = form.host != "pusermark";
        form.ownWindow = form.host != "pdaymsg" && form.host != "psvevent";
    }
    return forms;
}

} // namespace

const std::vector<AdjustedForm>& adjustedForms() {
    // Built at the first call and never changed after, so references to the table and its records
    // stay valid until the program ends.
    static const std::vector<AdjustedForm> all = [] {
        std::vector<AdjustedForm> forms = entryForms();
        // The temporary list lives until the loop ends, so its records can be moved out one by
        // one.
        for (AdjustedForm& form : printForms())
            forms.push_back(std::move(form));
        return forms;
    }();
    return all;
}

// Returns a copy, which the caller may change without touching the table. "PCASH" finds pcash;
// pdaymsg and psvevent are found too, although their ownWindow is false.
std::optional<AdjustedForm> adjustedForm(const QString& host) {
    for (const AdjustedForm& form : adjustedForms())
        if (form.host.compare(host, Qt::CaseInsensitive) == 0)
            return form;
    return std::nullopt;
}

} // namespace nv
