#include "touchpanel/widgets/menu_panels.h"

#include "touchpanel/rules/item_sale.h"

namespace nv::touch {

MenuPanels::MenuPanels(Till& till, const HostLook& look, const Shapes& shapes)
    : till_(till), look_(look), menuctn_(new PagedPanel(till.station, "menuctn", "mbtn", shapes.menus, menuContent())),
      kindctn_(new PagedPanel(till.station, "kindctn", "kbtn", shapes.categories, categoryContent())),
      goodctn_(new PagedPanel(till.station, "goodctn", "gbtn", shapes.items, itemContent())) {
    stackPanels(*this, {menuctn_, kindctn_, goodctn_});
    attempt(till.station, [this] { menuctn_->fill(); });
}

Look MenuPanels::lookOf(int defaultBack, const Value& back, const Value& fore, const QString& fontText) const {
    Look look = Look::plain(look_, defaultBack);
    if (look_.lcFont_Default_mark)
        look.wear(back, fore, fontText.trimmed().isEmpty() ? look_.lcFont_Default_String : fontText);
    return look;
}

PanelContent MenuPanels::menuContent() {
    return {
        .rows = [this] { return menus(till_.sources.chosen()); },
        .face =
            [this](const Row& menu) {
                return Face{.gname = menu.text("tsmname"),
                            .look = lookOf(look_.lnTmbtn_default_color, menu["tsmbcolor"], menu["tsmcolor"],
                                           menu.text("tsmfont")),
                            .pselect = menu.text("tsmno") == chosen_.ptsmenuno};
            },
        .touch = [this](const Row& menu) { chooseMenu(menu.text("tsmno")); },
    };
}

PanelContent MenuPanels::categoryContent() {
    return {
        .rows = [this] { return categoriesOf(till_.sources.chosen(), chosen_.ptsmenuno); },
        .face =
            [this](const Row& category) {
                return Face{.gname = category.text("mkdname"),
                            .look = lookOf(look_.lnTkbtn_default_color, category["tskbcolor"], category["tskcolor"],
                                           category.text("tskfont")),
                            .pselect = category.integer("pkno") == chosen_.ptskno};
            },
        .touch =
            [this](const Row& category) {
                chosen_.ptskno = category.integer("pkno");
                showItems();
            },
    };
}

PanelContent MenuPanels::itemContent() {
    return {
        .rows =
            [this] {
                category_ = findCategory(till_.sources.chosen(), chosen_.ptsmenuno, chosen_.ptskno);
                return itemsOf(till_.sources.chosen(), chosen_.ptsmenuno, chosen_.ptskno);
            },
        .face =
            [this](const Row& item) {
                const auto inherited = [&](const char* own, const char* ofCategory) {
                    return item.isBlank(own) && category_ ? (*category_)[ofCategory] : item[own];
                };
                return Face{item.text("goodname2"),
                            lookOf(look_.lnTgbtn_default_color, item["tsgbcolor"], inherited("tsgcolor", "tskcolor"),
                                   inherited("tsgfont", "tskfont").text()),
                            priceText(till_.station.settings(), item.number("listprice"))};
            },
        .touch =
            [this](const Row& item) {
                sellItem(till_, {{item.text("tsmno"), item.integer("kpkno"), item.integer("pkno")},
                                 item.text("goodno"),
                                 item.text("goodname2"),
                                 item.number("listprice")});
            },
        .complete = [this](Row& item) { item.set("listprice", shownPriceOf(till_.sources.chosen(), item)); },
    };
}

void MenuPanels::chooseMenu(const QString& menu) {
    chosen_.ptsmenuno = menu;
    goodctn_->clear();
    kindctn_->fill();
    if (!kindctn_->shown().empty())
        chosen_.ptskno = kindctn_->shown().front().integer("pkno");
    kindctn_->refresh();
    showItems();
}

void MenuPanels::showItems() {
    goodctn_->fill();
    if (!goodctn_->shown().empty())
        chosen_.ptsgno = goodctn_->shown().front().integer("pkno");
}

} // namespace nv::touch
