/*
 * Gives a window a print bar and turns what the form selects into reports. Each print run asks for
 * the reports anew and passes them one by one to output_; samples runs the same selection with
 * sampling_ set, which makes printedFields ask for all fields.
 */
#include "classes/forms/print_form.h"

#include "classes/bars/prtseter.h"

#include <QScopeGuard>

namespace nv {

PrintForm::PrintForm(const Opening& opening, const QString& caption, const Declaration& declare)
    : stdforms(opening, caption),
      output_([this](const PrintRun& run, const Report& report) { xReport2(station(), run, report); }) {
    footer().line(make<prtseter>([this](const PrintRun& run) {
        for (const Report& report : reports())
            output_(run, report);
    }));
    declare(*this);
}

Panel& PrintForm::criteria() {
    // The card takes its place in the body at the first call.
    if (!criteria_)
        criteria_ = &body().card();
    return *criteria_;
}

void PrintForm::prints(std::function<Report()> select) {
    // Wraps the single report in a list, the form in which samples expects it.
    select_ = [select = std::move(select)] {
        std::vector<Report> one;
        one.push_back(select());
        return one;
    };
}

std::vector<Report> PrintForm::samples() {
    sampling_ = true;
    // The guard clears the flag even if the selection throws; otherwise later print runs would go
    // on reading every field.
    const auto done = qScopeGuard([this] { sampling_ = false; });
    return select_();
}

QStringList PrintForm::printedFields(const QString& layout, const QString& table) {
    if (sampling_)
        return {"*"};
    return fieldsNamedBy(station(), layout, "ex_" + name(), *store().catalogue().table(table).columns);
}

QStringList PrintForm::printedFields(const QString& layout, const QStringList& names) {
    if (sampling_)
        return {"*"};
    return fieldsNamedBy(station(), layout, "ex_" + name(), names);
}

} // namespace nv
