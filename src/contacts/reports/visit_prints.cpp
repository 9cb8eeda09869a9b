/*
 * Lays out the criteria of the follow-up analysis and passes them to followUps() as one set. The
 * table of orders serves twice: its texts fill the choice on the form, and when the print runs the
 * chosen text is turned back into the field to sort by. An order is therefore added by one more
 * pair in that table, provided that the rows have the field.
 */
#include "contacts/reports/visit_prints.h"

#include "classes/forms/print_form.h"
#include "contacts/rules/visits.h"

namespace nv {
namespace {

/// The orders of the analysis, in the order offered, with the fields that they sort by.
const std::vector<std::pair<QString, QString>> orders{
    {"客戶代號", "ctmno"},      {"客戶等級", "ctmgrade"},   {"行業別", "wktype"},    {"地區", "areaname"},
    {"預計成交日", "pclsdate"}, {"下次聯絡日", "nextdate"}, {"競爭產品", "goodname"}};

// Makes a date range that starts empty and whose boxes carry the given number: 2 gives `xbeginno2`
// and `xendno2`. Each range of a form needs a different number, or the names would clash.
Range& dates(PrintForm& form, const QString& caption, int number) {
    Range& range = form.range(caption).initial(Date(), Date());
    range.fromBox().named(QString("xbeginno%1").arg(number));
    range.toBox().named(QString("xendno%1").arg(number));
    return range;
}

/// Where the negotiations stand: which customers are to be called, by grade, industry, area or salesperson.
void ptrace(PrintForm& form) {
    Range& next = dates(form, "下次聯絡日 從:", 1);
    Range& last = dates(form, "最近聯絡日 從:", 2);
    Range& closing = dates(form, "預計成交日 從:", 3);
    Range& created = dates(form, "建檔日期 從:", 4);
    Entry& grade = form.box("ctmgrade C(10)", "客戶等級");
    Entry& industry = form.box("wktype C(20)", "行業別");
    Entry& area = form.choice("areaname C(20)", "地    區").from("ctmarea", "areaname", "line_no");
    Entry& salesperson = form.choice("salesno C(10)", "主要業務").from("sales", "salesno", "salesno", "salesname");
    Entry& competitor = form.box("goodname C(40)", "競爭產品");
    // Numbers 1 to 3 are the values that the visit form keeps in `contype`, and 4 stands for all.
    // The number is cast to `Outcome` below, so the order of the texts must fit that enumeration.
    Entry& outcome = form.options("contype N(1)", "處理狀況", {"成功", "失敗", "其他", "全部"}).initial(4);
    QStringList orderTexts;
    for (const auto& [text, field] : orders)
        orderTexts << text;
    // The form starts with the first pair of the table, the order by customer number.
    Entry& order = form.choice("order C(10)", "排序方式", orderTexts).initial(orderTexts.first());
    const std::vector<Panel*> sides = form.criteria().columns({1, 1});
    sides[0]->row(next).row(last).row(closing).row(created).row(outcome);
    sides[1]->row(grade).row(industry).row(area).row(salesperson).row(competitor).row(order);
    form.prints([&] {
        // Turns the text back into its field, so 地區 gives `areaname`. A text that is not in the
        // table, such as an empty one, gives an empty order instead of reading past the end.
        const auto chosen = std::ranges::find(orders, order.text().trimmed(), &std::pair<QString, QString>::first);
        return followUps(form.station(), {.createdFrom = created.from().date(),
                                          .createdTo = created.to().date(),
                                          .lastFrom = last.from().date(),
                                          .lastTo = last.to().date(),
                                          .nextFrom = next.from().date(),
                                          .nextTo = next.to().date(),
                                          .closingFrom = closing.from().date(),
                                          .closingTo = closing.to().date(),
                                          .grade = grade.text(),
                                          .industry = industry.text(),
                                          .area = area.text(),
                                          .salesperson = salesperson.text(),
                                          .competitor = competitor.text(),
                                          .outcome = static_cast<Outcome>(outcome.integer()),
                                          .order = chosen == orders.end() ? QString() : chosen->second});
    });
}

} // namespace

void registerVisitPrints(Registry& registry) {
    // The visit form names `ptrace` as its print window, so this name has to stay the same in both
    // places.
    registry.add<PrintForm>("ptrace", "洽談追蹤查詢分析", ptrace);
}

} // namespace nv
