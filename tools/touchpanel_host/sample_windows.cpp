/*
 * Registers six gallery windows that show the touch panels in use. Each is a SampleWindow, which
 * stocks its store, builds an OrderingForm and passes it to a scene function. A scene returns
 * either that form, dressed with panels, or a separate window that works on the form's Till. Most
 * scenes then press buttons by caption, so their captions have to agree with the sample
 * restaurant.
 */
#include "touchpanel_host/sample_windows.h"

#include "classes/forms/stdforms.h"
#include "touchpanel/data/local_source.h"
#include "touchpanel/widgets/goods_tile.h"
#include "touchpanel/widgets/menu_panels.h"
#include "touchpanel/widgets/short_menu_panels.h"
#include "touchpanel_host/ordering_form.h"
#include "touchpanel_host/sample_restaurant.h"
#include "touchpanel_host/scripting.h"
#include "touchpanel_host/table_map_form.h"

#include <QGridLayout>

namespace nv::touch {

namespace {

/// Makes a host's content, and uses it a little so that it has something to show.
using Scene = std::unique_ptr<QWidget> (*)(std::unique_ptr<OrderingForm>& form);

class SampleWindow : public stdforms {
public:
    SampleWindow(const Opening& opening, Scene scene) : stdforms(opening, {}), source_(store()) {
        stockSampleRestaurant(station(), source_);
        // Settings come before the form, whose constructor already formats its sums with the
        // till's decimals.
        settings().set(setting::receiptPriceDecimals, "0");
        settings().set(setting::panel::tablesShowAmount, "1");
        form_ = std::make_unique<OrderingForm>(station(), Sources{source_});
        content_ = scene(form_);
        setWindowTitle(content_->windowTitle());
        showCloseBox();
        // Confirming or cancelling an option window also finishes the window around it. The other
        // scenes return plain widgets, for which the cast gives null.
        if (auto* dialog = qobject_cast<QDialog*>(content_.get()))
            connect(dialog, &QDialog::finished, this, [this] { finish(); });
        content_->setWindowFlags(Qt::Widget);
        // The size that the content gave itself becomes its minimum, so the surrounding layout
        // cannot squeeze it.
        content_->setMinimumSize(content_->size());
        content_->layout()->setContentsMargins({});
        body().layout()->addWidget(content_.get(), 1);
    }

private:
    LocalSource source_;
    // Null once a scene has returned the form itself. Otherwise it keeps alive the Till that
    // content_ refers to.
    std::unique_ptr<OrderingForm> form_;
    // Declared last and so destroyed first, while the form and the source it uses still exist.
    std::unique_ptr<QWidget> content_;
};

// Captions in order of touch. A button must be on show to be found, so 冰量 comes before 少冰 and 加料
// before 布丁.
const QStringList milkTeaOptions{"大杯", "半糖", "冰量", "少冰", "加料", "布丁"};

std::unique_ptr<QWidget> menuForm(std::unique_ptr<OrderingForm>& form) {
    form->till.order.boxes.invoiceKind = "三聯";
    form->setPanels(new MenuPanels(form->till, form->look, {{5, 1}, {5, 1}, {5, 4}}));
    // Answers the option window that opens during the scripted touches, which would otherwise wait
    // for a user.
    form->inOptionWindow = [](OptionWindow& window) {
        touchButtons(window, milkTeaOptions);
        return true;
    };
    touchButtons(*form, {"午間菜單", "飯類", "排骨飯", "雞腿飯", "茶飲", "珍珠奶茶", "凍頂烏龍"});
    // From here on the option window waits for whoever uses the gallery.
    form->inOptionWindow = nullptr;
    // Moving the pointer leaves the form at its address, so the panels' references to its till and
    // look stay valid.
    return std::move(form);
}

std::unique_ptr<QWidget> shortMenuForm(std::unique_ptr<OrderingForm>& form) {
    auto* panels = new ShortMenuPanels(form->till, form->look, {{5, 1}, {5, 3}, {7, 1}});
    form->setPanels(panels);
    // The panels become children of the form, so the captured pointer lasts as long as the
    // callback's owner.
    form->onCurrentLineChanged = [panels] { panels->followCurrentLine(); };
    touchButtons(*form, {"早點", "鹹豆漿", "蘿蔔糕", "加蛋", "玉米蛋餅", "加起司", "不要蔥"});
    return std::move(form);
}

std::unique_ptr<QWidget> tileForm(std::unique_ptr<OrderingForm>& form) {
    constexpr int columns = 5;
    constexpr int tiles = 20;
    form->till.variables.pshowpri = true;
    // The sample restaurant writes no rows to this table, so the number of filled tiles depends on
    // what the store already holds.
    const Cursor goods = form->till.sources.local.rows("goods");
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins({});
    for (int index = 0; index < tiles; ++index) {
        auto* tile = new GoodsTile(form->till, thobj);
        // Index 7 goes to row 1, column 2. Tiles beyond the goods are placed too, which keeps the
        // grid at four rows of five.
        grid->addWidget(tile, index / columns, index % columns);
        if (index >= goods.count())
            continue;
        const Row& row = goods.at(index);
        tile->setGoods({row.text("goodno"), row.text("goodname"), {}, row.number("listprice")});
        // Touches tiles 1, 5, 9, 13 and 17, as far as there are goods for them.
        if (index % 4 == 1)
            tile->click();
    }
    form->setPanels(panel);
    return std::move(form);
}

std::unique_ptr<QWidget> seasoningWindow(std::unique_ptr<OrderingForm>& form) {
    // The keys lead to menu "1", kind 1 and dish 1, which is 珍珠奶茶.
    auto window = std::make_unique<OptionWindow>(form->till, form->look, OptionRequest{{"1", 1, 1}});
    touchButtons(*window, milkTeaOptions);
    return window;
}

std::unique_ptr<QWidget> setMealWindow(std::unique_ptr<OrderingForm>& form) {
    // Kind 7 and dish 30 are the keys under which stockMenu files 雙人套餐.
    auto window = std::make_unique<OptionWindow>(form->till, form->look, OptionRequest{{"1", 7, 30}, true});
    touchButtons(*window, {"滷蛋", "黑白切"});
    return window;
}

std::unique_ptr<QWidget> tableMapForm(std::unique_ptr<OrderingForm>& form) {
    // The area has to equal the areano that stockTables writes, or no table is drawn.
    auto floor = std::make_unique<TableMapForm>(form->till.station, form->till.sources, TableKind::Full, "1F");
    floor->drawTables();
    return floor;
}

} // namespace

} // namespace nv::touch

void nv::registerTouchPanelWindows(Registry& registry) {
    using namespace touch;
    registry.add<SampleWindow>("touchmenu", menuForm);
    registry.add<SampleWindow>("touchshortmenu", shortMenuForm);
    registry.add<SampleWindow>("touchtiles", tileForm);
    registry.add<SampleWindow>("touchseasonings", seasoningWindow);
    registry.add<SampleWindow>("touchsetmeal", setMealWindow);
    registry.add<SampleWindow>("touchtables", tableMapForm);
}
