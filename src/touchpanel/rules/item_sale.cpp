/*
 * Sells the item behind one menu button. It reads the stored item, has the options chosen, writes
 * the order line, runs the promotions on it, adds the lines of a set meal and hands over to the
 * closing step. The promotions find the line by its key, so it must be in the order with its key
 * before they run. The set lines come after them, so a refused item never has any.
 */
#include "touchpanel/rules/item_sale.h"

#include "touchpanel/rules/closing_step.h"
#include "touchpanel/rules/promotions.h"

namespace nv::touch {

namespace {

namespace panel = setting::panel;

const QString flagsUnreachable = "S 通道無法建立,請重新進入系統";

class ItemSale {
public:
    // The item is looked up here, before `run`. `stored_` has to be declared ahead of `flags_`,
    // which is built from it. An item that is not found sells with blank flags, and its cost then
    // comes from the goods.
    ItemSale(Till& till, const MenuItem& item)
        : till_(till), order_(till.order), source_(till.sources.chosen()), item_(item),
          stored_(failingWith(flagsUnreachable, [&] { return findItem(source_, item.key); })),
          flags_(stored_.value_or(Row(orderingTable("tsmmg").columns))) {}

    /// False when the choice was cancelled.
    bool run() {
        if (flags_.integer("stopmark") == 1)
            throw Refusal("S 此商品已停售");
        // A cancelled choice ends here, before a line is written or a key taken, and skips the
        // closing step.
        const std::optional<Choices> choices = choose();
        if (!choices) {
            order_.opitem_v.goBottom();
            till_.host.showOrder();
            till_.host.focusGrid(GridColumn::First);
            return false;
        }
        // Taken before the line is written, so that putting it back removes the new line after a
        // refusal. The counters in the header are not put back, so the withdrawn line's key is not
        // used again.
        const Cursor linesBefore = order_.opitem_v;
        // A copy: a new price from a promotion reaches the line in the order, not this one. Only
        // its name, keys and group are used below.
        const Row line = writeLine(*choices);
        Touched touched{.name = line.text("goodname2")};
        if (const std::optional<QString> refusal = promote(line)) {
            order_.opitem_v = linesBefore;
            touched.refused = true;
            till_.station.msgbox(*refusal);
        } else {
            writeSetLines(line, *choices);
            // With 3 lines before, the new ones start at index 3: first the item, then what
            // promotions added, then the set lines. The closing step relies on the item being
            // first.
            for (int index = linesBefore.count(); index < order_.opitem_v.count(); ++index)
                touched.lines.push_back(order_.opitem_v.at(index).integer("pkno"));
            touched.keypad = flags_.integer("kbmark") == 1;
            // The keypad works on the current line, which must then be the item and not a line
            // added after it. Otherwise 0 picks the last line.
            touched.currentLine = touched.keypad ? line.integer("pkno") : 0;
        }
        closeTouch(till_, source_, closing::itemButton, touched);
        return true;
    }

private:
    /// An item that has a choice is sold only through a confirmed option window.
    std::optional<Choices> choose() {
        // The item's own number of seasonings goes first; only when it is 0 does the category's
        // count, and the window then offers the category's groups. An item with nothing to choose
        // gets empty choices without a window, while a set meal whose `pakqty` is not above 0 ends
        // as if cancelled.
        OptionRequest request{.item = item_.key, .mobile = till_.variables.xMobilemark};
        int seasonings = flags_.integer("tstqty");
        if (seasonings == 0) {
            const std::optional<Row> category = failingWith(
                flagsUnreachable, [&] { return findCategory(source_, item_.key.ptsmenuno, item_.key.ptskno); });
            if (category) {
                seasonings = category->integer("tstqty");
                request.podatatype = SeasoningSource::Category;
            }
        }
        request.setMeal = flags_.flag("pakmark");
        if (request.setMeal)
            return flags_.integer("pakqty") > 0 ? till_.host.chooseOptions(request) : std::nullopt;
        return seasonings > 0 || flags_.integer("sizeqty") > 0 ? till_.host.chooseOptions(request) : Choices();
    }

    void placeInMenu(Row& line) const {
        line.set("tsmno", item_.key.ptsmenuno).set("tskno", item_.key.ptskno).set("tsgno", item_.key.ptsgno);
    }

    Row writeLine(const Choices& choices) {
        const Row goods = goodsNumbered(source_, item_.pgoodno.trimmed());
        const Decimal basePrice = item_.pprice > 0 ? item_.pprice : goods.number("listprice");
        const Value cost = stored_ ? flags_["cost"] : goods[till_.isOn(panel::standardCost) ? "scost" : "cost"];

        Row& line = order_.appendLine().set("pkno", order_.takeLineKey()).set("bpkno", order_.takeGroupNumber());
        placeInMenu(line);
        line.set("goodno", item_.pgoodno.trimmed()).set("goodname2", item_.pgoodname.trimmed());
        line.set("tradeqty", 1).set("cost", cost);
        line.set("notdis", till_.isOn(panel::itemsMayForbidDiscount) ? flags_.integer("notdis") : 0);
        line.set("smemo", choices.lcSmemo()).set("sizerem", choices.lcSmemon);
        line.set("omemo", choices.lcOmemo()).set("orem", choices.lcOmemon).set("oaddpri", choices.lnOaddprice);
        line.set("pmemo", choices.lcPmemo()).set("pgrem", choices.lcPmemon).set("paddpri", choices.lnPaddprice);
        line.set("rem", choices.lcSmemon.trimmed() + (choices.lcOmemon.isEmpty() ? "" : "/") + choices.lcOmemon);
        // `addUpPrice` reads this and both add prices, so they are set first. With a base price of
        // 50, a size at 60 and seasonings for 5, `saleprice2` is 60 and `saleprice` 65.
        line.set("saleprice2", choices.lnSizeprice.isZero() ? basePrice : choices.lnSizeprice);
        addUpPrice(line);
        if (till_.isOn(panel::customerDiscount) && !line.flag("notdis"))
            takeCustomerDiscount(line);
        return line;
    }

    // A rate of 0 means no discount. A rate of 80 turns 65 into 52. `saleprice2` keeps the
    // undiscounted price, from which a promotion builds its own.
    void takeCustomerDiscount(Row& line) {
        const Decimal rate = customerNumbered(source_, order_.boxes.customer).number("discrate");
        if (!rate.isZero())
            line.set("saleprice", percentOf(line.number("saleprice"), rate, till_.decimals().cPridec));
    }

    /// The message of the promotion that refuses the item, after which no other runs.
    std::optional<QString> promote(const Row& line) {
        // The order matters: the first two can refuse the item and so run before anything is
        // offered. A line they have repriced is marked as promoted and no longer counts towards an
        // add-on or a bundle.
        Promotions promotions(till_, source_, {line.text("tsmno"), item_.key.ptskno, item_.key.ptsgno},
                              line.integer("pkno"));
        if (till_.isOn(panel::timedSale) && !promotions.applyTimedSale())
            return refusedByTimedSale;
        if (till_.isOn(panel::timedPromotion) && !promotions.applyTimedPromotion())
            return refusedByTimedPromotion;
        if (till_.isOn(panel::quantityPromotion))
            promotions.offerAddOn();
        if (till_.isOn(panel::fullAmountPromotion))
            promotions.applyFullAmount();
        if (till_.isOn(panel::bundlePromotion))
            promotions.offerBundle();
        return std::nullopt;
    }

    void writeSetLines(const Row& meal, const Choices& choices) {
        if (choices.setItems.empty())
            return;
        // Lines follow the stored order of groups and items, not the order of choosing.
        for (const Row& group : setGroupsOf(source_, item_.key)) {
            for (const Row& setItem : setItemsOf(source_, group.text("gtstno"))) {
                const ChosenOption* chosen = findChosen(choices.setItems, setItem);
                if (!chosen)
                    continue;
                // A quantity of 0 means none was asked for, and counts as 1.
                const int quantity = chosen->quantity == 0 ? 1 : chosen->quantity;
                // Sharing the meal's group number ties the parts to it. They get no price, as the
                // meal's own line carries the add price.
                Row& line = order_.appendLine().set("pkno", order_.takeLineKey()).set("bpkno", meal["bpkno"]);
                placeInMenu(line);
                line.set("goodno", setItem["goodno"]).set("goodname2", '-' + setItem.text("pkgoodname").trimmed());
                line.set("tradeqty", quantity).set("tradeqty2", quantity);
                line.set("okind", mark::attached).set("pmemo", chosen->code());
            }
        }
    }

    Till& till_;
    Order& order_;
    Source& source_;
    const MenuItem& item_;
    const std::optional<Row> stored_;
    const Row flags_; ///< The stored item, or a row without any.
};

} // namespace

// A button with a blank name leaves the order alone and gives false, as a cancelled choice does.
bool sellItem(Till& till, const MenuItem& item) {
    bool ranToEnd = false;
    if (!item.pgoodname.trimmed().isEmpty())
        till.wholly([&] { ranToEnd = ItemSale(till, item).run(); });
    return ranToEnd;
}

} // namespace nv::touch
