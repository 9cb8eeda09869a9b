/*
 * Prints lists of customers, or writes them to a file for text messages. declareCriteria() lays
 * out the boxes and returns a function that reads them when printing starts. The rows found pass
 * through keepTicked(), where the clerk unticks those not wanted. What is left becomes one report
 * in the chosen layout, or goes to deliverSmsFile() with no report at all.
 */
#include "customers/reports/customer_list_print.h"

#include "customers/forms/condition_block.h"
#include "customers/forms/customer_filters.h"
#include "customers/forms/selection_editor.h"
#include "customers/rules/customer_lists.h"
#include "platform/os/paths.h"

namespace nv {
namespace {

/// Lays the criteria out, and gives the function that reads them.
std::function<ListCriteria()> declareCriteria(PrintForm& form, const ListPrint& list) {
    const std::vector<Panel*> sides = form.body().columns({1, 0});
    const ConditionBlock conditions(form, *sides[1]);
    Range& codes = form.range(list.noun + "代號 從", codes::customers);
    Range& created = form.range("建檔日期 從").covering("ctm", "datadate");
    created.fromBox().initial(Date());
    Range& born = form.range("出生日期 從").initial(Date(), form.station().today());
    Entry& month = form.box("month N(2)", "出生月份").named("getkey4").with(form.note("(0表全部)"));
    Entry& address = form.box("addressc C(120)", "地        址").named("getkey1");
    Entry& name = form.box("ctmname C(60)", list.noun + "名稱").named("getkey5");
    Entry& company = form.box("ctmname2 C(60)", "公司名稱").named("getkey6");
    Entry& kind = classChoice(form, "ckindno C(10)", list.noun + "類別").named("combo10");

    Panel& card = sides[0]->card("列印範圍");
    card.row(codes).row(created).row(born.named("pchoice_x5")).row(kind, month).row(name).row(company).row(address);
    // Stays empty for a list without remark filters; the criteria then carry an array of empty
    // texts, so the search needs no separate case.
    std::optional<RemarkFilters> remarks;
    // One to a row: beside the conditions, two to a row would not fit a desk of 1024 by 768.
    if (list.filtersByRemarks)
        remarks.emplace(form, std::array{7, 8, 9, 10}).layOutStacked(card);

    // Called long after this function has ended. The condition block and the optional filters are
    // locals and are copied, while the captured references lead to entries and ranges of the form.
    return [&, conditions, remarks] {
        return ListCriteria{.firstCode = codes.from().text(),
                            .lastCode = codes.to().text(),
                            .address = address.text(),
                            .name = name.text(),
                            .company = company.text(),
                            .bornFrom = born.from().date(),
                            .bornUntil = born.to().date(),
                            .birthMonth = month.integer(),
                            .createdFrom = created.from().date(),
                            .createdUntil = created.to().date(),
                            .customerClass = kind.text(),
                            .remarks = remarks ? remarks->texts() : std::array<QString, remarkCount>(),
                            .conditions = conditions.rows()};
    };
}

void declareListPrint(PrintForm& form, const ListPrint& list) {
    // In the order of the first three ways of printing. A layout named "abc" gives "abc", "abc1"
    // and "abc3"; changing the order here or in `kinds` alone would print the wrong layout.
    const QStringList layouts{list.layout, list.layout + '1', list.layout + '3'};
    const auto criteria = declareCriteria(form, list);
    QStringList kinds{"一 般", "地 址", "電話加傳真"};
    if (list.writesSmsFile)
        kinds << "簡訊檔";
    Entry& kind = form.options("kind N(1)", "列印方式", kinds);
    // The ways are numbered from 1 and the file has no layout of its own: with three layouts, 4
    // means the file. A list that does not offer it never gets past 3.
    const auto isSmsFile = [&kind, layouts] { return kind.integer() > layouts.size(); };
    Entry& nameLength = smsNameLengthBox(form).visibleWhen(isSmsFile);
    form.criteria().line(kind, nameLength);

    form.printsEach([&, criteria, layouts, isSmsFile] {
        std::vector<Report> reports;
        // Way 2 takes index 1, the second layout. Way 4 takes index 3, which is past the end, and
        // falls back to the first, so that the fields to read can still be worked out.
        const QString layout = layouts.value(kind.integer() - 1, layouts.front());
        // A look at the layout while it is being adjusted may show any field.
        const QStringList fields = form.sampling() ? QStringList{"*"}
                                                   : fieldsNamedBy(form.station(), layout, "ex_" + form.name(),
                                                                   *form.store().catalogue().table("ctm").columns);
        std::optional<Report> kept = keepTicked(form, listedCustomers(form.store(), criteria(), fields));
        // The clerk cancelled the list of ticks; the empty result means that nothing is printed.
        // An empty selection does not get here, as keepTicked() throws.
        if (!kept)
            return reports;
        // While samples are taken no file is written, even with that way chosen; the rows go to
        // the layout instead.
        if (isSmsFile() && !form.sampling()) {
            // The last day of the creation range is handed on as the day for the file.
            deliverSmsFile(form.station(), kept->printed(), nameLength.integer(), criteria().createdUntil);
        } else {
            kept->layout = layout;
            reports.push_back(std::move(*kept));
        }
        return reports;
    });
}

} // namespace

Entry& smsNameLengthBox(stdforms& form) {
    return form.box("namelength N(2)", "名稱長度").named("getkey2").initial(10);
}

void deliverSmsFile(Station& station, const RowList& rows, int nameBytes, Date day) {
    // The file is written before the message can be shown, so a failure that throws leaves the
    // clerk without a false report of success.
    station.msgbox("S簡訊檔傳輸完成,檔名:" + os::shownPath(writeSmsFile(station, rows, nameBytes, day)));
}

// The list is copied into the function, since each opening of the window calls it later, when the
// caller's own may be gone.
void registerListPrint(Registry& registry, const QString& name, const ListPrint& list) {
    registry.add<PrintForm>(name, list.noun + "基本資料列印",
                            [list](PrintForm& form) { declareListPrint(form, list); });
}

} // namespace nv
