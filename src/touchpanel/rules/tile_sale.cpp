/*
 * Carries out the touch of a goods tile, from the code to the closing step. One `TileSale` serves
 * one touch: it reads the code, raises a line or writes a new one, and then applies batch prices,
 * the stock warning, special goods, components and promotions as the profile allows. What was done
 * is gathered in `touched_`, which `closeTouch` receives at the end. A stopped item leaves by an
 * exception and skips that step, whereas unknown goods and a refused promotion show a message and
 * still reach it.
 */
#include "touchpanel/rules/tile_sale.h"

#include "touchpanel/rules/promotions.h"
#include "touchpanel/rules/tile_pricing.h"

#include <QFileInfo>

namespace nv::touch {

namespace {

namespace panel = setting::panel;

/// The variant of the host that sells assembled goods with their parts.
const QString variantWithComponents = "001";
constexpr int partQuantityWidth = 13;

// Both tests are needed, because `gnote15` has a second use: on component lines it holds the
// quantity for one unit.
bool isAddOn(const Row& line) {
    return kindOf(line) == mark::promoted && line.text("gnote15").trimmed() == usedMark;
}

class TileSale {
public:
    TileSale(Till& till, const TileProfile& profile)
        : till_(till), order_(till.order), profile_(profile),
          source_(profile.onServer ? till.sources.onServer() : till.sources.local), decimals_(till.decimals()) {}

    void run(const QString& code) {
        refuseStopped(code);
        const ReadCode read = readCode(till_, source_, profile_, code);
        if (read.goods)
            sell(code, read);
        else
            till_.station.msgbox("S 無此貨品,請重新輸入");
        closeTouch(till_, source_, profile_.closing, touched_);
    }

private:
    // Tiles without the full rules ignore the setting, even when it is on.
    bool fullRule(const Setting& setting) const { return profile_.fullRules && till_.isOn(setting); }
    Value costOf(const Row& goods) const { return goods[till_.isOn(profile_.standardCost) ? "scost" : "cost"]; }

    void sell(const QString& code, const ReadCode& read) {
        const Row& goods = *read.goods;
        const bool byNumber = goods.text("goodno") == code;
        // The first check in `run` saw only the code as touched. A barcode needs a second one
        // under the goods number it led to.
        if (!byNumber)
            refuseStopped(goods.text("goodno"));
        const Decimal price = tilePrice(till_, source_, profile_, read);
        showPhoto(goods);

        // Copied before any line changes, so that a refused promotion can undo the raise, the new
        // line and its components together. Counters are not part of it, so keys taken meanwhile
        // stay used.
        const Cursor linesBefore = order_.opitem_v;
        Row* existing = lineToRaise(read, price);
        Row& line = existing ? raise(*existing) : writeLine(goods, price, read.remark);
        const int key = line.integer("pkno");
        const Decimal quantity = line.number("tradeqty");
        // Batch prices overwrite the sale price just below, so a discount taken earlier is no
        // longer in it and may be taken again.
        const bool discounted = kindOf(line) == mark::promoted && !fullRule(panel::batchPrices);
        touched_ = {.name = goods.text("goodname"), .currentLine = key, .lines = {key}, .raised = existing != nullptr};
        if (fullRule(panel::batchPrices)) {
            // The tier follows the line's whole quantity after the raise, and its price applies to
            // all units, not just the one added.
            const Decimal tierPrice = batchPrice(goods, quantity);
            line.set("saleprice", tierPrice).set("saleprice2", tierPrice).set("discrate", 100);
        }
        if (fullRule(panel::safetyStockWarning))
            warnOfStock(goods, quantity);
        // Special goods are the goods found, whether by their number or by a barcode.
        if (profile_.fullRules && goods.integer("pgmark") == 1) {
            // The host's form works on the current line, so this line has to be made current
            // first.
            order_.goToLine(key);
            till_.host.handleSpecialGoods();
        }
        // The host may have removed the line of special goods.
        if (!order_.lineWithKey(key))
            return;
        // A raised line already has its components, which `raise` has rescaled; writing them again
        // would double them.
        if (!touched_.raised)
            writeComponents(goods);
        if (!promote(goods, key, discounted)) {
            order_.opitem_v = linesBefore;
            // Only the name survives: the key would point to a line that may no longer exist.
            touched_ = {.name = touched_.name};
            till_.station.msgbox(refusedByTimedPromotion);
        }
    }

    // A row with `gmark` set does not stop the sale. Otherwise the goods are refused from
    // `besdate` through `eesdate`, both days included.
    void refuseStopped(const QString& goodno) {
        const std::optional<Row> stop = profile_.plain ? std::nullopt : source_.first("endsales", {{"goodno", goodno}});
        if (!stop || stop->flag("gmark"))
            return;
        const Date from = stop->date("besdate");
        const Date to = stop->date("eesdate");
        const DateFormat format = till_.station.dateFormat();
        if (from <= till_.station.today() && till_.station.today() <= to)
            throw Refusal(
                QString("S 此商品目前於%1~%2停賣狀態,請選擇其它商品").arg(from.toString(format), to.toString(format)));
    }

    void showPhoto(const Row& goods) {
        if (profile_.plain || !till_.variables.nPshowipicx)
            return;
        const QString photo = till_.station.path(goods.text("photopath").trimmed());
        till_.host.showPhoto(QFileInfo(photo).isFile() ? photo : till_.station.path("emplogo.bmp"));
    }

    /// An add-on has a price of its own, and so has what a composite barcode sells.
    Row* lineToRaise(const ReadCode& read, Decimal price) {
        if (!profile_.accumulates || !till_.isOn(*profile_.accumulates))
            return nullptr;
        for (Row& line : order_.opitem_v) {
            // Labels of the same goods at 50 and 60 stay on separate lines, while a second label
            // at 50 with the same remark raises the first. Without a barcode price, neither price
            // nor remark is compared.
            const bool sameLabel =
                !read.price || (line.number("saleprice") == price && line.text("rem") == read.remark);
            if (line["goodno"] == (*read.goods)["goodno"] && kindOf(line) != mark::attached && !isAddOn(line) &&
                sameLabel)
                return &line;
        }
        return nullptr;
    }

    /// Components follow their line, up to the next line of the same goods.
    Row& raise(Row& raised) {
        const Decimal quantity = raised.set("tradeqty", raised.number("tradeqty") + 1).number("tradeqty");
        // Tells whether the components now passing belong to the raised line, since the same goods
        // may stand on several lines. Lines of other goods leave it unchanged.
        bool ofRaised = true;
        for (Row& line : order_.opitem_v) {
            const bool isComponent = kindOf(line) == mark::attached;
            if (!isComponent && !isAddOn(line) && line["goodno"] == raised["goodno"])
                ofRaised = &line == &raised;
            else if (isComponent && ofRaised && line["prodno"] == raised["goodno"])
                line.set("tradeqty", (line.number("gnote15") * quantity).rounded(decimals_.cQtydec));
        }
        return raised;
    }

    Row& writeLine(const Row& goods, Decimal price, const QString& remark) {
        Row& line = order_.appendLine().set("pkno", order_.takeLineKey()).set("goodno", goods["goodno"]);
        line.set("tradeqty", 1).set("saleprice", price).set("saleprice2", price);
        line.set("rem", remark).set("cost", costOf(goods)).set("stax", goods["stax"]);
        // The amount comes last because it is worked out from the line just filled.
        return profile_.onServer ? line.set("gamount", decimals_.amountOf(line)) : line;
    }

    // `sold` is the quantity of the whole line. With 10 in stock and a safety level of 5, a line
    // of 5 passes and one of 6 warns. The sale goes on either way.
    void warnOfStock(const Row& goods, Decimal sold) {
        const Decimal left = goods.number("quantity") - sold;
        if (left < goods.number("safeqty"))
            till_.station.msgbox(
                QString("S注意!銷售後庫存量: %1 將小於安全庫存").arg(left.toString(decimals_.cQtydec)));
    }

    // Writes the quantities for one unit, which fits because only new lines, with a quantity of 1,
    // get here. Goods marked as assembled but without a `bom` row get no components.
    void writeComponents(const Row& goods) {
        const bool wanted = profile_.onServer ||
                            (till_.variables.xSoftverno == variantWithComponents && fullRule(panel::componentLines));
        const FieldValues ofGoods{{"prodno", goods["goodno"]}};
        if (!wanted || goods.integer("cobmk") != 1 || !source_.first("bom", ofGoods))
            return;
        for (const Row& part : source_.rows("bitem", ofGoods, {"line_no"})) {
            const Value cost = costOf(goodsNumbered(source_, part.text("goodno")));
            const int key = order_.takeLineKey();
            Row& line = order_.opitem_v.append().set("line_no", key).set("pkno", key).set("okind", mark::attached);
            line.set("goodno", part["goodno"]).set("tradeqty", part["bomqty"]).set("cost", cost);
            // What a later raise of the line needs, which the server tile never does.
            if (!profile_.onServer)
                line.set("prodno", goods["goodno"])
                    .set("gnote15",
                         part.number("bomqty").toString(decimals_.cQtydec).rightJustified(partQuantityWidth));
        }
    }

    /// False when the goods may not be sold today.
    bool promote(const Row& goods, int key, bool discounted) {
        Promotions promotions(till_, source_, goods.text("goodno"), key, discounted);
        if (fullRule(panel::tileTimedPromotion) && !promotions.applyTimedPromotion())
            return false;
        if (fullRule(panel::tileQuantityPromotion))
            promotions.offerAddOn();
        return true;
    }

    Till& till_;
    Order& order_;
    const TileProfile& profile_;
    Source& source_;
    const Decimals decimals_;
    // Stays at its defaults when no goods were found, so the closing step then gets no name or
    // line from this sale.
    Touched touched_;
};

} // namespace

// The code is trimmed before use, since `sell` compares it exactly with the goods number.
void sellGoods(Till& till, const TileProfile& profile, const QString& code) {
    if (!code.trimmed().isEmpty())
        till.wholly([&] { TileSale(till, profile).run(code.trimmed()); });
}

} // namespace nv::touch
