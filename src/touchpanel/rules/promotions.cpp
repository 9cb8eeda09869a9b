/*
 * Runs the promotion rules for one line just sold, either of a menu item or of a goods tile. Some
 * methods reprice that line; the add-on and the bundle let the host offer more and append lines of
 * their own. All of them work on the order directly and share the time at which the object was
 * made. The mark in `gnote15` links the last two: lines that earned one are not counted for the
 * other, so whichever is called first has the first claim.
 */
#include "touchpanel/rules/promotions.h"

namespace nv::touch {

namespace {

// The day fields after day1 (Monday) to day7 (Sunday).
constexpr int notOnHolidays = 8;
constexpr int onHolidays = 9;
// Not a day but a switch: it turns a rule that does not hold today from idle into refusing.
constexpr int refusedOnOtherDays = 10;

/// The kind of full-amount rule that prices one item.
constexpr int ruleForOneItem = 2;

} // namespace

// Two keys for one item, because the rule tables call the field `gpkno` and the order lines call
// it `tsgno`.
Promotions::Promotions(Till& till, Source& source, const ItemKey& item, int lineKey)
    : till_(till), source_(source), decimals_(till.decimals()), now_(till.station.now()),
      ofMenuItem_(true), ruleKey_{{"tsmno", item.ptsmenuno}, {"gpkno", item.ptsgno}},
      sameThing_{{"tsmno", item.ptsmenuno}, {"tsgno", item.ptsgno}}, lineKey_(lineKey) {}

// Rules and lines both use `goodno` here, so one key serves for both. `sameThing_` copies
// `ruleKey_`, which must therefore be declared before it.
Promotions::Promotions(Till& till, Source& source, const QString& goodno, int lineKey, bool discounted)
    : till_(till), source_(source), decimals_(till.decimals()), now_(till.station.now()),
      ofMenuItem_(false), ruleKey_{{"goodno", goodno}}, sameThing_(ruleKey_), lineKey_(lineKey),
      discounted_(discounted) {}

// Looked up anew at each use, by key. The line must still be in the order, since the result is not
// checked for null.
Row& Promotions::line() {
    return *till_.order.lineWithKey(lineKey_);
}

/// Both ends count, to the minute. A window that ends before it starts holds at no time.
bool Promotions::isOpen(const Row& rule) const {
    // The hours apply to each day by itself: a rule from the 1st to the 3rd, 10:00 to 14:00, is
    // closed on the 2nd at 15:00.
    const Date today(now_.date());
    const std::pair time{now_.time().hour(), now_.time().minute()};
    return rule.date("begdate") <= today && today <= rule.date("enddate") &&
           std::pair{rule.integer("beghour"), rule.integer("begmin")} <= time &&
           time <= std::pair{rule.integer("endhour"), rule.integer("endmin")};
}

// Checks dates and hours only; the days of the week are left to `dayOf`.
Cursor Promotions::openRules(const QString& table) {
    Cursor rules = source_.rows(table, ruleKey_);
    rules.removeIf([this](const Row& rule) { return !isOpen(rule); });
    return rules;
}

// A rule that names no day holds on every day. For goods the two holiday fields are ignored, and a
// field the table lacks counts as not set.
Promotions::Day Promotions::dayOf(const Row& rule) {
    std::vector<int> days;
    for (int day = 1; day <= refusedOnOtherDays; ++day) {
        const QString field = "day" + QString::number(day);
        const bool counts = ofMenuItem_ || (day != notOnHolidays && day != onHolidays);
        if (counts && rule.has(field) && rule.flag(field))
            days.push_back(day);
    }
    const auto names = [&](int day) { return std::ranges::count(days, day) > 0; };
    const auto isHoliday = [this] { return source_.rows("holitem").locate("holdate", Date(now_.date())); };

    bool holds = days.empty() || names(now_.date().dayOfWeek());
    // On a holiday the holiday fields overrule the weekday. A rule for Mondays and holidays holds
    // on a holiday Wednesday; one that also names `notOnHolidays` does not. The holiday table is
    // read only for rules that name either field.
    if ((names(notOnHolidays) || names(onHolidays)) && isHoliday())
        holds = !names(notOnHolidays);
    return holds ? Day::Holds : names(refusedOnOtherDays) ? Day::Refused : Day::Idle;
}

// Only the first rule is looked at; later ones do not step in when it does not hold today.
std::optional<Row> Promotions::ruleOfToday(const Cursor& rules) {
    return !rules.isEmpty() && dayOf(rules.at(0)) == Day::Holds ? std::optional(rules.at(0)) : std::nullopt;
}

/// The new price is built from the base price, so a customer's discount does not carry over.
void Promotions::reprice(const Row& rule) {
    // A fixed price goes before a percentage, and a rule with neither leaves line and mark alone.
    // With a base price of 50, `promdis` 80 and seasonings for 5, the price is 40 + 5 = 45: add
    // prices are not reduced.
    Row& promoted = line();
    if (rule.flag("promprice"))
        promoted.set("saleprice2", rule["promprice"]);
    else if (rule.flag("promdis") && !discounted_)
        promoted.set("saleprice2", percentOf(promoted.number("saleprice2"), rule.number("promdis"), decimals_.cPridec));
    else
        return;
    addUpPrice(promoted);
    promoted.set("okind", mark::promoted);
}

/// With a size chosen, only a rule for that size gives a price.
void Promotions::repriceBySize(const Cursor& rules) {
    // A line without a size takes the first rule. When no rule fits the size, the price stays.
    const QString size = line().text("sizerem").trimmed();
    const auto rule = std::ranges::find_if(
        rules, [&](const Row& each) { return size.isEmpty() || each.text("gsize").trimmed() == size; });
    if (rule != rules.end())
        reprice(*rule);
}

// Reads the rules unfiltered, to tell an item without rules, which may be sold, from one whose
// first rule is closed now, which is refused. Days of the week play no part.
bool Promotions::applyTimedSale() {
    const Cursor rules = source_.rows("promotion3", ruleKey_);
    if (!rules.isEmpty() && !isOpen(rules.at(0)))
        return false;
    repriceBySize(rules);
    return true;
}

bool Promotions::applyTimedPromotion() {
    const Cursor rules = openRules("promotion1");
    // The first open rule decides for all sizes. Without an open rule the day is idle and the item
    // is sold at its own price.
    const Day day = rules.isEmpty() ? Day::Idle : dayOf(rules.at(0));
    if (day == Day::Holds)
        repriceBySize(rules);
    return day != Day::Refused;
}

void Promotions::applyFullAmount() {
    Cursor rules = openRules("promotion4");
    rules.removeIf([](const Row& rule) { return rule.integer("dstype") != ruleForOneItem; });
    const std::optional<Row> rule = ruleOfToday(rules);
    if (!rule || !rule->flag("setamo"))
        return;
    // The item's own group is left out, so it cannot help to reach its own threshold. With
    // `setamo` 300, other lines of 200 and 100 are enough.
    const Value ownGroup = line()["bpkno"];
    Decimal rest;
    for (const Row& other : till_.order.opitem_v)
        if (kindOf(other) != mark::cancelled && other["bpkno"] != ownGroup)
            rest += decimals_.amountOf(other);
    if (!rest.isZero() && rest >= rule->number("setamo"))
        reprice(*rule);
}

bool Promotions::isOfSameThing(const Row& line) const {
    return std::ranges::all_of(sameThing_, [&](const FieldValue& key) { return line[key.field] == key.value; });
}

// Promoted lines are left out, so an item that got a promotion price, even earlier in this touch,
// does not earn an add-on or a bundle as well.
Decimal Promotions::countedQuantity() const {
    QStringList leftOut{mark::attached, mark::discount, mark::promoted};
    if (ofMenuItem_)
        leftOut << mark::cancelled;
    Decimal count;
    for (const Row& line : till_.order.opitem_v)
        if (isOfSameThing(line) && !leftOut.contains(kindOf(line)) && line.text("gnote15").trimmed() != usedMark)
            count += line.number("tradeqty").rounded(decimals_.cQtydec);
    return count;
}

void Promotions::markUsed() {
    for (Row& line : till_.order.opitem_v) {
        // A tile's component line keeps its quantity per unit in the same field.
        const bool isComponent = !ofMenuItem_ && kindOf(line) == mark::attached;
        if (isOfSameThing(line) && !isComponent)
            line.set("gnote15", usedMark);
    }
}

Row& Promotions::appendPromotionLine(const QString& goodno, Decimal quantity, Decimal price, Decimal cost) {
    // Marks before appending, so the new line is not reached by it; `offerAddOn` marks its own
    // line afterwards.
    markUsed();
    Order& order = till_.order;
    // Relies on the order having a line, which the one just sold ensures.
    const Decimal lastNumber = order.opitem_v.at(order.opitem_v.count() - 1).number("line_no");
    Row& added = order.opitem_v.append().set("line_no", lastNumber + 1).set("pkno", order.takeLineKey());
    added.set("goodno", goodno).set("tradeqty", quantity).set("cost", cost).set("okind", mark::promoted);
    return added.set("saleprice", price).set("saleprice2", price);
}

// A group number of its own keeps the added line apart from the item that earned it.
void Promotions::placeInMenu(Row& line, const Row& rule, const Row& item, const QString& name) {
    line.set("goodname2", name).set("bpkno", till_.order.takeGroupNumber());
    line.set("tsmno", rule["tsmno2"]).set("tskno", item["kpkno"]).set("tsgno", rule["gpkno2"]);
}

AddOnOffer Promotions::addOnOffer(const Row& rule, const Row& addOnItem) {
    AddOnOffer offer;
    offer.lcRet_goodno = ofMenuItem_ ? addOnItem.text("goodno") : rule.text("goodno2");
    const Row goods = goodsNumbered(source_, offer.lcRet_goodno);
    offer.lcMgoodname = ofMenuItem_ ? promotedItem(source_, rule["tsmno"], rule["gpkno"]).text("goodname2")
                                    : goodsNumbered(source_, rule.text("goodno")).text("goodname");
    offer.lcRet_goodname = ofMenuItem_ ? addOnItem.text("goodname2") : goods.text("goodname");
    offer.lnRet_listprice = (ofMenuItem_ ? addOnItem : goods).number("listprice");
    offer.lnRet_gcost = goods.number("cost");
    offer.lnTot_tsqty = countedQuantity();
    offer.lnSelqty = rule.number("tradeqty");
    offer.lnSelqty2 = rule.number("tradeqty2");
    // With 7 counted, 3 needed and 2 given each time, 7 / 3 is cut to 2 and the most is 4. The
    // divisor is above 0 because `earnedRule` lets no other rule through.
    offer.lnMaxqty = cutQuotient(offer.lnTot_tsqty, offer.lnSelqty, 0) * offer.lnSelqty2;
    offer.lnPromprice = rule.number("promprice");
    offer.lnPromdis = rule.number("promdis");
    return offer;
}

std::optional<Row> Promotions::earnedRule(const QString& table) {
    const std::optional<Row> rule = ruleOfToday(openRules(table));
    const bool earned = rule && rule->number("tradeqty") > 0 && rule->number("tradeqty") <= countedQuantity();
    return earned ? rule : std::nullopt;
}

void Promotions::offerAddOn() {
    const std::optional<Row> rule = earnedRule("promotion2");
    if (!rule)
        return;
    const Row item =
        ofMenuItem_ ? promotedItem(source_, (*rule)["tsmno2"], (*rule)["gpkno2"]) : Row(orderingTable("tsmmg").columns);
    AddOnOffer offer = addOnOffer(*rule, item);
    // When the offer is declined nothing is marked, so the same lines can still earn a bundle.
    if (!till_.host.offerAddOn(offer) || offer.lnRet_gqty <= 0)
        return;
    const Decimal price = offer.lnPromprice > 0 ? offer.lnPromprice
                                                : percentOf(offer.lnRet_listprice, offer.lnPromdis, decimals_.cPridec);
    Row& added = appendPromotionLine(offer.lcRet_goodno, offer.lnRet_gqty, price, offer.lnRet_gcost);
    added.set("gnote15", usedMark);
    if (ofMenuItem_)
        placeInMenu(added, *rule, item, offer.lcRet_goodname);
}

/// Every row of the bundle, whatever its own dates.
Cursor Promotions::bundleRows(const Row& rule) {
    // Prepares the rows for the host: the quantity starts at the rule's `tradeqty2`, and a row
    // without a fixed price gets one from the percentage, so a list price of 60 at 50 becomes 30.
    Cursor rows = source_.rows("promotion5", {{"promno", rule["promno"]}}, {"line_no"});
    rows.addColumn("chkmark N(1,0)");
    rows.addColumn("selqty N(14,4)");
    for (Row& row : rows) {
        const Row item = promotedItem(source_, row["tsmno2"], row["gpkno2"]);
        row.set("goodname2", item["goodname2"]).set("mkdname", item["mkdname"]).set("saleprice", item["listprice"]);
        row.set("selqty", row["tradeqty2"]);
        if (!row.flag("promprice"))
            row.set("promprice", percentOf(item.number("listprice"), row.number("promdis"), decimals_.cPridec));
    }
    return rows;
}

void Promotions::offerBundle() {
    const std::optional<Row> rule = earnedRule("promotion5");
    if (!rule)
        return;
    Cursor rows = bundleRows(*rule);
    till_.host.offerBundle(promotedItem(source_, (*rule)["tsmno"], (*rule)["gpkno"]).text("goodname2"), rows);
    // The host ticks rows in `chkmark` and may change `selqty`, so both are read back after the
    // call. Each ticked row becomes a line; with none ticked, nothing is marked as used.
    for (const Row& row : rows) {
        if (row.integer("chkmark") != 1)
            continue;
        const Row item = promotedItem(source_, row["tsmno2"], row["gpkno2"]);
        const Decimal cost = goodsNumbered(source_, item.text("goodno")).number("cost");
        Row& added = appendPromotionLine(item.text("goodno"), row.number("selqty"), row.number("promprice"), cost);
        placeInMenu(added, row, item, row.text("goodname2"));
    }
}

} // namespace nv::touch
