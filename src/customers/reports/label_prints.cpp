/*
 * Sets up the windows that print mailing labels of customers and prospects, and the prospects'
 * list with its SMS file. Each form function lays out its boxes once and leaves the form a
 * callback, which reads the boxes, selects the rows and returns the reports. For labels, a copies
 * editor runs on the selected rows before the report is made, and the label stream then reads the
 * same cursor, so that order must stay. A callback returns no reports when the clerk cancels the
 * editor, or when the SMS file has been delivered instead.
 */
#include "customers/reports/label_prints.h"

#include "classes/forms/print_form.h"
#include "core/reporting/office_documents.h"
#include "customers/forms/address_pad.h"
#include "customers/forms/condition_block.h"
#include "customers/forms/customer_filters.h"
#include "customers/forms/selection_editor.h"
#include "customers/reports/customer_list_print.h"
#include "customers/rules/customer_lists.h"
#include "customers/rules/labels.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// The company's title as the label layouts know it: `xTitle` is `_xtitle`, and so on.
std::map<QString, Value> senderVariables(const Settings& settings, const QStringList& names) {
    std::map<QString, Value> variables;
    // Only the setting's name is lowered: "Eaddress1" is read from `_xeaddress1` and handed to the
    // layout as `xEaddress1`.
    for (const QString& name : names)
        variables["x" + name] = settings.variable("_x" + name.toLower());
    return variables;
}

void hideExport(PrintForm& form) {
    Control& button = form.control("exportbtn");
    button.setVisible(false);
    button.setEnabled(false);
}

/// Asks for the copies of each row in `editor`; false when the clerk cancels.
bool copiesConfirmed(PrintForm& form, const QString& editor, Cursor& rows) {
    // A sampling run stops at the first operand, so no editor opens and the rows go on as
    // selected. Otherwise the editor gets the address of `rows`, the same cursor from which the
    // callers stream the labels afterwards.
    return form.sampling() || form.run(editor, {.rows = &rows}).has_value();
}

/// The labels as the spreadsheet takes them, five fields a label, each made as it is asked for: the sheet's file is
/// made whole, but the labels are not held beside it.
class SheetRows : public RowList {
public:
    // Keeps a reference and no copy, so `labels` must outlive this object.
    explicit SheetRows(const RowList& labels) : labels_(labels) {}

    const Columns& columns() const override { return *columns_; }
    int count() const override { return labels_.count(); }
    /// The reference holds until the next is asked for.
    const Row& at(int index) const override {
        // One row serves every index, so a caller that needs two labels at once has to copy the
        // first.
        row_.assign(labels_.at(index));
        return row_;
    }

private:
    const RowList& labels_;
    // Must stay declared before `row_`: members are initialised in the order of declaration, and
    // `row_` is built from these columns.
    std::shared_ptr<const Columns> columns_ = std::make_shared<const Columns>(
        std::vector<Field>{Field::parse("ctmno C(10)"), Field::parse("ctmname C(100)"), Field::parse("attention C(30)"),
                           Field::parse("addressc C(120)"), Field::parse("areano C(10)")});
    mutable Row row_{columns_};
};

// Customers' labels

void plabelc(PrintForm& form) {
    hideExport(form);
    const std::vector<Panel*> sides = form.body().columns({1, 0});
    const ConditionBlock conditions(form, *sides[1]);
    Range& codes = form.range("客戶會員 從", codes::customers);
    Entry& address = form.box("addressc C(120)", "公司地址").named("getkey1").chars(40);
    Entry& paper = form.options("paper N(1)", "紙張格式", {"連續標籤紙", "A4 標籤紙"}).named("opkey1");
    Entry& kind = classChoice(form, "ckindno C(10)", "客戶類別").named("combo10");
    Entry& district = districtChoice(form, "placeno C(20)").named("combo11").chars(20);
    Entry& postalCode = postalCodeChoice(form, "areano C(10)").named("combo12");
    sides[0]->card("列印範圍").row(codes).row(address).row(kind).row(district).row(postalCode).row(paper);

    // `conditions` is a local of this function and is copied into the callback; the boxes are
    // references to what the form hands out, so they are read as they stand when the clerk prints.
    form.printsEach([&, conditions] {
        std::vector<Report> reports;
        // Option 2, the A4 sheet, takes `lplabelc`; any other value takes the continuous paper's
        // `lplabelt`. The layout is chosen before the customers are selected, because its fields
        // decide what is read from `ctm`.
        const QString layout = paper.integer() == 2 ? "lplabelc" : "lplabelt";
        const auto customers = labelledCustomers(form.store(), form.settings(),
                                                 {codes.from().text(), codes.to().text(), address.text(), kind.text(),
                                                  district.text(), postalCode.text(), conditions.rows()},
                                                 form.printedFields(layout, "ctm"));
        if (!copiesConfirmed(form, "plabbroc", *customers))
            return reports;
        const QStringList sender{"Etitle", "Title", "Address", "Eaddress1", "Eaddress2", "Mail", "Fax", "Tel"};
        // `prnqty` is the column that `plabbroc` shows as "列印次數", so the stream must be given that
        // name and this very cursor.
        reports.push_back({.layout = layout,
                           .variables = senderVariables(form.settings(), sender),
                           .streamed = std::make_shared<LabelRows>(customers, "prnqty")});
        return reports;
    });
    // The report-to-file button hands the labels to the spreadsheet, without the line of field names.
    form.outputs([&form](const PrintRun& run, const Report& report) {
        // Printing and preview go the usual way; each remaining mode ends at the spreadsheet.
        if (run.mode == PrintMode::Printer || run.mode == PrintMode::Preview) {
            xReport2(form.station(), run, report);
            return;
        }
        // The temporary SheetRows lives until this call returns, and so does what it refers to; it
        // must not be kept for later use.
        openInSpreadsheet(form.station(), SheetRows(report.printed()), FieldNames::LeftOut);
    });
}

/// The copies editors show a label's whole name and address, which the clerk may correct.
constexpr int labelLineBytes = 40;

void plabbroc(stdforms& form, xbrowse& grid) {
    grid.widestColumn(labelLineBytes);
    grid.columns(form.box("ctmno", "客戶會員代號"), form.box("ctmname", "客戶會員名稱").chars(30),
                 form.box("prnqty", "列印次數"), form.box("addressc", " 地址").chars(40),
                 form.box("attention", "連絡人").chars(14));
}

// Prospects

struct ProspectRanges {
    // Pointers to the form's boxes, so that a copy of this struct in a print callback still reads
    // the live form.
    Range* codes;
    Range* created;
    Range* grades;
    Range* markets;
    Entry* source;

    // Reads the boxes at the moment of the call, so it belongs inside the callback. The values
    // fill ProspectCriteria by position: a new or moved member there needs the same change here.
    ProspectCriteria criteria() const {
        return {codes->from().text(),   codes->to().text(),    created->from().date(),
                created->to().date(),   grades->from().text(), grades->to().text(),
                markets->from().text(), markets->to().text(),  source->text()};
    }
};

ProspectRanges prospectRanges(PrintForm& form, Panel& panel, const QString& marketCaption, bool fromLowest) {
    ProspectRanges ranges{
        &form.range("客戶代號 從", codes::prospects), &form.range("建檔日期 從").covering("ctmp", "datadate"),
        &form.range("等        級 從", codes::prospectGrades), &form.range(marketCaption, codes::markets),
        &form.choice("comeinno C(10)", "客戶來源").from("comein", "comeinno", "comeinno", "comename").named("combo1")};
    // `plabelp1` passes false, and its grades and markets start from a blank lower end; `plabelp`
    // passes true and keeps whatever the ranges begin with.
    if (!fromLowest) {
        ranges.grades->fromBox().initial("");
        ranges.markets->fromBox().initial("");
    }
    panel.row(*ranges.codes).row(*ranges.created).row(*ranges.grades).row(*ranges.markets);
    panel.row(ranges.source->with(form.note("(空白表全部)")));
    return ranges;
}

/// The prospect's address that "#1" to "#5" stand for, in a cell of the copies editor.
void expandAddressShortcut(stdforms& form, Cursor& rows) {
    // The order is the meaning of the shortcuts, and must agree with the tip in `plabbrocc`: "#1"
    // is `addressc`, "#3" is `addresss`.
    const QStringList fields{"addressc", "addressr", "addresss", "addresss2", "addresss3"};
    Row& row = rows.current();
    const QString typed = row.text("addressc").trimmed();
    if (!typed.startsWith('#'))
        return;
    const int shortcut = typed.mid(1).toInt();
    // toInt() gives 0 for text that is no number, so "#x" stays as typed. The length test turns
    // away "#01", which would otherwise read as 1.
    if (shortcut < 1 || shortcut > fields.size() || typed.size() != 2)
        return;
    // Read from the stored prospect and not from the row, so "#1" brings back the company's
    // address even after the cell has been overtyped.
    const QString address = form.store().lookUp("ctmp", "ctmno", row["ctmno"], fields[shortcut - 1]).text();
    // The column of the work table is C(40), so a longer address is cut to 40 bytes, the room of
    // twenty Chinese characters.
    row.set("addressc", big5::cut(address, row.columns().field("addressc").width));
}

void plabbrocc(stdforms& form, xbrowse& grid) {
    Cursor& rows = grid.rows();
    // The code goes back into the row in capitals; expandAddressShortcut() looks the prospect up
    // by that value.
    Entry& code = form.box("ctmno", "客 戶 代 號").onChange([&rows] {
        rows.current().set("ctmno", rows.current().text("ctmno").toUpper());
    });
    Entry& address = form.box("addressc", " 地             址")
                         .chars(40)
                         .tip("#1公司地址 #2發票地址 #3送貨地址1 #4貨送地址2 #5送貨地址3")
                         .onLeave([&form, &rows] { expandAddressShortcut(form, rows); });
    // Attached in a statement of its own, because the handler captures `address`, which is not
    // bound until the chain above has ended.
    address.onRightClick([&address] { appendFromAddressPad(address); });
    grid.widestColumn(labelLineBytes);
    grid.columns(code, form.box("ctmname", "  客       戶       名       稱").chars(30), form.box("credit", "列印次數"),
                 address, form.box("attention", "連絡人").chars(14));
}

/// The label work table of `plabelp`: names and addresses cut to the label's 40 bytes, one label each.
Cursor prospectLabelTable(const RowList& prospects) {
    Cursor table = Cursor::of(
        {"ctmno C(10)", "ctmname C(40)", "credit N(10)", "addressc C(40)", "attention C(30)", "areano C(10)"});
    for (int index = 0; index < prospects.count(); ++index) {
        const Row& prospect = prospects.at(index);
        Row& row = table.append();
        // Each of these fields must also be a column of the table above, whose widths set the cut.
        // A field added to `prospectLabelFields` needs a column here.
        for (const QString& field : prospectLabelFields)
            row.set(field, big5::cut(prospect.text(field), row.columns().field(field).width));
        row.set("credit", 1);
    }
    // Appending leaves the last row current, so the table is put back to its first before the
    // editor gets it.
    table.goTop();
    return table;
}

void plabelp(PrintForm& form) {
    hideExport(form);
    Panel& card = form.criteria();
    const ProspectRanges ranges = prospectRanges(form, card, "行  業  別 從", true);
    Entry& paper = form.options("paper N(1)", "紙張格式", {"連續標籤紙", "A4 標籤紙", "自定標籤"})
                       .noted({"1排(10.10*3.8)cm, 版面配置(10.10*3.8)cm", "2排(10*3.8cm,前留1.8cm), 版面配置(A4)",
                               "1排(11*7.7)cm, 版面配置(11*7.7)cm"})
                       .named("opkey1");
    card.row(paper);

    // `ranges` is a local and is copied; its pointers still lead to the form's boxes.
    form.printsEach([&, ranges] {
        std::vector<Report> reports;
        // The labels are laid out from their own table, which holds nothing else.
        auto table = std::make_shared<Cursor>(
            prospectLabelTable(selectedProspects(form.store(), ranges.criteria(), prospectLabelFields)));
        if (!copiesConfirmed(form, "plabbrocc", *table))
            return reports;
        const QStringList layouts{"lplabeltt", "lplabelcc", "lplabelm"};
        const QStringList sender{"Etitle", "Eaddress1", "Eaddress2", "Mail", "Fax", "Tel"};
        // The layouts stand in the order of the paper options: 1 gives index 0, `lplabeltt`, and 3
        // gives index 2, `lplabelm`. A value outside 1 to 3 falls back to the first.
        reports.push_back({.layout = layouts.value(paper.integer() - 1, layouts.front()),
                           .variables = senderVariables(form.settings(), sender),
                           .streamed = std::make_shared<LabelRows>(table, "credit")});
        return reports;
    });
}

void plabelp1(PrintForm& form) {
    Panel& card = form.criteria();
    const ProspectRanges ranges = prospectRanges(form, card, "市場別     從", false);
    Entry& sms = form.tick("sms L", "簡訊檔").named("chkbox1");
    Entry& nameLength = smsNameLengthBox(form).visibleWhen([&sms] { return sms.flag(); });
    card.line(sms, nameLength);

    form.printsEach([&, ranges] {
        std::vector<Report> reports;
        const ProspectCriteria criteria = ranges.criteria();
        // The SMS file writes the name and the mobile number.
        const QStringList fields = withFields(form.printedFields("rpctmp", "ctmp"), {"ctmname", "motel2"});
        Cursor prospects = selectedProspects(form.store(), criteria, fields);
        // Refused before either way out is chosen, so an empty selection yields neither a list nor
        // an SMS file.
        if (prospects.isEmpty())
            throw Refusal("S無資料");
        prospects.addColumn("telmsg C(100)");
        // A sampling run takes the list even when the tick is set, so it writes no file. A run
        // that delivers the file returns no reports; the file is named by the upper end of the
        // creation dates.
        if (sms.flag() && !form.sampling())
            deliverSmsFile(form.station(), prospects, nameLength.integer(), criteria.createdUntil);
        else
            reports.push_back({"rpctmp", std::move(prospects), {{"nTotpage", -1}}});
        return reports;
    });
}

} // namespace

// The names of the two editors must match those passed to copiesConfirmed(), which opens them by
// name. The prospects' two forms are made modeless before their boxes are laid out.
void registerLabelPrints(Registry& registry) {
    registry.add<PrintForm>("plabelc", "客戶會員標籤列印", plabelc);
    registry.add<SelectionEditor>("plabbroc", "客戶會員標籤列印", plabbroc);
    registry.add<PrintForm>("plabelp", "潛在客戶郵寄標籤列印", [](PrintForm& form) {
        form.setKind(WindowKind::Modeless);
        plabelp(form);
    });
    registry.add<SelectionEditor>("plabbrocc", "潛在客戶標籤列印", plabbrocc);
    registry.add<PrintForm>("plabelp1", "潛在客戶統計分析", [](PrintForm& form) {
        form.setKind(WindowKind::Modeless);
        plabelp1(form);
    });
}

} // namespace nv
