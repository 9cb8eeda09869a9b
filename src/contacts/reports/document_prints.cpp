#include "contacts/reports/document_prints.h"

#include "classes/forms/print_form.h"

namespace nv {
namespace {

Report refusedWhenEmpty(Station& station, Report report) {
    if (report.rows.isEmpty())
        throw Refusal(station.text("W無列印資料!", "WNothing to print!"));
    return report;
}

/// The documents of a range of numbers, each on a paper of its own; by default the one that the opener shows.
void pdocnote(PrintForm& form) {
    Range& numbers = form.range("文件編號 從:", codes::documents);
    const Value shown = form.request().argument(0);
    if (!shown.text().trimmed().isEmpty())
        numbers.initial(shown, shown);
    form.criteria().row(numbers);
    form.prints([&] {
        QString sql = "SELECT * FROM docnote WHERE helpno >= ?";
        Values parameters{numbers.from().text().trimmed()};
        if (!numbers.to().text().trimmed().isEmpty()) {
            sql += " AND helpno <= ?";
            parameters.push_back(numbers.to().text().trimmed());
        }
        return refusedWhenEmpty(form.station(),
                                {"rpdocnote", form.store().select(sql + " ORDER BY helpno, rid", parameters)});
    });
}

/// The fax whose number is the first argument, on the fax paper.
void pfaxbook(PrintForm& form) {
    Entry& number = form.code("tradeno C(10)", "文件編號", codes::faxes).initial(form.request().argument(0));
    form.criteria().row(number);
    form.prints([&] {
        return refusedWhenEmpty(
            form.station(),
            {"rpfax", form.store().select("SELECT tradeno, datadate, ctmno, ctmname, attention, ccpeople, faxno,"
                                          " fromwho, pno, remark, mainsub FROM faxbook WHERE tradeno = ?",
                                          {number.text().trimmed()})});
    });
}

} // namespace

void registerDocumentPrints(Registry& registry) {
    registry.add<PrintForm>("pdocnote", "文件資料列印", pdocnote);
    registry.add<PrintForm>("pfaxbook", "傳真文件書信列印選擇", pfaxbook);
}

} // namespace nv
