/*
 * Writes the rows of the selected cursor into a workbook, steered by variables that scripts and
 * this code share through the script host. An export reads the column descriptors, starts a
 * workbook, resets the counters, writes titles and captions, then a sheet row for each cursor row,
 * and closes with the total. Data rows, subtotals and totals are first built as '#'-separated
 * markup, which `listdata` turns into cells, so hooks can change a row as text. The position in
 * the sheet is the shared variable `nrow`. `excelon` has to come before anything that touches the
 * sheet, and `exceloff` clears the columns and hooks for the next list.
 */
#include "core/reporting/list_export.h"

#include "core/output_guard.h"
#include "core/reporting/office_documents.h"
#include "core/reporting/progress.h"
#include "core/scripting/program_run.h"
#include "platform/values/big5.h"

#include <QScopeGuard>

namespace nv {
namespace {

using Entry = report::Sheet::Entry;

constexpr double thin = 0.5;
constexpr double medium = 1;
// A hidden column is narrowed rather than left out, so the cells after it keep their column
// numbers.
constexpr double hiddenWidth = 0.01;
constexpr int usualSize = 11;
constexpr int usualRowsPerPage = 60;
constexpr int noLines = 0;
// Negative line types ask for wrapped text; this one asks for that alone, as `bordersOf` has no
// case for its absolute value.
constexpr int noLinesButWrapped = -99;
constexpr int boxedRow = 2;

// False past the end of the text too, so short or empty digits need no check by the caller.
bool isStyleDigit(const QString& digits, int index) {
    return index < digits.size() && digits[index] >= '1' && digits[index] <= '3';
}

/// The font digit, then the style digit. A size of 0, which no spreadsheet takes, leaves the usual one.
void setLettering(Entry& entry, const QString& digits, int size) {
    constexpr const char* fonts[] = {"標楷體", "新細明體", "GRAMAN"};
    report::Style& style = entry.look.style;
    // "21" gives the second font in plain letters and "12" the first in bold; a missing or foreign
    // first digit falls back to the first font.
    style.font = fonts[isStyleDigit(digits, 0) ? digits[0].digitValue() - 1 : 0];
    style.bold = digits.mid(1, 1) == "2";
    style.italic = digits.mid(1, 1) == "3";
    style.size = size > 0 ? size : usualSize;
}

void centre(Entry& entry) {
    entry.look.isAligned = true;
    entry.look.style.align = report::Align::Centre;
}

// The sign is dropped, since it only asks for wrapping: -3 draws the same borders as 3. Type 2
// frames the row as a whole: with three cells, the first has the left line, the third the right
// one, and all have top and bottom lines.
report::Borders bordersOf(int lineType, bool isFirst, bool isLast) {
    switch (std::abs(lineType)) {
    case 1:
        return {thin, 0, thin, 0};
    case 2:
        return {isFirst ? thin : 0, thin, isLast ? thin : 0, thin};
    case 3:
        return {thin, thin, thin, thin};
    case 4:
        return {0, thin, 0, thin};
    case 7:
        return {.top = thin};
    case 8:
        return {.bottom = thin};
    default:
        return {};
    }
}

// Style and size are padded to two characters so that the value starts at index 6, where
// `listdata` cuts it off. Style "11", size "10" and value "amount" give "11,10,amount#".
QString cellMarkup(const ListColumn& column, const QString& value) {
    return column.style.text().leftJustified(2) + ',' + column.size.text().rightJustified(2) + ',' + value + '#';
}

} // namespace

std::shared_ptr<ListExport> ListExport::defineIn(ProgramRun& run) {
    // Each command below holds a copy of this pointer, so the list lives as long as any of them;
    // it keeps only a reference to `run`, which has to outlive it.
    const auto list = std::make_shared<ListExport>(run);
    run.host().defineNames(list->variables_);
    run.defineCommand("eprint", [list](Given) { list->eprint(); });
    run.defineCommand("excelon", [list](Given given) { list->excelon(given.text(0) == "1"); });
    run.defineCommand("exceloff", [list](Given given) { list->exceloff(given.text(0) == "1"); });
    run.defineCommand("listtitle", [list](Given) { list->listtitle(); });
    run.defineCommand("listdata", [list](Given given) {
        list->listdata(given.integer(0), given.text(1), given.has(2) ? given.integer(2) : 1);
    });
    run.defineCommand("eprint_s", [list](Given) { list->eprint_s(); });
    run.defineCommand("eprint_e", [list](Given) { list->eprint_e(); });
    run.defineCommand("eprint_l", [list](Given) { list->eprint_l(); });
    return list;
}

void ListExport::eprint() {
    Station& station = run_.station();
    run_.requireNoLock("eprint");
    Cursor& rows = run_.areas().requireSelected().cursor();
    if (!readColumns())
        return;
    station.msgbox(
        station.text("C MS.Excel資料轉檔中,請稍待...........", "C MS.Excel please wait for data conversion...."));
    // A guard, because a hook, an expression or a cancelled conversion can leave this method by an
    // exception.
    const auto takeNoticeAway = qScopeGuard([&] { station.msgbox("C"); });
    // Comes before the column widths, as `sheet()` throws while there is no workbook.
    excelon(station.settings().isOn(setting::listExportVisible));
    for (const ListColumn& column : variables_.columns)
        sheet().columnWidths[column.number.integer()] =
            column.isHidden() ? hiddenWidth : column.width.number().toDouble();
    startCounters();
    listtitle();
    writeRows(rows);
    // Passing true opens the workbook whatever the setting given to `excelon` says.
    exceloff(true);
    set("cexitmark", "");
}

// The columns are gathered aside and replace the current ones only when every descriptor could be
// parsed, so a malformed one leaves the earlier columns in place. An `nfieldn` of 0 succeeds with
// no columns.
bool ListExport::readColumns() {
    Station& station = run_.station();
    std::vector<ListColumn> columns;
    for (int number = 1; number <= get("nfieldn").integer(); ++number) {
        const QString descriptor = get("cFldtype" + QString::number(number)).text();
        const auto column = ListColumn::parse(descriptor, number);
        if (!column) {
            station.ports().dialogs.showWaitWindow(
                station.text("W欄位設定格式錯誤!", "WField is set to the malformed!") + descriptor, true);
            return false;
        }
        columns.push_back(*column);
    }
    variables_.columns = std::move(columns);
    return true;
}

void ListExport::startCounters() {
    for (const char* counter : {"npage", "ncounter", "nsubcounter", "nsubno"})
        set(counter, 0);
    const int rowsPerPage = run_.station().settings().number(setting::listExportRowsPerPage);
    set("nejectrow", rowsPerPage > 0 ? rowsPerPage : usualRowsPerPage);
    QString captions;
    QString rules;
    for (const ListColumn& column : variables_.columns) {
        if (column.isHidden())
            continue;
        captions += column.caption.text() + '!';
        // Each rule is as long as its caption plus one separator, so the two lines match in width:
        // the captions "Name" and "Qty" give "Name!Qty!" above "====!====".
        rules += QString(big5::width(column.caption.text()), '=') + (&column == &variables_.columns.back() ? '=' : '!');
    }
    set("ccontent", captions);
    set("cside", rules);
    set("cside1", QString(big5::width(captions), '='));
    set("cside2", QString(big5::width(captions), '-'));
}

// Groups are found by comparing the first column's value with that of the row before, so the
// cursor has to be ordered by it. Keys A, A, B give a subtotal after the second row and another at
// the end, while A, B, A would give three groups.
void ListExport::writeRows(Cursor& rows) {
    Station& station = run_.station();
    const Progress progress(station, station.text("資料轉檔中", "Converting"));
    // Asked anew each time, since a hook may change `cSubmark` or the columns between rows.
    const auto isGrouped = [&] { return get("cSubmark").integer() > 0 && !variables_.columns.empty(); };
    const auto groupKey = [&] {
        return isGrouped() ? evaluate(variables_.columns.front().expression.text()) : Value();
    };
    Value key = groupKey();
    bool isFirstOfGroup = true;
    while (!rows.eof()) {
        // The exception passes `exceloff` by, so a cancelled export saves no file.
        if (!progress(rows.position(), rows.count()))
            throw Error(station.text("轉檔已取消", "The conversion was cancelled"));
        // The end condition is tested before the row is written, whereas `cexitmark` is looked at
        // after the row and any subtotal that follows it.
        if (!get("cEndstatus").isEmpty() && evaluate(get("cEndstatus").text()).flag())
            break;
        writeRow(isFirstOfGroup);
        rows.skip();
        // The end of the cursor is tested first, so that this comparison evaluates no key there.
        // Without grouping the flag stays false, and `cSubmark` then blanks no columns either.
        isFirstOfGroup = isGrouped() && (rows.eof() || groupKey() != key);
        if (isFirstOfGroup) {
            endGroup();
            key = groupKey();
        }
        if (get("cexitmark").text() == "1")
            break;
    }
}

// In all but the first row of a group, the first `cSubmark` columns are written as "NULL", which
// leaves their cells without a value. With two columns and a `cSubmark` of 1, a later row reads
// "#11,10,NULL#11,10,amount#".
void ListExport::writeRow(bool isFirstOfGroup) {
    count("ncounter");
    count("nsubcounter");
    const int repeated = isFirstOfGroup ? 0 : get("cSubmark").integer();
    QString markup = "#";
    for (const ListColumn& column : variables_.columns)
        markup += cellMarkup(column, column.number.integer() <= repeated ? "NULL" : column.expression.text());
    set("lcdatastr", markup);
    set("csavedata", markup);
    // The `cPlistprg` hook changes a row by rewriting `csavedata`; that text is taken over only
    // when a hook ran.
    if (runHook("cPlistprg"))
        set("lcdatastr", get("csavedata"));
    listdata(get("nfieldn").integer(), get("lcdatastr").text(), get("nlinetype").integer());
    // This hook runs before the row's amounts are added, so the sums it can read stop at the row
    // before.
    runHook("cListprg");
    // By index, since an expression may call what changes the columns.
    for (size_t index = 0; index < variables_.columns.size(); ++index) {
        // A copy, because a reference into the vector could dangle once the expression runs;
        // `at()` below throws if the column has gone meanwhile.
        const ListColumn column = variables_.columns[index];
        if (!column.isSummed())
            continue;
        // Amounts are rounded before they are added: with no decimals, 1.4 and 1.4 sum to 2, not
        // to 2.8.
        const Decimal amount = evaluate(column.expression.text()).number().rounded(column.decimals.integer());
        variables_.columns.at(index).groupSum = column.groupSum.number() + amount;
        variables_.columns.at(index).totalSum = column.totalSum.number() + amount;
    }
}

// "*" asks for the built-in subtotal row, a name runs that program, and an empty variable prints
// nothing. The sums and the group's row count are reset only afterwards, because the subtotal
// reads them, and they are reset even when nothing was printed.
void ListExport::endGroup() {
    count("nsubno");
    if (get("cSubtotprg") == "*")
        eprint_s();
    else
        runHook("cSubtotprg");
    for (ListColumn& column : variables_.columns)
        column.groupSum = 0;
    set("nsubcounter", 0);
}

void ListExport::excelon(bool visible) {
    // A workbook still open from an earlier call is dropped here without being saved.
    variables_.oMyexcel = std::make_unique<SheetObject>();
    sheet().dateFormat = run_.station().dateFormat();
    visible_ = visible;
    set("nrow", 1);
}

// The total row or the end hook runs first, while the sheet, the columns and their sums still
// exist.
void ListExport::exceloff(bool visible) {
    if (get("cEndprg") == "*")
        eprint_e();
    else
        runHook("cEndprg");
    // The sheet is moved out so that all shared state can be cleared before saving; a failure to
    // save or open then leaves no half-finished list behind.
    const report::Sheet complete = std::move(sheet());
    for (const char* name :
         {"cTitleprg", "cFuncprg", "cHeadprg", "cContentprg", "cBelowprg", "cSubtotprg", "cSubmark", "cEndprg"})
        set(name, "");
    variables_.columns.clear();
    variables_.oMyexcel.reset();
    compiled_.clear();
    // When neither call asked for a visible workbook, no file is written here.
    if (visible || visible_) {
        const QString path = outputPath(run_.station(), run_.station().temporaryPath() + ".xlsx");
        complete.save(path);
        openDocument(run_.station(), path);
    }
}

// A hook that is set replaces the built-in title or function line. The head lines and captions
// work the other way round: their hooks run only when `nheadline` or `ncontentline` is 0 or less.
void ListExport::listtitle() {
    set("npgrow", 0);
    if (!runHook("cTitleprg"))
        writeCompanyBlock();
    if (!runHook("cFuncprg"))
        centre(writeLine(get("nmidcol").integer(), get("cfunction").text(), "12", 14));
    for (int number = 1; number <= get("nheadline").integer(); ++number) {
        const QString line = get("cHead" + QString::number(number)).text();
        // A leading '!' asks for wrapping and is not printed itself.
        const bool wraps = line.startsWith('!');
        writeLine(1, line.mid(wraps ? 1 : 0), "11", usualSize).look.wraps = wraps;
    }
    if (get("nheadline").integer() <= 0)
        runHook("cHeadprg");
    // A program may call `listtitle` without `eprint`, so the columns are read below if there are
    // none yet; when a descriptor is malformed, the caption row is left out.
    if (get("ncontentline").integer() <= 0)
        runHook("cContentprg");
    else if (!variables_.columns.empty() || readColumns())
        writeCaptions();
}

void ListExport::writeCompanyBlock() {
    const Station& station = run_.station();
    const auto trimmed = [&](const char* name) { return get(name).text().trimmed(); };
    const int middle = get("nmidcol").integer();
    centre(writeLine(middle, trimmed("_xtitle"), "12", 18));
    if (!trimmed("_xaddress").isEmpty())
        centre(writeLine(middle, trimmed("_xaddress") + "     TEL:" + trimmed("_xtel") + "     FAX:" + trimmed("_xfax"),
                         "11", 9));
    writeLine(1, "列印日期:" + station.today().toString(station.dateFormat()) + "/頁次:" + get("npage").text(), "11",
              10);
}

void ListExport::writeCaptions() {
    for (const ListColumn& column : variables_.columns) {
        Entry& entry = sheet().at(get("nrow").integer(), column.number.integer());
        entry.value = column.caption;
        setLettering(entry, column.captionStyle.text(), column.captionSize.integer());
        entry.look.style.borders = {thin, medium, thin, medium};
    }
    nextRow();
}

Entry& ListExport::writeLine(int column, const QString& text, const QString& style, int size) {
    // An `nmidcol` that was never set is 0, which is raised to the first column. The returned
    // entry still belongs to the row just written, although `nrow` has moved on.
    Entry& entry = sheet().at(get("nrow").integer(), std::max(1, column));
    entry.value = text;
    setLettering(entry, style, size);
    nextRow();
    return entry;
}

// Splitting "#a#b#" gives an empty text, "a", "b" and another empty text; the first is dropped,
// and the loop stops at the first empty cell or at `cellCount`. A cell that is to stay blank
// therefore needs "@" to hold its place, and a '#' within an expression would start a new cell.
void ListExport::listdata(int cellCount, const QString& markup, int lineType) {
    const QStringList cells = markup.split('#').mid(1);
    // Read once, so that an expression which changes `nrow` cannot spread the cells over several
    // rows.
    const int row = get("nrow").integer();
    for (int column = 1; column <= cellCount && !cells.value(column - 1).isEmpty(); ++column) {
        const QString& cell = cells[column - 1];
        const std::optional<Value> value = cell == "@" ? std::nullopt : valueOfCell(cell.mid(6));
        Entry& entry = sheet().at(row, column);
        // A cell without a value of its own keeps what the sheet already holds there.
        entry.value = value.value_or(entry.value);
        entry.look.style.borders = bordersOf(lineType, column == 1, column == cellCount);
        if (isStyleDigit(cell, 0) && isStyleDigit(cell, 1))
            setLettering(entry, cell, cell.mid(3, 2).toInt());
        if (lineType < 0 && cell != "@") {
            entry.look.wraps = true;
            entry.look.style.verticalAlign = report::VerticalAlign::Top;
        }
    }
    // The blank keeps a long last text from running on beyond the frame.
    if (lineType != noLines && lineType != noLinesButWrapped)
        sheet().at(row, cellCount + 1).value = " ";
    nextRow();
}

// The first character chooses the reading: "$150.00" is a number, "@Total" the literal text
// "Total", '!' a date in the station's format, and anything else a script expression. A date that
// cannot be parsed becomes the blank date.
std::optional<Value> ListExport::valueOfCell(const QString& written) {
    if (big5::trimmedRight(written) == "NULL" || written.trimmed().isEmpty())
        return std::nullopt;
    const QString rest = written.mid(1);
    if (written.startsWith('$'))
        return Decimal::leading(rest.trimmed());
    if (written.startsWith('@'))
        return rest;
    if (written.startsWith('!'))
        return Date::parse(rest, run_.station().dateFormat()).value_or(Date());
    return evaluate(written);
}

// `firstColumn` counts from 1, and past the last column the result is empty. Columns that are not
// summed still give a "NULL" cell, which keeps the later sums under their own columns; a sum of
// 150 with two decimals becomes "$150.00".
QString ListExport::sumsMarkup(size_t firstColumn, Value ListColumn::*sum) const {
    QString markup;
    for (size_t index = firstColumn - 1; index < variables_.columns.size(); ++index) {
        const ListColumn& column = variables_.columns[index];
        markup +=
            cellMarkup(column, column.isSummed() ? '$' + (column.*sum).number().toString(column.decimals.integer())
                                                 : QString("NULL"));
    }
    return markup;
}

// The first cell is left blank, the label takes the second column's lettering, and sums follow
// from the third column on. With fewer than two columns an empty `ListColumn` stands in, so that
// the vector is not read out of range.
void ListExport::eprint_s() {
    const auto& columns = variables_.columns;
    const QString label =
        run_.station().text("@小計:共%1 筆", "@Subtotal:%1 records").arg(get("nsubcounter").integer(), 4);
    listdata(static_cast<int>(columns.size()),
             "#@#" + cellMarkup(columns.size() > 1 ? columns[1] : ListColumn(), label) +
                 sumsMarkup(3, &ListColumn::groupSum),
             get("nlinetype").integer() == noLines ? noLines : boxedRow);
}

// The label sits in the first column here, so sums start from the second; it counts all rows in
// `ncounter`, where the subtotal uses `nsubcounter`.
void ListExport::eprint_e() {
    const auto& columns = variables_.columns;
    const QString label = run_.station().text("@總計:共%1 筆", "@Total:%1 records").arg(get("ncounter").integer(), 4);
    listdata(static_cast<int>(columns.size()),
             '#' + cellMarkup(columns.empty() ? ListColumn() : columns[0], label) +
                 sumsMarkup(2, &ListColumn::totalSum),
             boxedRow);
}

// The markup holds seven cells, hence the limit; with an `nfieldn` of 3 only the first three are
// written.
void ListExport::eprint_l() {
    listdata(std::min(7, get("nfieldn").integer()), "#@#11,11,ctmname#@#@#@#@#@#", boxedRow);
}

report::Sheet& ListExport::sheet() {
    if (!variables_.oMyexcel)
        throw Error("尚未以 excelon 開啟工作表");
    return variables_.oMyexcel->sheet;
}

// Each expression text is compiled once and kept until `exceloff`. The compiled form is copied for
// the call, since the script may itself run `exceloff`, which empties the cache.
Value ListExport::evaluate(const QString& expression) {
    auto compiled = compiled_.find(expression);
    if (compiled == compiled_.end())
        compiled = compiled_.emplace(expression, run_.host().compile(expression)).first;
    ScriptScope scope;
    return run_.host().evaluate(Expression(compiled->second), scope);
}

// A program file takes precedence over a procedure of the same name. A false result lets the
// caller write its built-in block, while a name that matches neither is an error.
bool ListExport::runHook(const char* hook) {
    const QString name = get(hook).text().trimmed();
    if (name.isEmpty())
        return false;
    ScriptScope scope;
    if (const auto path = findProgram(run_.station(), name))
        run_.host().run(readProgram(*path), "prg/" + name + ".js", scope);
    else if (run_.host().procedureNames().contains(name.toLower()))
        run_.host().runCommand(name + "()", scope);
    else
        throw Error(QString("找不到 %1 指定的程式 %2").arg(hook, name));
    return true;
}

// Goes through the host rather than to `variables_`, so names outside the list's own, such as
// `_xtitle`, are read the same way; an unknown name gives an empty value.
Value ListExport::get(const QString& name) const {
    return run_.host().variable(name).value_or(Value());
}

void ListExport::set(const QString& name, const Value& value) {
    run_.host().setVariable(name, value);
}

// `nrow` is the place in the sheet and `npgrow` the rows since `listtitle` last began, so both
// have to move together.
void ListExport::nextRow() {
    count("nrow");
    count("npgrow");
}

} // namespace nv
