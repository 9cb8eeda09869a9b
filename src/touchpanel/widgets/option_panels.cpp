#include "touchpanel/widgets/option_panels.h"

namespace nv::touch {

OptionPanels::OptionPanels(Station& station, Source& source, OptionHost& host, const HostLook& look,
                           const OptionRequest& request, const Shapes& shapes)
    : station_(station), source_(source), host_(host), look_(look), request_(request),
      chooser_(station, source, request) {
    const QString ending = request.setMeal ? "p" : "o";
    auto* sizes = new PagedPanel(station, "menuctn", "gbtns", shapes.sizes, sizeContent());
    groups_ = new PagedPanel(station, "menuctn" + ending, "gbtn" + ending, shapes.groups, groupContent());
    options_ =
        new PagedPanel(station, "menuctn" + ending + 'i', "gbtn" + ending + 'i', shapes.options, optionContent());
    stackPanels(*this, {sizes, groups_, options_});
    attempt(station, [&] {
        if (!request.setMeal)
            sizes->fill();
        groups_->fill();
        if (!groups_->shown().empty())
            chooseGroup(groups_->shown().front());
    });
    sizes->setVisible(!sizes->shown().empty());
}

PanelContent OptionPanels::sizeContent() {
    return {
        .rows = [this] { return sizesOf(source_, request_.item); },
        .face =
            [this](const Row& size) {
                return Face{.gname = size.text("sizename"),
                            .look = Look::plain(look_, look_.lnTsmbtn_default_color),
                            .gprice = priceText(station_.settings(), size.number("listprice")),
                            .pselect = choices().size == size.number("pkno"),
                            .checkBox = true};
            },
        .touch =
            [this](const Row& size) {
                chooser_.touchSize(size);
                host_.showChoices(choices());
            },
    };
}

PanelContent OptionPanels::groupContent() {
    return {
        .rows = [this] { return groups(); },
        .face =
            [this](const Row& group) {
                return Face{.gname = group.text("pkname"),
                            .look = Look::plain(look_, look_.lnTkbtn_default_color),
                            .pselect = group.text("gtstno") == ptsgsno_};
            },
        .touch = [this](const Row& group) { chooseGroup(group); },
        .complete =
            [this](Row& group) {
                if (!request_.setMeal)
                    nameSeasoningGroup(group);
            },
    };
}

Cursor OptionPanels::groups() {
    if (request_.setMeal)
        return setGroupsOf(source_, request_.item);
    Cursor groups = seasoningGroupsOf(source_, request_.item, request_.podatatype);
    groups.addColumn("pkname C(60)");
    return groups;
}

/// A group whose name cannot be had can still be chosen.
void OptionPanels::nameSeasoningGroup(Row& group) {
    try {
        group.set("pkname", source_.firstOrEmpty("tstst", {{"gtstno", group["gtstno"]}})["gtstname"]);
    } catch (const ServerFailure&) {
        group.set("pkname", "");
    }
}

void OptionPanels::chooseGroup(const Row& group) {
    ptsgsno_ = group.text("gtstno");
    groups_->refresh();
    options_->fill();
}

PanelContent OptionPanels::optionContent() {
    return {
        .rows = [this] { return request_.setMeal ? setItemsOf(source_, ptsgsno_) : seasoningsOf(source_, ptsgsno_); },
        .face = [this](const Row& option) { return optionFace(option); },
        .touch = [this](const Row& option) { touchOption(option); },
    };
}

Face OptionPanels::optionFace(const Row& option) const {
    const Settings& settings = station_.settings();
    const ChosenOption* chosen = findChosen(request_.setMeal ? choices().setItems : choices().seasonings, option);
    Face face{.gname = option.text(request_.setMeal ? "pkgoodname" : "tstname"),
              .look = Look::plain(look_, look_.lnTsmbtn_default_color),
              .gprice = addPriceText(settings, option.number("addprice")),
              .pselect = chosen != nullptr,
              .checkBox = true};
    if (chosen && chosen->quantity != 0)
        face.gnote = 'X' + Decimal(chosen->quantity).toString(Decimals(settings).cQtydec);
    if (settings.isOn(setting::panel::optionsWearOwnLook))
        face.look.wear(option["bbackcolor"], option["gfontcolor"], option.text("gfontname"));
    return face;
}

void OptionPanels::touchOption(const Row& option) {
    if (request_.setMeal)
        chooser_.touchSetItem(option, [this] { return host_.askQuantity(request_.mobile); });
    else
        chooser_.touchSeasoning(option);
    host_.showChoices(choices());
}

} // namespace nv::touch
