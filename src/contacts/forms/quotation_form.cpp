/*
 * Defines the quotation window with the small dialogs that its buttons open, its search and its
 * lists. Typing in the head or the lines calls handlers that fill in what depends on the change
 * and then, where amounts are concerned, go through `totals()`, which works out the figures and
 * redraws. A button passes the current line or a set of rows to a dialog, and the window applies
 * the result. Prices, tax and totals come from shared rule functions, which work on the same head
 * and lines and mostly take `rules_`, read from the settings once at opening.
 */
#include "contacts/forms/quotation_form.h"

#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "contacts/rules/quotations.h"
#include "core/conversions/number_pictures.h"

#include <QComboBox>

namespace nv {
namespace {

/// Quotations to customers: the offer, its lines of goods, and its figures.
class quot : public EntryForm {
public:
    // `rules_` is set after the base class, whose `settings()` it reads, and before the body,
    // where the layout asks it whether the tax is typed.
    explicit quot(const Opening& opening)
        : EntryForm(opening, {.caption = "報價文件管理系統",
                              .master = "quot_v",
                              .keys = codes::quotations,
                              .details = {"qitem_v"},
                              .numbering = &numbering::quotations,
                              .searchWindow = "quosfmt",
                              .browseWindow = "lookquotbrs",
                              .printWindow = "pquot",
                              .afterBrowse = WithoutKey::ShowsFirst}),
          rules_(QuotationRules::of(settings())) {
        setAnchor(2);
        layOutHeader(body().card());
        body().fill(lineGrid());
        body().line({&button("qtqtybtn", "數量換算", [this] { askQuantity(); }).whileEditing(),
                     &button("cqpribtn", "折扣計算", [this] { askDiscount(); }).whileEditing(),
                     &button("lookcqpribtn", "歷史報價", [this] { askEarlierPrice(); }).whileEditing(),
                     &button("goodsbtn", "多筆品項", [this] { addSeveralGoods(); }).whileEditing()},
                    {});
        layOutTotals(body().card());
    }

private:
    // The name must be the one given under `.details` in the setup.
    Cursor& items() { return lines("qitem_v"); }

    void layOutHeader(Panel& sheet) {
        Entry& customer = code("ctmno", "客戶代號", codes::customers).onChange([this] { customerChosen(); });
        // The result is missing when the search is closed without a choice, and may also be empty;
        // in both cases the customer code stays.
        scmdbtn& findCustomer = button("ctmbtn", ".....", [this, &customer] {
                                    if (const auto found = run("ctmsfmt"); found && !found->isEmpty())
                                        customer.enter(*found);
                                }).whileEditing();
        sheet.row(keyBox("報價單號"), date("datadate", "報價日期").todayWhenEmpty(),
                  options("taxmark", "稅    別", {"三聯", "二聯", "零稅"}).onChange([this] { totals(); }));
        // The customer's side and the terms beside it are two columns, so that Enter goes down the one and then the
        // other.
        const std::vector<Panel*> sides = sheet.columns({1, 0});
        sides[0]->row(customer.with(findCustomer).with(lookup({}, codes::customers, "ctmname").chars(30)).span(2));
        sides[0]->row(box("vaidity", "有效日期").phrases(), box("payment", "付款方式").phrases());
        sides[0]->row(memo("rem", "備    註", 2).phrases().span(2));
        combo& currency = choice("curtype", "幣    別").from("currency", "curtype", "curtype", "curname");
        // One choice can reach `currencyChosen()` twice, on leaving the box and through the signal
        // below. That does no harm, since a rate that has been filled in is not looked up again.
        currency.onLeave([this] { currencyChosen(); }).visibleWhen([this] { return showsCurrency(); });
        // A currency chosen from the list counts even when it is the one shown already.
        connect(currency.comboBox(), &QComboBox::activated, this, [this] { act([this] { currencyChosen(); }); });
        sides[1]->row(box("discrate", "折    扣").with(note("％")));
        sides[1]->row(currency);
        sides[1]->row(box("exrate", "匯率NT$").mask("99999.9999").visibleWhen([this] { return showsCurrency(); }));
    }

    // Profit and amount are computed from the row as it is drawn and are not boxes to type in. The
    // decimals of the price and quantity masks follow the settings. A change in the grid runs
    // `totals()`, so the figures below keep up with the lines.
    xbrowse& lineGrid() {
        Entry& goods = code("goodno", "品項代號", codes::goods).chars(14).onChange([this] { goodsChosen(); });
        const QString prices = ninesMask(14, setting::priceDecimals);
        return grid(items())
            .columns(
                lineNumber(), goods, lookup("品項名稱", codes::goods, "goodname").chars(22),
                lookup("單位", codes::goods, "unit").chars(5),
                box("tradeqty", "數    量").mask(ninesMask(13, setting::quantityDecimals)),
                box("saleprice", "單    價").mask(prices), box("cost", "單位成本").mask(prices),
                computed("unitprofit N(14,5)", "單位毛利", unitProfit).mask(prices),
                computed("lineamount N(14,4)", "金    額", [this](const Row& line) { return lineAmount(line, rules_); })
                    .mask(amountMask()))
            .visibleRows(7)
            .onChange([this] { totals(); });
    }

    void layOutTotals(Panel& sheet) {
        const QString amounts = amountMask();
        // The same rule opens the box and shows the rate button, so the two appear as ways to
        // enter one tax. The button for net prices beside them depends on a setting of its own.
        Entry& tax = box("tax", "稅    金").mask(getimk(14, 0)).readOnlyWhen([this] { return !rules_.taxTyped; });
        tax.onChange([this] { totals(); });
        scmdbtn& rate = button("qtaxbtn", "稅率", [this] { askTaxRate(); }).whileEditing();
        rate.setVisible(rules_.taxTyped);
        scmdbtn& net = button("netbtn", "含稅轉未稅", [this] { toNetPrices(); }).whileEditing();
        net.setVisible(settings().isOn(setting::quotationNetPriceButton));
        sheet.row(box("amount", "報價小計").mask(amounts).readOnly(), tax.with(rate).with(net),
                  box("tamount", "合    計").mask(amounts).readOnly());
        sheet.row(box("totcost", "成本小計").mask(amounts).readOnly(),
                  box("totprofit", "毛    利").mask(amounts).readOnly(), box("prate", "毛利率").readOnly());
    }

    /// `cAmopic`: the totals show fourteen nines with the decimals of total prices, as the quotation list does.
    QString amountMask() const { return ninesMask(14, setting::totalDecimals); }

    bool showsCurrency() const { return settings().isOn(setting::quotationShowsCurrency); }

    void started() override { startQuotation(head(), settings(), station().today()); }

    // Completes the head and the lines together under the same rules that `totals()` uses.
    void prepare() override { completeQuotation(head(), items(), rules_); }

    // The figures are written to the head first and drawn afterwards; the other way round, the
    // window would show the old ones.
    void totals() {
        totalQuotation(head(), items(), rules_);
        refresh();
    }

    // Terms that are already filled in stay, also when the customer changes. The lines are not
    // touched, so prices quoted for the earlier customer remain.
    void customerChosen() {
        const std::optional<Row> customer = store().find("ctm", "ctmno", head()["ctmno"]);
        if (customer && head().isBlank("payment"))
            head().set("payment", paymentTerms(*customer));
    }

    /// A quotation without a rate takes the rate of its currency.
    void currencyChosen() {
        // Outside editing, a visit to the box must not alter the record. A typed rate also wins:
        // with 32.5 in `exrate`, a switch to another currency keeps 32.5 until the box is emptied.
        if (isEditing() && head().isBlank("exrate") && !head().isBlank("curtype"))
            head().set("exrate", store().lookUp("currency", "curtype", head()["curtype"], "exrate"));
    }

    // The price depends on the customer in the head at this moment, so the customer is best chosen
    // before the goods. A code that is not found leaves the line as typed, and the totals are
    // still worked out.
    void goodsChosen() {
        Row& line = items().current();
        if (const std::optional<Row> goods = store().find("goods", "goodno", line["goodno"]))
            fillFromGoods(line, *goods, quotedPrice(store(), settings(), head().text("ctmno"), *goods));
        totals();
    }

    // Gives the buttons a line that has goods, or stops them with a message before a dialog opens.
    // The reference points into the rows, so a change made through it changes the quotation.
    Row& currentLine() {
        if (items().eof() || items().current().isBlank("goodno"))
            throw Refusal(station().text("W請先輸入品項代號", "WPlease enter the goods first"));
        return items().current();
    }

    void askQuantity() {
        Row& line = currentLine();
        // A real copy, taken before the dialog opens, because `getqtqty` writes each box straight
        // into this line. On cancel the five unit fields are put back from it. A box added to that
        // dialog needs its field in this list, or a cancelled entry would stay.
        const Row before = line;
        if (run("getqtqty", {.rows = &items()}))
            line.set("tradeqty", quantityFromUnits(line));
        else
            for (const char* field : {"pqty1", "pqty2", "pqty4", "pquan1", "pquan2"})
                line.set(field, before[field]);
        totals();
    }

    void askDiscount() {
        Row& line = currentLine();
        // The dialog opens with the line's present discount. Without a result the line is not
        // changed, though the totals run in either case.
        if (const auto discount = run("getcqpri", {.arguments = {line["discrate"]}}))
            applyDiscount(line, discount->number(), rules_);
        totals();
    }

    void askEarlierPrice() {
        Row& line = currentLine();
        // The rows are local and passed by address, which works because `run()` gives its result
        // before this method ends.
        Cursor history = priceHistory(store(), head().text("ctmno"), line.text("goodno"));
        if (history.isEmpty())
            throw Refusal(station().text("S此客戶無此品項的報價記錄", "SNo earlier price for these goods"));
        // The list returns the price itself, not a key, so the result goes straight into the line.
        if (const auto chosen = run("lookcqpri", {.rows = &history}); chosen && !chosen->isEmpty())
            line.set("saleprice", chosen->number());
        totals();
    }

    // The tax is taken from the subtotal as it now stands, then treated like a typed one: set in
    // the head and followed by `totals()`.
    void askTaxRate() {
        if (const auto rate = run("getqtax"))
            head().set("tax", taxAtRate(head().number("amount"), rate->number()));
        totals();
    }

    void toNetPrices() {
        if (!station().confirms(station().text("Y是否將含稅單價轉為未稅單價", "YTurn prices with tax into net prices")))
            return;
        // `refresh()` follows directly, without `totals()`, so the window shows the figures that
        // the conversion leaves in the head.
        convertToNetPrices(head(), items(), rules_);
        refresh();
    }

    /// Goods ticked in a list become lines at the end.
    void addSeveralGoods() {
        // The dialog records ticks and quantities in these rows, which are dropped at the end of
        // the method. A cancelled choice therefore leaves the quotation as it was.
        Cursor offered = goodsOnOffer(store());
        if (!run("qgoodsel", {.rows = &offered}))
            return;
        addTickedGoods(store(), settings(), head(), items(), offered, rules_);
        // Adding moves through the lines, so the grid is set back to the first one before the
        // figures are drawn.
        items().goTop();
        totals();
    }

    QuotationRules rules_;
};

/// The tax as a rate of the subtotal.
class getqtax : public stdforms {
public:
    explicit getqtax(const Opening& opening) : stdforms(opening, "稅率計算") {
        Entry& rate = box("taxrate N(6,2)", "稅    率").mask("999.99").initial(Decimal(5)).with(note("%"));
        body().card().row(rate);
        // The result is the percentage as typed, 5 and not 0.05, and `askTaxRate()` hands it on in
        // that form.
        footer().lineAtRight(okButton([this, &rate] { finish(rate.value()); }), cancelButton());
    }
};

/// A line's quantity from large, middle and loose units. It edits the current line of the rows it is given.
class getqtqty : public stdforms {
public:
    explicit getqtqty(const Opening& opening) : stdforms(opening, "數量換算") {
        if (!request().rows)
            throw Error("此視窗須由報價明細開啟:" + name());
        Cursor& lines = *request().rows;
        // Ties the boxes to the current line, so typing changes it at once and the computed total
        // can follow. Confirming returns no quantity, just the sign that the entries count; the
        // opener then works out the quantity from the line.
        setRecord(lines);
        const Row& line = lines.current();
        // The captions are read once at opening. The contents of both larger units and the loose
        // quantity are labelled with the line's base unit.
        Panel& sheet = body().card(line.text("goodno").trimmed());
        sheet.row(box("pqty1", "大單位數量").with(label(line.text("punit1").trimmed())),
                  box("pquan1", "每大單位含").with(label(line.text("unit").trimmed())));
        sheet.row(box("pqty2", "中單位數量").with(label(line.text("punit2").trimmed())),
                  box("pquan2", "每中單位含").with(label(line.text("unit").trimmed())));
        sheet.row(box("pqty4", "零星數量").with(label(line.text("unit").trimmed())),
                  computed("total N(13,3)", "合計數量", [](const Row& row) { return quantityFromUnits(row); }));
        footer().lineAtRight(okButton([this] { finish(true); }), cancelButton());
    }
};

/// A discount in percent of the standard price.
class getcqpri : public stdforms {
public:
    explicit getcqpri(const Opening& opening) : stdforms(opening, "折扣計算") {
        const Value given = request().argument(0);
        // A line without a discount passes 0, which would mean a price of nothing, so the box then
        // starts at 100, the full standard price. An 85 given by the line is kept as 85.
        Entry& discount = box("discrate N(10,4)", "折扣比率")
                              .mask("9999999.99")
                              .initial(given.number().isZero() ? Decimal(100) : given.number())
                              .with(note("% (85 表標準售價的八五折)"));
        body().card().row(discount);
        footer().lineAtRight(okButton([this, &discount] { finish(discount.value()); }), cancelButton());
    }
};

/// Goods to tick, each with its quantity, for a quotation to take at once.
class qgoodsel : public stdforms {
public:
    explicit qgoodsel(const Opening& opening) : stdforms(opening, "品項多筆選取視窗") {
        if (!request().rows)
            throw Error("沒有可選取的資料");
        Cursor& rows = *request().rows;
        // The quantity and the tick are the two columns open to input. They are written to the
        // opener's rows, where `addSeveralGoods()` finds them after this window closes.
        body().fill(grid(rows)
                        .columns(box("goodno", "品項代號").readOnly(), box("goodname", "品項名稱").chars(24).readOnly(),
                                 box("spec", "品項規格").chars(16).readOnly(), box("unit", "單位").readOnly(),
                                 box("listprice", "標準售價").mask(ninesMask(14, setting::priceDecimals)).readOnly(),
                                 box("tradeqty", "數量").mask(ninesMask(13, setting::quantityDecimals)),
                                 tick("selmark", "選取"))
                        .fixedRows()
                        .visibleRows(14));
        footer().lineAtRight(okButton([this] { finish(true); }), cancelButton());
    }
};

/// Finds a quotation by its number, or among those of a period and a customer.
void quosfmt(SearchDialog& dialog) {
    const Date today = dialog.station().today();
    Range& period = dialog.range("報價日期 從:").initial(today, today);
    Entry& customer = dialog.code("ctmno C(10)", "客戶代號", codes::customers);
    // Captures the dialog and the box by name; both are references to objects that outlast this
    // function.
    scmdbtn& findCustomer = dialog.button("ctmbtn", ".....", [&dialog, &customer] {
        if (const auto found = dialog.run("ctmsfmt"); found && !found->isEmpty())
            customer.enter(*found);
    });
    Entry& number = dialog.code("quotno C(10)", "報價單號", codes::quotations);
    dialog.criteria().row(dialog.byKey(number, {&period, &customer}));
    dialog.criteria().row(period);
    dialog.criteria().row(customer.with(findCustomer).with(dialog.lookup({}, codes::customers, "ctmname", "ctmno")));
    // The period and the customer are read when the search runs. A new criterion has to be added
    // here and to the list given to `byKey()`.
    dialog.lists("lookquot", [&] {
        return quotationsDated(dialog.store(), period.from().date(), period.to().date(), customer.text());
    });
}

} // namespace

void registerQuotationWindows(Registry& registry) {
    registry.add<quot>("quot");
    registry.add<getqtax>("getqtax");
    registry.add<getqtqty>("getqtqty");
    registry.add<getcqpri>("getcqpri");
    registry.add<qgoodsel>("qgoodsel");
    registry.add<SearchDialog>("quosfmt", "報價文件查詢處理", quosfmt);
    registry.add<ListWindow>("lookquot", ListSetup{"報價文件資料瀏覽",
                                                   {{"報價單號", "quotno"},
                                                    {"報價日期", "datadate"},
                                                    {"客戶代號", "ctmno"},
                                                    {"客戶名稱", "ctmname"},
                                                    {"報價小計", "amount"},
                                                    {"稅金", "tax"},
                                                    {"合計", "tamount"},
                                                    {"有效日期", "vaidity"}}});
    // `.result` decides what a chosen line hands back. `askEarlierPrice()` counts on the price, so
    // this function and that method have to change together.
    registry.add<ListWindow>("lookcqpri", ListSetup{.caption = "歷史報價查詢視窗",
                                                    .columns = {{"報價單號", "quotno"},
                                                                {"報價日期", "datadate"},
                                                                {"客戶名稱", "ctmname"},
                                                                {"單價", "saleprice"}},
                                                    .result = [](const Row& line) { return line["saleprice"]; }});
}

} // namespace nv
