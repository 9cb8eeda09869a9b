#pragma once

#include "core/reporting/list_variables.h"
#include "platform/script/script_host.h"

namespace nv {

class Cursor;
class ProgramRun;

/// The spreadsheet list: writes the selected cursor into a workbook as a site program's variables describe it.
/// The workbook is saved in the temporary folder and opened when it is complete.
class ListExport {
public:
    /// Gives `run` the procedures below and their variables.
    static std::shared_ptr<ListExport> defineIn(ProgramRun& run);
    explicit ListExport(ProgramRun& run) : run_(run) {}

    /// The whole export, from the current row on.
    void eprint();

private:
    /// Starts a workbook.
    void excelon(bool visible);
    /// The end step. The workbook is opened when either call asked for it to be visible.
    void exceloff(bool visible);
    /// The title block and the caption row.
    void listtitle();
    /// One row of the sheet from its markup: "#11,10,amount#@#11,10,@text#".
    void listdata(int cellCount, const QString& markup, int lineType);
    /// The subtotal row.
    void eprint_s();
    /// The total row.
    void eprint_e();
    /// A row that holds only the customer's name.
    void eprint_l();

    bool readColumns();
    void startCounters();
    void writeRows(Cursor& rows);
    void writeRow(bool isFirstOfGroup);
    void endGroup();
    void writeCompanyBlock();
    void writeCaptions();
    report::Sheet::Entry& writeLine(int column, const QString& text, const QString& style, int size);
    QString sumsMarkup(size_t firstColumn, Value ListColumn::*sum) const;
    std::optional<Value> valueOfCell(const QString& written);

    report::Sheet& sheet();
    Value evaluate(const QString& expression);
    /// Runs the program that the variable `hook` names; false when it names none.
    bool runHook(const char* hook);
    Value get(const QString& name) const;
    void set(const QString& name, const Value& value);
    void count(const QString& name) { set(name, get(name).integer() + 1); }
    void nextRow();

    ProgramRun& run_;
    ListVariables variables_;
    std::map<QString, Expression> compiled_;
    bool visible_ = false;
};

} // namespace nv
