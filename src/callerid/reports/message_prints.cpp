/*
 * Sets up three print forms over phone messages and to-do items. Each set-up function declares its
 * entry boxes, lays them out as rows of the criteria card and gives the form a callback that
 * builds the report. The callback copies the boxes' values into the criteria of a report function
 * when it runs, so a report follows what stands in the boxes at that moment. The filtering itself
 * is left to those report functions, which also receive the fields that the layout prints.
 */
#include "callerid/reports/message_prints.h"

#include "callerid/rules/message_reports.h"
#include "classes/forms/print_form.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// The messages of a period, by caller and by whom they are for, closed or open.
void pdaymsg(PrintForm& form) {
    form.keepOwnTables();
    Range& period = form.range("查詢期間 從").covering("svevent", "tradedate");
    Entry& name = form.box("ctmname C(50)", "客戶名稱");
    // Any code is taken: it only fills in the name, by which the messages are chosen.
    Entry& customer = form.box("ctmno C(10)", "客戶代號");
    // Leaving the box with a blank code empties the name as well, and a blank name leaves the
    // report open to all customers. The callbacks capture references to boxes that the form hands
    // out; a box copied into a local variable would be gone by the time they run.
    customer.onLeave([&] {
        name.setValue(customer.isBlank() ? QString()
                                         : form.store().lookUp("ctm", "ctmno", customer.value(), "ctmname").text());
    });
    customer.onDoubleClick([&] {
        // A pick that yields nothing and one that yields the text NOSHOW both leave the box as it
        // was.
        if (const auto picked = form.pick("seekctm", customer.value()); picked && picked->text() != "NOSHOW")
            customer.enter(*picked);
    });
    Entry& staff = form.box("salesno C(10)", "轉交人員");
    staff.onDoubleClick([&] {
        if (const auto picked = form.pick("seeksales", staff.value()); picked && picked->text() != "NOSHOW")
            staff.enter(*picked);
    });
    Entry& staffName = form.computed("salesname C(10)", {}, [&form, &staff](const Row&) {
        return form.store().lookUp("sales", "salesno", staff.value(), "salesname");
    });
    // The number of the choice is cast straight to ClosedState, and periodMessages uses it less
    // one as an index into the same three words: 1 gives 結案. The order here, the enumeration and
    // that list have to change together.
    Entry& state = form.options("kind N(1)", "資料型態", {"結案", "未結", "全部"}).initial(1);
    Panel& card = form.criteria();
    card.row(period);
    card.row(customer.with(form.note("(空白表全部)")));
    card.row(name.with(form.note("(空白表全部)")));
    card.row(staff.with(staffName).with(form.note("(空白表全部)")));
    card.row(state);
    form.prints([&] {
        return periodMessages(form.station(),
                              {.from = period.from().date(),
                               .until = period.to().date(),
                               .name = name.text(),
                               .salesno = staff.text(),
                               .state = static_cast<ClosedState>(state.integer())},
                              form.printedFields("rpdaymsg", "svevent"));
    });
}

/// One stored message, whose number is the first argument.
void psvevent(PrintForm& form) {
    // The number comes from whoever opens the form and cannot be edited, so the print concerns
    // exactly that message.
    Entry& number = form.box("tradeno C(10)", "留言單號").initial(form.request().argument(0)).readOnly();
    form.criteria().row(number);
    form.prints([&] { return oneMessage(form.station(), number.text(), form.printedFields("rpsvevent", "svevent")); });
}

/// The to-do items made in a period, of one handler or with a subject.
void pdwkmsg(PrintForm& form) {
    form.keepOwnTables();
    // Both ends of the period start at the station's current date, so an untouched form asks for
    // one day's items.
    const Date today(form.station().now().date());
    Range& period = form.range("待辦期間 從").initial(today, today);
    Entry& staff = form.code("salesno C(10)", "處理人員", codes::salespeople);
    Entry& subject = form.box("wksub C(120)", "待辦主旨").chars(40);
    form.criteria().row(period);
    form.criteria().row(staff.with(form.lookup("/", codes::salespeople, "salesname")));
    form.criteria().row(subject);
    form.prints([&] {
        return periodToDoItems(form.station(),
                               {.from = period.from().date(),
                                .until = period.to().date(),
                                .salesno = staff.text(),
                                .subject = subject.text()},
                               form.printedFields("rpdwkmsg", "wkmsg"));
    });
}

} // namespace

void registerMessagePrints(Registry& registry) {
    registry.add<PrintForm>("pdaymsg", "期間服務明細表", pdaymsg);
    registry.add<PrintForm>("psvevent", "留言記錄列印", psvevent);
    registry.add<PrintForm>("pdwkmsg", "期間待辦明細列印", pdwkmsg);
}

} // namespace nv
