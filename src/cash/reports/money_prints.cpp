/*
 * Sets up the print windows for vouchers, fees and rentals. A builder function adds boxes to a
 * PrintForm, lays them out as criteria and leaves a lambda that reads the boxes at print time and
 * passes their values to a report rule. Reports that differ little share a builder, with a flag
 * fixed at registration. The lambdas outlive the builder, so they refer to boxes held by the form
 * but take flags, pointers and small structs by value.
 */
#include "cash/reports/money_prints.h"

#include "cash/rules/fee_reports.h"
#include "cash/rules/journal_reports.h"
#include "cash/rules/monthly_collections.h"
#include "cash/rules/rental_reports.h"
#include "classes/forms/print_form.h"
#include "core/station.h"

namespace nv {
namespace {

// Takes the dates as they stand at the moment of the call. Call it inside the print lambda; called
// while the form is being built, it would fix the initial dates. The order of the two dates is not
// checked here.
Days daysOf(const Range& range) {
    return {range.from().date(), range.to().date()};
}

// Creates the box with the member's name beside it but does not place it, so the caller still has
// to add it to a criteria row. An empty note adds nothing.
Entry& customerBox(PrintForm& form, const QString& caption, const QString& note) {
    Entry& box = form.code("ctmno C(10)", caption, codes::customers);
    box.with(form.lookup({}, codes::customers, "ctmname"));
    if (!note.isEmpty())
        box.with(form.note(note));
    return box;
}

combo& memberKinds(PrintForm& form) {
    return form.choice("ckindno C(10)", "會員類別").from("ckind", "ckindno", "ckindno");
}

// The journal and the daily book are one form, which prints a row for each line or for each day.
void journal(PrintForm& form, bool byDay) {
    Range& period = form.range("查詢期間從").covering("cash", "datadate");
    form.criteria().row(period);
    // byDay is a parameter and ends with this call, so it is captured by value, while form and
    // period are objects that remain.
    form.prints([&form, &period, byDay] { return periodJournal(form.station(), daysOf(period), byDay); });
}

// Without the customer box the report gets an empty customer code and false. With the box left
// blank it gets the same empty code but true. The code alone can't tell the two reports apart, so
// the last argument has to go along.
void itemReport(PrintForm& form, bool withCustomer) {
    Range& period = form.range("收支期間 從").covering("cashi", "datadate");
    Range& items = form.range("科目代號 從", codes::items);
    form.criteria().row(period).row(items);
    Entry* customer = nullptr;
    if (withCustomer) {
        customer = &customerBox(form, "客戶會員代號", "(空白表示全部)");
        form.criteria().row(*customer);
    }
    // The pointer is copied into the lambda because the variable is local. It may be null, so it
    // is tested again before the text is read.
    form.prints([&form, &period, &items, customer] {
        return itemTotals(form.station(),
                          {daysOf(period), items.from().text(), items.to().text(), customer ? customer->text() : ""},
                          customer != nullptr);
    });
}

// Like itemReport, but always with a customer box, and with a goods code that travels as a
// separate argument. A blank customer or goods code stands for all, as the notes tell the clerk.
void pcashd(PrintForm& form) {
    Range& period = form.range("收支期間從").covering("cash", "datadate");
    Range& items = form.range("科目代號 從", codes::items);
    Entry& customer = customerBox(form, "客戶會員代號", "(空白表示全部)");
    Entry& goods = form.code("goodno C(20)", "品項代號", codes::goods);
    goods.with(form.lookup({}, codes::goods, "goodname")).with(form.note("(空白表示全部)"));
    form.criteria().row(period).row(items).row(customer).row(goods);
    form.prints([&] {
        return itemLines(form.station(), {daysOf(period), items.from().text(), items.to().text(), customer.text()},
                         goods.text());
    });
}

void pdcash(PrintForm& form) {
    Range& period = form.range("傳票日期 從").covering("cashi", "datadate");
    // Members are chosen here as a range from one code to another, where pcashd takes a single
    // member.
    Range& customers = form.range("客戶會員代號 從", codes::customers);
    // Any goods code passes: one that no line carries finds nothing.
    Entry& goods = form.code("goodno C(20)", "品項代號", codes::goods).allowsUnknown();
    goods.with(form.lookup("品項名稱", codes::goods, "goodname"));
    form.criteria().row(period).row(customers).row(goods);
    form.prints([&] {
        return customerLines(form.station(), daysOf(period), customers.from().text(), customers.to().text(),
                             goods.text());
    });
}

// The income and the expense analysis are one form.
void monthly(PrintForm& form, bool expense) {
    Range& items = form.range("科目代號 從", codes::items);
    Entry& customer = customerBox(form, "客戶會員代號", "(空白表示全部)");
    const Station& station = form.station();
    // The year is proposed in the counting of the station's date format, and the number in the box
    // goes to monthsOfYear unconverted. Both sides have to keep to the same counting.
    Entry& year = form.box("year N(4)", "年        度").initial(station.today().yearIn(station.dateFormat()));
    form.criteria().row(items).row(customer).row(year);
    // The period in the choice is left empty, since the year passed beside it says which months
    // are meant.
    form.prints([&form, &items, &customer, &year, expense] {
        return monthsOfYear(form.station(), year.integer(),
                            {{}, items.from().text(), items.to().text(), customer.text()}, expense);
    });
}

void pcharge(PrintForm& form) {
    // The number comes from the argument the window was opened with and can't be edited, so the
    // window prints that one slip.
    Entry& number = form.box("tradeno C(10)", "收費單號").initial(form.request().argument(0)).readOnly();
    form.criteria().row(number);
    form.printsEach([&] { return chargeSlip(form.station(), number.text()); });
}

// The boxes of a fee report, by pointer, since some reports leave out items or kind. The struct is
// copied into the print lambdas; the boxes themselves stay with the form.
struct ChargeBoxes {
    Range* members;
    Range* due;
    Range* items = nullptr;
    combo* kind = nullptr;

    // Reads the boxes anew at each call and gives an empty text for a box that is absent. The
    // values are matched to ChargeChoice by position, so a field inserted there in the middle has
    // to be inserted here too.
    ChargeChoice choice() const {
        return {members->from().text(),
                members->to().text(),
                daysOf(*due),
                items ? items->from().text() : QString(),
                items ? items->to().text() : QString(),
                kind ? kind->text() : QString()};
    }
};

// Members and due dates are present in every fee report; the flags add the item range and the
// member kind. The rows are placed here in that order, so a caller's own boxes come below them.
ChargeBoxes chargeBoxes(PrintForm& form, bool byItem, bool byKind) {
    ChargeBoxes boxes{&form.range("會員代號 從", codes::customers),
                      &form.range("預計收款日 從").covering("chargei", "exdate")};
    form.criteria().row(*boxes.members).row(*boxes.due);
    if (byItem) {
        boxes.items = &form.range("科目代號 從", codes::items);
        form.criteria().row(*boxes.items);
    }
    if (byKind) {
        boxes.kind = &memberKinds(form);
        form.criteria().row(boxes.kind->with(form.note("(空白表全部)")));
    }
    return boxes;
}

void ppaidadv(PrintForm& form) {
    const ChargeBoxes boxes = chargeBoxes(form, true, false);
    Entry& layout = form.options("ptype N(1)", "報表格式", {"郵件(A4)", "標準(A5)"});
    form.criteria().row(layout);
    form.prints([&form, boxes, &layout] {
        // Options count from 1: 2 is the second layout, Standard, and any other value gives Mail.
        return chargeNotices(form.station(), boxes.choice(),
                             layout.integer() == 2 ? NoticeKind::Standard : NoticeKind::Mail);
    });
}

void preminder(PrintForm& form) {
    const ChargeBoxes boxes = chargeBoxes(form, true, false);
    Entry& text = form.memo("advdata M", "通知內容", 4);
    form.criteria().row(text);
    // The same notices as ppaidadv, but with the Reminder kind fixed and the clerk's text added.
    form.prints([&form, boxes, &text] {
        return chargeNotices(form.station(), boxes.choice(), NoticeKind::Reminder, text.text());
    });
}

void punpaid(PrintForm& form) {
    const ChargeBoxes boxes = chargeBoxes(form, true, true);
    Entry& state = form.options("state N(1)", "型       態", {"結案", "未結", "全部"});
    form.criteria().row(state);
    form.prints([&form, boxes, &state] {
        // The array follows the order of the options: 1 gives Closed, 2 Open, 3 All. The clamp
        // keeps the index inside the array, so a 0 is read as 1 and gives Closed.
        static constexpr LineState states[] = {LineState::Closed, LineState::Open, LineState::All};
        return chargeLines(form.station(), boxes.choice(), states[std::clamp(state.integer(), 1, 3) - 1]);
    });
}

// Built without the item range, so choice() leaves both item codes empty.
void ppaidt(PrintForm& form) {
    const ChargeBoxes boxes = chargeBoxes(form, false, true);
    form.prints([&form, boxes] {
        ChargeChoice choice = boxes.choice();
        // The printed fields are looked up at print time and added to a local choice, because
        // choice() does not fill them.
        choice.printed = form.printedFields("rppaidt", chargeFieldNames(form.store()));
        return chargeTotals(form.station(), choice);
    });
}

/// The codes that the clerk ticks in a list of the rows; cancelled, no code.
QString tickCodes(PrintForm& form, const QString& window, Cursor rows) {
    // The tick list works on the cursor behind this pointer. rows is a parameter of its own, so it
    // lives until run returns. Cancelling and ticking nothing both end as an empty text.
    return form.run(window, {.rows = &rows}).value_or("").text();
}

// Receipts of a period as a summary (format 1) or in detail (format 2). Choosing by item makes
// sense only in detail, so the item boxes, the item button and the order by item all depend on
// isDetail.
void ppay(PrintForm& form) {
    Range& members = form.range("會員代號 從", codes::customers);
    Range& paid = form.range("繳款日期 從").covering("paychai", "datadate");
    Range& items = form.range("科目代號 從", codes::items);
    Entry& format = form.options("ptype N(1)", "報表格式.", {"總表", "明細"});
    Entry& order = form.options("order N(1)", "排序方式", {"日期", "會員", "單號", "科目"});
    // Looks at the format box at each call, so it follows the clerk's choice. The lambdas below
    // copy it because it is a local, and the copy still refers to the same box.
    const auto isDetail = [&format] { return format.integer() == 2; };
    Entry& memberList = form.box("ctmlist C(250)", "會員明細");
    Entry& itemList = form.box("itemlist C(250)", "科目明細");
    items.enabledWhen(isDetail);
    itemList.enabledWhen(isDetail);
    // The list offers the members within the range as it stands when the button is pressed. The
    // ticked codes go into the box, each followed by a comma.
    memberList.with(form.iconButton("ctmselbtn", "more", "選取會員", [&] {
        memberList.enter(
            tickCodes(form, "ctmsel", membersToTick(form.store(), members.from().text(), members.to().text())));
    }));
    // Disabling the item box does not cover this button, so it refuses on its own in the summary,
    // before any list is opened.
    itemList.with(form.iconButton("itemselbtn", "more", "選取科目", [&form, &itemList, &items, isDetail] {
        if (!isDetail())
            throw Refusal("W請選擇報表格式為明細表,才能輸入!");
        itemList.enter(tickCodes(form, "costisel", itemsToTick(form.store(), items.from().text(), items.to().text())));
    }));
    // Order 4 is by item, which the summary does not have. The box is set back to 1 before the
    // refusal is thrown, as nothing after the throw would run and 4 would remain.
    order.onChange([&order, isDetail] {
        if (order.integer() == 4 && !isDetail()) {
            order.setValue(1);
            throw Refusal("W總表無法依科目排序");
        }
    });
    form.criteria().row(members).row(paid).row(items).row(memberList).row(itemList).row(format).row(order);
    form.prints([&, isDetail] {
        // The array follows the order of the options, so 1 gives Date and 4 gives Item; the clamp
        // brings other values into that range. In the summary the ticked items are passed as
        // empty, even if the box was filled while detail was chosen.
        static constexpr ReceiptsChoice::Order orders[] = {ReceiptsChoice::Order::Date, ReceiptsChoice::Order::Member,
                                                           ReceiptsChoice::Order::Number, ReceiptsChoice::Order::Item};
        return periodReceipts(form.station(), {.firstMember = members.from().text(),
                                               .lastMember = members.to().text(),
                                               .paid = daysOf(paid),
                                               .firstItem = items.from().text(),
                                               .lastItem = items.to().text(),
                                               .members = memberList.text(),
                                               .items = isDetail() ? itemList.text() : QString(),
                                               .detail = isDetail(),
                                               .order = orders[std::clamp(order.integer(), 1, 4) - 1]});
    });
}

// Collections of one month set against the month before and the month after. Each month has a text
// box and a date range: the text fills the range, but the range can still be edited afterwards.
void pmcash(PrintForm& form) {
    Station& station = form.station();
    const DateFormat format = station.dateFormat();
    Entry& month = form.box("nowmonth C(6)", "收款月份").named("getkey1").initial(monthText(station.today(), format));
    Entry& previous = form.box("premonth C(6)", "上期月份").named("getkey2");
    Entry& next = form.box("nextmonth C(6)", "下期月份").named("getkey3");
    Range& now = form.range("本月期間 從");
    Range& before = form.range("上月期間 從");
    Range& after = form.range("下月期間 從");
    Range& members = form.range("會員代號 從", codes::customers);
    Range& items = form.range("科目代號 從", codes::items);
    members.fromBox().initial("");
    items.fromBox().initial("");
    Entry& subordinates = form.tick("parent L", "加入下層關  係  人").initial(true);
    subordinates.with(form.note("(僅限一代)"));

    // Text that monthPeriod can't read as a month leaves the range as it was, so a typing error
    // does not wipe the dates.
    const auto fill = [format](Entry& box, Range& period) {
        if (const auto days = monthPeriod(box.text(), format)) {
            period.fromBox().setValue(days->first);
            period.toBox().setValue(days->last);
        }
    };
    // Derives all three periods from the month of collection. The texts of the neighbouring months
    // are set before fill is called for them, since fill reads the dates from the text in the box.
    const auto fillAll = [&, fill, format] {
        if (const auto months = collectionMonths(month.text(), format)) {
            fill(month, now);
            previous.setValue(months->previousText);
            next.setValue(months->nextText);
            fill(previous, before);
            fill(next, after);
        }
    };
    // Leaving the month box overwrites the neighbouring months, including ones typed by hand.
    // Leaving either of those changes only its own range.
    month.onLeave(fillAll);
    previous.onLeave([&, fill] { fill(previous, before); });
    next.onLeave([&, fill] { fill(next, after); });
    // Runs once while building, because the month has an initial value but its box has not been
    // left yet; without this the three ranges would not match it at opening.
    fillAll();

    form.criteria()
        .row(month, previous, next)
        .row(now)
        .row(before)
        .row(after)
        .row(members)
        .row(items)
        .row(subordinates);
    form.criteria().section("報表欄位說明：");
    for (const char* legend : {"一、總  金  額：本月實收（繳費總額）", "二、當　　月：本月應繳（預計繳款日）實收",
                               "三、本月未收：本月應繳（預計繳款日）未收", "四、上期預收：上個月實收，但為本月應收金額",
                               "五、預收下期：本月實收，但為下月應收金額", "六、收回上期：本月實收，但為前期應收金額"})
        form.criteria().line(form.note(legend));
    form.prints([&] {
        // The dates come from the ranges and not from the month texts, so a range changed by hand
        // counts. The texts go along separately.
        CollectionMonths months{daysOf(now), daysOf(before), daysOf(after), month.text(), previous.text(), next.text()};
        return monthlyCollections(form.station(), {months, members.from().text(), members.to().text(),
                                                   items.from().text(), items.to().text(), subordinates.flag()});
    });
}

void preceipt(PrintForm& form) {
    Range& payments = form.range("繳費單號 從", codes::payments);
    Range& items = form.range("科目代號 從", codes::items);
    Entry& member = customerBox(form, "會員代號", "(空白表全部)").named("fgetkey2");
    form.criteria().row(payments).row(items).row(member);
    form.prints([&] {
        return feeReceipts(form.station(), payments.from().text(), payments.to().text(), items.from().text(),
                           items.to().text(), member.text());
    });
}

// The rental and the return slip are one form.
void slip(PrintForm& form, bool isReturn) {
    // The number from the opening argument is only a proposal here and can be replaced by another,
    // unlike the read-only one in pcharge. The flag also picks the code set, so returns and
    // rentals are looked up among their own numbers.
    Entry& number =
        form.code("tradeno C(10)", isReturn ? "歸還單號" : "租借單號", isReturn ? codes::returns : codes::rentals)
            .initial(form.request().argument(0));
    form.criteria().row(number);
    form.prints([&form, &number, isReturn] { return rentalSlip(form.station(), number.text(), isReturn); });
}

void pborday(PrintForm& form) {
    // The only window here that sets its own kind; the others keep the default of PrintForm.
    form.setKind(WindowKind::Modeless);
    Range& goods = form.range("品項代號 從", codes::goods);
    Range& members = form.range("會員代號 從", codes::customers);
    Range& lent = form.range("租借期間 從").covering("borrow", "tradedate");
    Entry& state = form.options("state N(1)", "列印資料", {"未還", "已還", "全部"}).named("opkey1");
    form.criteria().row(goods).row(members).row(lent).row(state);
    form.prints([&] {
        // Option 1 gives Out, 2 Back and 3 All. The goods still out come first, whereas punpaid
        // puts the closed lines first, so the two arrays can't be swapped or merged.
        static constexpr ReturnState states[] = {ReturnState::Out, ReturnState::Back, ReturnState::All};
        return rentalList(form.station(),
                          {goods.from().text(), goods.to().text(), members.from().text(), members.to().text(),
                           daysOf(lent), states[std::clamp(state.integer(), 1, 3) - 1]});
    });
}

} // namespace

// The captureless lambdas fix the flag of a shared builder: journal with false becomes pcashlist,
// with true pcashdd. The names pborrow and pretbor are also given as printWindow by the rental and
// return forms, so they have to stay the same in both places.
void registerMoneyPrints(Registry& registry) {
    registry.add<PrintForm>("pcashlist", "期間收支帳列印", [](PrintForm& form) { journal(form, false); });
    registry.add<PrintForm>("pcashdd", "期間收支日計表列印", [](PrintForm& form) { journal(form, true); });
    registry.add<PrintForm>("pcash", "期間科目收支統計表", [](PrintForm& form) { itemReport(form, false); });
    registry.add<PrintForm>("pcashio", "收支損益表", [](PrintForm& form) { itemReport(form, true); });
    registry.add<PrintForm>("pcashd", "期間科目收支表列印", pcashd);
    registry.add<PrintForm>("pdcash", "客戶會員收支明細列印", pdcash);
    registry.add<PrintForm>("pycashi", "月收入分析表列印", [](PrintForm& form) { monthly(form, false); });
    registry.add<PrintForm>("pycasho", "月支出分析表列印", [](PrintForm& form) { monthly(form, true); });
    registry.add<PrintForm>("pcharge", "收費基本資料列印", pcharge);
    registry.add<PrintForm>("ppaidadv", "繳費通知單列印", ppaidadv);
    registry.add<PrintForm>("preminder", "繳費通知單列印", preminder);
    registry.add<PrintForm>("punpaid", "期間未繳明細表列印", punpaid);
    registry.add<PrintForm>("ppaidt", "期間應收總表列印", ppaidt);
    registry.add<PrintForm>("ppay", "期間收款明細表", ppay);
    registry.add<PrintForm>("pmcash", "期間月份收款明細表", pmcash);
    registry.add<PrintForm>("preceipt", "收據列印處理", preceipt);
    registry.add<PrintForm>("pborrow", "租借單資料列印", [](PrintForm& form) { slip(form, false); });
    registry.add<PrintForm>("pretbor", "歸還單資料列印", [](PrintForm& form) { slip(form, true); });
    registry.add<PrintForm>("pborday", "期間租借明細列印", pborday);
}

} // namespace nv
