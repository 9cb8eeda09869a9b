#include "touchpanel/widgets/short_menu_panels.h"

#include "touchpanel/rules/short_menu.h"

namespace nv::touch {

ShortMenuPanels::ShortMenuPanels(Till& till, const HostLook& look, const Shapes& shapes)
    : till_(till), look_(look),
      kindctn_(new PagedPanel(till.station, "kindctn", "kbtn", shapes.categories, categoryContent())),
      goodctn_(new PagedPanel(till.station, "goodctn", "gbtn", shapes.items, itemContent())),
      menuctn_(new PagedPanel(till.station, "menuctn", "mbtn", shapes.tastes, tasteContent())) {
    stackPanels(*this, {kindctn_, goodctn_, menuctn_});
    attempt(till.station, [this] {
        kindctn_->fill();
        menuctn_->fill();
    });
}

void ShortMenuPanels::followCurrentLine() {
    menuctn_->refresh();
}

PanelContent ShortMenuPanels::categoryContent() {
    return {
        .rows = [this] { return shortCategories(till_.sources.local); },
        .face =
            [this](const Row& category) {
                return Face{.gname = category.text("tsmname"),
                            .look = Look::plain(look_, look_.lnTkbtn_default_color),
                            .pselect = category.text("tsmno") == ptsmenuno_};
            },
        .touch =
            [this](const Row& category) {
                ptsmenuno_ = category.text("tsmno");
                goodctn_->fill();
            },
        .followsEnglishMode = true,
    };
}

PanelContent ShortMenuPanels::itemContent() {
    return {
        .rows = [this] { return shortItemsOf(till_.sources.local, ptsmenuno_); },
        .face =
            [this](const Row& item) {
                return Face{item.text("goodname"), Look::plain(look_, look_.lnTgbtn_default_color),
                            shortMenuPriceText(till_.station.settings(), item.number("saleprice"))};
            },
        .touch =
            [this](const Row& item) {
                sellShortMenuItem(till_, item.text("tsmno"), item.integer("pkno"), item.text("goodname"));
                followCurrentLine();
            },
        .followsEnglishMode = true,
    };
}

PanelContent ShortMenuPanels::tasteContent() {
    return {
        .rows = [this] { return tastes(till_.sources.local); },
        .face =
            [this](const Row& taste) {
                return Face{.gname = taste.text("taname"),
                            .look = Look::plain(look_, look_.lnTsmbtn_default_color),
                            .gprice = addPriceText(till_.station.settings(), taste.number("taprice")),
                            .pselect = hasTaste(till_.order.opitem_v.current(), taste.text("tasteno"))};
            },
        .touch = [this](const Row& taste) { toggleTaste(till_, taste.text("tasteno")); },
        .followsEnglishMode = true,
    };
}

} // namespace nv::touch
