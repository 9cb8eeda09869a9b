#include "contacts/reports/document_prints.h"

#include "classes/forms/print_form.h"
#include "contacts/rules/documents.h"

namespace nv {
namespace {

/// The documents of a range of numbers, each on a paper of its own; by default the one that the opener shows.
void pdocnote(PrintForm& form) {
    Range& numbers = form.range("文件編號 從:", codes::documents);
    const Value shown = form.request().argument(0);
    if (!shown.text().trimmed().isEmpty())
        numbers.initial(shown, shown);
    form.criteria().row(numbers);
    form.prints([&] {
        return documentPapers(form.station(), numbers.from().text(), numbers.to().text(),
                              form.printedFields("rpdocnote", "docnote"));
    });
}

/// The fax whose number is the first argument, on the fax paper.
void pfaxbook(PrintForm& form) {
    Entry& number = form.code("tradeno C(10)", "文件編號", codes::faxes).initial(form.request().argument(0));
    form.criteria().row(number);
    form.prints([&] { return faxPaper(form.station(), number.text()); });
}

} // namespace

void registerDocumentPrints(Registry& registry) {
    registry.add<PrintForm>("pdocnote", "文件資料列印", pdocnote);
    registry.add<PrintForm>("pfaxbook", "傳真文件書信列印選擇", pfaxbook);
}

} // namespace nv
