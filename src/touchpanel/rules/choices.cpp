/*
 * Keeps what has been chosen for one item: a size, seasonings and set items. A touch works as a
 * switch: it adds the option or takes it off again. For seasonings and set items it also applies
 * the limits of the group and then sums up names and extra prices anew from the source. These two
 * are changed on a copy that replaces the old state at the end, so a refusal leaves the choices as
 * they were.
 */
#include "touchpanel/rules/choices.h"

#include "platform/values/big5.h"

namespace nv::touch {

namespace {

constexpr int groupWidth = 20;
constexpr int keyWidth = 10;
constexpr int quantityWidth = 5;
constexpr int mostOfOneItem = 99999;

bool drop(ChosenOptions& chosen, const Row& option) {
    return std::erase_if(chosen, [&](const ChosenOption& each) { return each.is(option); }) > 0;
}

/// Applies "only this one" or "at most so many" to the options of the group chosen so far, on whatever page they
/// stand, and takes a chosen option off, which is never refused. True when it is to be chosen now.
bool makeRoom(ChosenOptions& chosen, const Row& option) {
    // Leaves out the option itself, so that a second touch finds it still there for drop() to take
    // off.
    const auto otherOfGroup = [&](const ChosenOption& each) {
        return option["gtstno"] == Value(each.group) && !each.is(option);
    };
    const bool choosing = !findChosen(chosen, option);
    // With `oneflag` the group's others give way and `maxflag` is not looked at. Otherwise, with
    // `maxflag` 2 and two others chosen, a third is refused; 0 sets no limit.
    if (option.integer("oneflag") > 0)
        std::erase_if(chosen, otherOfGroup);
    else if (const Decimal most = option.number("maxflag");
             choosing && most > 0 && most <= Decimal(std::ranges::count_if(chosen, otherOfGroup)))
        throw Refusal(QString("S 最多只能選%1項").arg(most.toString()));
    return !drop(chosen, option);
}

QString withAddPrice(const QString& name, Decimal addPrice) {
    return name.trimmed() + (addPrice.isZero() ? QString() : "(+" + addPrice.toString(0) + ")");
}

} // namespace

bool ChosenOption::is(const Row& option) const {
    return option["gtstno"] == Value(group) && option.number("pkno") == key;
}

QString ChosenOption::code() const {
    // Fixed widths, 20 bytes for the group and 10 for the key: key 12 stands behind eight blanks.
    return big5::padded(group, groupWidth) + key.toString(0).rightJustified(keyWidth);
}

// The pointer goes into `chosen` and holds only until that list changes.
const ChosenOption* findChosen(const ChosenOptions& chosen, const Row& option) {
    const auto found = std::ranges::find_if(chosen, [&](const ChosenOption& each) { return each.is(option); });
    return found == chosen.end() ? nullptr : &*found;
}

QString Choices::lcSmemo() const {
    return size ? size->toString(0).rightJustified(keyWidth) : QString();
}

QString Choices::lcOmemo() const {
    QString memo;
    for (const ChosenOption& seasoning : seasonings)
        memo += ',' + seasoning.code();
    return memo;
}

QString Choices::lcPmemo() const {
    QString memo;
    // Behind each comma stand 35 places: the code's 30 and 5 for the quantity.
    for (const ChosenOption& item : setItems)
        memo += ',' + item.code() + QString::number(item.quantity).rightJustified(quantityWidth);
    return memo;
}

OptionChooser::OptionChooser(Station& station, Source& source, OptionRequest request)
    : station_(station), source_(source), request_(std::move(request)) {}

void OptionChooser::touchSize(const Row& size) {
    // An empty `size` equals no key, so a touch with nothing chosen always chooses.
    const bool takenOff = choices_.size == size.number("pkno");
    choices_.size = takenOff ? std::nullopt : std::optional(size.number("pkno"));
    choices_.lcSmemon = takenOff ? QString() : size.text("sizename").trimmed();
    choices_.lnSizeprice = takenOff ? Decimal() : size.number("listprice");
}

void OptionChooser::touchSeasoning(const Row& seasoning) {
    Choices changed = choices_;
    if (makeRoom(changed.seasonings, seasoning))
        changed.seasonings.push_back({seasoning.text("gtstno"), seasoning.number("pkno")});
    sumUpSeasonings(changed);
    choices_ = changed;
}

void OptionChooser::touchSetItem(const Row& setItem, const std::function<int()>& askQuantity) {
    Choices changed = choices_;
    if (makeRoom(changed.setItems, setItem)) {
        // Only `qtyflag` 1 asks; otherwise the quantity is 1. An answer of 0 is accepted, and the
        // item then stands among the chosen ones with that quantity.
        const int quantity = setItem.integer("qtyflag") == 1 ? askQuantity() : 1;
        if (quantity < 0 || quantity > mostOfOneItem)
            throw Refusal(QString("S 數量須介於0至%1").arg(mostOfOneItem));
        changed.setItems.push_back({setItem.text("gtstno"), setItem.number("pkno"), quantity});
    }
    sumUpSetItems(changed, setItem.text("gtstno"));
    choices_ = changed;
}

// Walks the source's lists, not the chosen options, so the names come in list order and not in the
// order of touching. A chosen option that the lists do not hold adds neither name nor price.
void OptionChooser::sumUpSeasonings(Choices& choices) {
    QStringList names;
    choices.lnOaddprice = 0;
    for (const Row& group : seasoningGroupsOf(source_, request_.item, request_.podatatype)) {
        for (const Row& seasoning : seasoningsOf(source_, group.text("gtstno"))) {
            if (!findChosen(choices.seasonings, seasoning))
                continue;
            names << withAddPrice(seasoning.text("tstname"), seasoning.number("addprice"));
            choices.lnOaddprice += seasoning.number("addprice");
        }
    }
    choices.lcOmemon = names.join(',');
}

void OptionChooser::sumUpSetItems(Choices& choices, const QString& shownGroup) {
    const auto master = [this](const QString& group) { return source_.firstOrEmpty("tststg", {{"gtstno", group}}); };
    const Decimals decimals(station_.settings());
    QStringList names;
    choices.lnPaddprice = 0;
    for (const Row& group : setGroupsOf(source_, request_.item)) {
        const bool byQuantity = master(group.text("gtstno")).flag("addmark");
        for (const Row& item : setItemsOf(source_, group.text("gtstno"))) {
            const ChosenOption* chosen = findChosen(choices.setItems, item);
            if (!chosen)
                continue;
            // With `addmark`, a price of 5 and a quantity of 3 add 15, and the name shows "(+15)";
            // without it they add 5.
            const Decimal addPrice = item.number("addprice") * (byQuantity ? chosen->quantity : 1);
            names << withAddPrice(item.text("pkgoodname"), addPrice);
            choices.lnPaddprice += byQuantity ? addPrice.rounded(decimals.cAmodec) : addPrice;
        }
    }
    choices.lcPmemon = names.join(',');
    // A fixed price of the group just touched replaces the sum over all groups; the names stay.
    if (const Decimal fixed = master(shownGroup).number("taddpri"); fixed > 0)
        choices.lnPaddprice = fixed;
}

} // namespace nv::touch
