#pragma once

#include "classes/forms/stdforms.h"
#include "core/reporting/report_runner.h"

namespace nv {

/// The window from which a report is printed: its criteria, and the print bar.
///
/// A print form is a function that lays out the criteria in criteria() and says which rule selects its report:
/// `registry.add<PrintForm>("pcashlist", "期間收支帳列印", pcashlist)`.
class PrintForm : public stdforms {
public:
    using Declaration = std::function<void(PrintForm&)>;

    PrintForm(const Opening& opening, const QString& caption, const Declaration& declare);

    /// The sheet for the criteria, made when it is first asked for.
    Panel& criteria();
    /// `select` runs at every press of an output button. It throws Refusal when there is nothing to print.
    void prints(std::function<Report()> select);
    /// For a form that prints several reports at one press, such as one receipt for each line; none prints nothing.
    void printsEach(std::function<std::vector<Report>()> select) { select_ = std::move(select); }
    /// For a form that sends its reports out in its own way, in place of the report runner.
    void outputs(std::function<void(const PrintRun&, const Report&)> output) { output_ = std::move(output); }

    /// The reports for the criteria as they stand.
    std::vector<Report> reports() const { return select_(); }
    /// The same reports, for a look at their layouts: the steps of a print that ask the clerk or write a file are
    /// left out, and the rows are those that the criteria select.
    std::vector<Report> samples();
    /// True while samples() runs. A step that would ask the clerk or write a file is then skipped.
    bool sampling() const { return sampling_; }
    /// The fields of `table` that a report of `layout` from this form must read: those that the layout or the
    /// form's export program name, and every one ("*") while sampling(), as a look at a layout being adjusted may
    /// show any field.
    QStringList printedFields(const QString& layout, const QString& table);
    /// The same of `names`, the fields of rows that are more than one table's.
    QStringList printedFields(const QString& layout, const QStringList& names);

private:
    Panel* criteria_ = nullptr;
    std::function<std::vector<Report>()> select_;
    std::function<void(const PrintRun&, const Report&)> output_;
    bool sampling_ = false;
};

} // namespace nv
