/*
 * Lays out the criteria of three prints and turns what was entered into calls of the contact
 * history rules. Each function runs once to build its form and leaves a lambda with prints(); the
 * boxes are read inside that lambda, so the report follows their contents at the time of printing.
 */
#include "contacts/reports/contact_prints.h"

#include "classes/forms/print_form.h"
#include "contacts/rules/contact_history.h"

namespace nv {
namespace {

// The options count from 1: closed, open, all. The callers cast the number straight to `Closing`,
// so the order of the texts must follow that enumeration. The form starts with 3, which leaves
// nothing out.
Entry& closingChoice(PrintForm& form) {
    return form.options("closing N(1)", "列印狀況", {"已結案", "未結案", "全部"}).initial(3);
}

/// The cases received in a period, closed, open or all, with what was done in each.
void pserve(PrintForm& form) {
    const Date today = form.station().today();
    // Both ends start as today, so an untouched form covers a single day.
    Range& period = form.range("受理日期 從:").initial(today, today);
    Entry& way = form.choice("inceptna C(10)", "受理方式").from("inceptyp", "inceptna", "line_no");
    Entry& closing = closingChoice(form);
    form.criteria().row(period).row(way.with(form.note("(空白表全部)"))).row(closing);
    form.prints([&] {
        return casesReceived(form.station(), {.from = period.from().date(),
                                              .to = period.to().date(),
                                              .way = way.text(),
                                              .closing = static_cast<Closing>(closing.integer())});
    });
}

/// One case with its log; the case is the first argument.
void pservefmt(PrintForm& form) {
    // The opener passes the case number as its first argument, and the user can still type
    // another.
    Entry& number = form.code("serveno C(10)", "往來編號", codes::cases).initial(form.request().argument(0));
    form.criteria().row(number);
    form.prints([&] { return casePaper(form.station(), number.text()); });
}

/// The appointments planned in a period, by default those of today.
void ptdevent(PrintForm& form) {
    const Date today = form.station().today();
    Range& planned = form.range("預計完成日 從:").initial(today, today);
    // The entry dates start empty, unlike the planned dates, so at first only the planned day
    // narrows the list.
    Range& entered = form.range("建檔日期 從:").initial(Date(), Date());
    // A second range on the form needs box names of its own, so that its ends are not taken for
    // those of the first.
    entered.fromBox().named("xbeginno2");
    entered.toBox().named("xendno2");
    Entry& summary = form.box("wkmemo C(60)", "摘    要");
    Entry& place = form.box("wkplace C(60)", "地    點");
    Entry& closing = closingChoice(form);
    form.criteria().row(planned).row(entered).row(summary).row(place).row(closing);
    form.prints([&] {
        return appointmentSchedule(form.station(), {.enteredFrom = entered.from().date(),
                                                    .enteredTo = entered.to().date(),
                                                    .plannedFrom = planned.from().date(),
                                                    .plannedTo = planned.to().date(),
                                                    .summary = summary.text(),
                                                    .place = place.text(),
                                                    .closing = static_cast<Closing>(closing.integer())});
    });
}

} // namespace

void registerContactPrints(Registry& registry) {
    registry.add<PrintForm>("pserve", "期間往來紀錄明細列印", pserve);
    registry.add<PrintForm>("pservefmt", "往來記錄表列印", pservefmt);
    registry.add<PrintForm>("ptdevent", "期間預約排程明細表", ptdevent);
}

} // namespace nv
