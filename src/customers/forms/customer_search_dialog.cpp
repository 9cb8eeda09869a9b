/*
 * Builds the dialog that finds a customer, with the two lists that go with it. The dialog takes a
 * code, a single criterion or a block of conditions, and disables the competing boxes as soon as
 * one is filled in. On confirmation a code is returned as it stands; otherwise findCustomers()
 * searches with all the texts. A single hit is the answer itself, and several are offered in
 * `lookctm`.
 */
#include "customers/forms/customer_search_dialog.h"

#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "customers/forms/condition_block.h"
#include "customers/forms/customer_filters.h"
#include "customers/rules/custom_fields.h"
#include "customers/rules/customer_search.h"

namespace nv {
namespace {

/// While `entry` is filled in by hand, the `others` are disabled.
void excludes(Entry& entry, std::vector<Entry*> others) {
    // Callers may pass a shared list that includes the entry itself; it is taken out here, or the
    // first character typed would disable the box being typed in.
    std::erase(others, &entry);
    // Works both ways: emptying the entry enables the others again, and blanks alone count as
    // empty.
    const auto typed = [others](const QString& text) {
        for (Entry* other : others)
            other->setEnabled(text.trimmed().isEmpty());
    };
    // A typing box reports each change with its text. Other kinds of entry report only that they
    // changed, so their text is read from the entry.
    if (auto* box = dynamic_cast<getkey*>(&entry))
        box->onTyping(typed);
    else
        entry.onChange([&entry, typed] { typed(entry.text()); });
}

// The choices of job, title, district and postal code and the remark filters join no exclusion, so
// they can narrow down whichever criterion is used.
void ctmsfmt(SearchDialog& dialog) {
    const ConditionBlock conditions(dialog, dialog.body());
    Entry& code = dialog.code("ctmno C(10)", "會員代號", codes::customers);
    Entry& idNumber = dialog.box("idno C(10)", "統一編號").named("getkey1").chars(10);
    Entry& card = dialog.box("cardno C(8)", "會員卡號").named("getkey5").chars(10);
    Entry& telephone = dialog.box("tel C(20)", "電        話").named("getkey2").chars(14);
    Entry& name = dialog.box("ctmname C(100)", "會員名稱").named("getkey3");
    Entry& address = dialog.box("addressc C(120)", "公司地址").named("getkey4");
    Entry& kind = dialog.code("ckindno C(10)", "會員類別", codes::customerClasses);
    Entry& job = jobChoice(dialog, "jobname C(20)").named("combo11");
    Entry& title = titleChoice(dialog, "posiname C(20)").named("combo10");
    Entry& district = districtChoice(dialog, "placeno C(20)").named("combo12");
    Entry& postalCode = postalCodeChoice(dialog, "areano C(10)").named("combo13");
    const RemarkFilters remarks(dialog, {18, 21, 22, 23});

    const std::vector<Panel*> sides = dialog.criteria().columns({1, 1});
    sides[0]->section("查詢條件").row(code, idNumber).row(card, kind);
    sides[0]->row(telephone.with(dialog.note("(行動-傳真-公司電)"))).row(name).row(address);
    sides[1]->section("篩選").row(job, title).row(district, postalCode);
    remarks.layOut(*sides[1]);

    // The card box is left out of this list and gets its own call below. It is added to `all`, so
    // a filled single criterion disables it too.
    const std::vector<Entry*> singles{&code, &idNumber, &telephone, &name, &address, &kind};
    std::vector<Entry*> all = conditions.entries();
    all.insert(all.end(), singles.begin(), singles.end());
    all.push_back(&card);
    for (Entry* single : singles)
        excludes(*single, all);
    excludes(card, all);
    // A condition disables the single criteria but not its fellow conditions, so several
    // conditions can be combined in one search.
    for (Entry* entry : conditions.entries())
        excludes(*entry, singles);

    // This runs after ctmsfmt() has returned. The condition block and the remark filters are
    // locals and must be copied; the other names are references, and capturing them reaches the
    // dialog's own entries, not the ended function's variables.
    dialog.answers([&, conditions, remarks]() -> Value {
        // A code wins over everything else and is not looked up here, so the caller may receive
        // one that no customer has.
        if (!code.isBlank())
            return code.value();
        Cursor hits =
            findCustomers(dialog.store(), {idNumber.text(), card.text(), telephone.text(), name.text(), address.text(),
                                           kind.text(), conditions.rows(), job.text(), title.text(), district.text(),
                                           postalCode.text(), remarks.texts()});
        // With three hits the clerk chooses and the hits move into the list; with one, its code is
        // returned without a question. With none, the field of the empty result gives the blank
        // answer.
        return hits.count() > 1 ? dialog.choose("lookctm", std::move(hits)) : hits.current()["ctmno"];
    });
}

/// The hits carry only what the list shows; the custom fields are read for the rows on the screen.
std::unique_ptr<stdforms> lookctm(const Opening& opening) {
    // Holds the store itself and not `opening`, since the window calls this later, after lookctm()
    // has returned. A customer that is no longer found leaves the column empty.
    const auto summary = [&store = opening.desk.station().store()](const Row& hit) {
        const auto customer = store.find("ctm", "ctmno", hit["ctmno"]);
        return customer ? getudf(*customer) : QString();
    };
    return std::make_unique<ListWindow>(opening, ListSetup{"客戶會員資料瀏覽視窗",
                                                           {{"客戶會員代號", "ctmno"},
                                                            {"客戶會員名稱", "ctmname", 22},
                                                            {"電      話", "tel1", 14},
                                                            {"統一編號", "idno"},
                                                            {"公  司  地  址", "addressc", 30},
                                                            {"發 票 地 址 ", "addressr", 22},
                                                            {.caption = "專屬欄位", .chars = 30, .compute = summary}}});
}

} // namespace

void registerCustomerSearch(Registry& registry) {
    registry.add<SearchDialog>("ctmsfmt", "客戶會員主檔查詢視窗", ctmsfmt);
    // Registered as a function because its computed column needs the store of the desk that opens
    // it; the setup of `lookctm2` is fixed and can be given at once.
    registry.add("lookctm", lookctm);
    registry.add<ListWindow>("lookctm2", ListSetup{.caption = "客戶名稱相似資料瀏覽視窗",
                                                   .columns = {{"客戶代號", "ctmno"},
                                                               {"客戶名稱", "ctmname", 24},
                                                               {"電話", "tel1", 14},
                                                               {"通訊地址", "addressc", 36},
                                                               {"傳真", "fax1", 14}},
                                                   .chooses = false});
}

} // namespace nv
