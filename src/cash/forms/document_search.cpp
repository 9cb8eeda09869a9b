/*
 * Equips a search dialog with boxes for number, member and period, and with the handlers that join
 * them. A document is found by its number through `byKey`, or by member and period through
 * `memberDocuments`, whose hits are offered in the list named by `results`. The handlers run after
 * this function has returned, so they hold the boxes by reference but their own copies of the
 * search, table and key.
 */
#include "cash/forms/document_search.h"

#include "cash/rules/member_documents.h"
#include "core/station.h"

namespace nv {

void searchDocuments(SearchDialog& dialog, const DocumentSearch& search) {
    const Date today = dialog.station().today();
    Range& period = dialog.range(search.dateCaption).initial(search.fromTheStart ? Date() : today, today);
    Entry& member = dialog.code("ctmno C(10)", "會員代號", codes::customers);
    const QString table = search.numbers.table;
    const QString key = search.numbers.keyField;
    Entry& number = dialog.code(key + " C(10)", search.numberCaption, search.numbers);
    dialog.byKey(number, {&member, &period});
    // A member disables the number and the dates; the dates still bound the search.
    member.onLeave([&number, &member, &period] {
        // Clearing the member and leaving its box makes the number and the dates available again.
        number.setEnabled(member.isBlank());
        period.setEnabled(member.isBlank());
    });
    if (search.numberFillsTheOthers) {
        number.onLeave([&dialog, &number, &member, &period, search, table, key] {
            if (number.isBlank())
                return;
            // A known number narrows the period to its document's own day; an unknown one blanks
            // the member and both dates, so nothing of an earlier number stays.
            const auto found = dialog.store().find(table, key, number.value());
            member.setValue(found ? found->text("ctmno") : QString());
            const Date day = found ? found->date(search.dateField) : Date();
            period.fromBox().setValue(day);
            period.toBox().setValue(day);
        });
    }
    dialog.criteria().row(number).row(member.with(dialog.lookup("會員名稱", codes::customers, "ctmname"))).row(period);
    dialog.answers([&dialog, &member, &period, search, table]() -> std::optional<Value> {
        Cursor hits = memberDocuments(dialog.store(), {.table = table,
                                                       .dateField = search.dateField,
                                                       .from = period.from(),
                                                       .until = period.to(),
                                                       .member = member.text(),
                                                       .onlyKnownMembers = search.onlyKnownMembers,
                                                       .order = search.order});
        return hits.isEmpty() ? Value("") : dialog.choose(search.results, std::move(hits));
    });
}

} // namespace nv
