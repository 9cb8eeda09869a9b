/*
 * Shows an order and asks for a dish's options, standing in for the hosts that the touch panels
 * call back into. Panels change the order held in the form's Till, and showOrder redraws the grid
 * and the sums from it. When a panel needs options, chooseOptions opens an OptionWindow, whose own
 * panels report back through showChoices, and hands the result over if it is confirmed. Callbacks
 * set on the form can answer in place of the user, so the same code serves scripts and live use.
 */
#include "touchpanel_host/ordering_form.h"

#include "classes/look/house_style.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace nv::touch {

namespace {

// Hands back the same pointer in its own type, so a widget can be made and styled inside an
// initializer list. The font family stays as it was.
template <class Widget>
Widget* sized(Widget* widget, int points, bool bold = false) {
    QFont font = widget->font();
    font.setPointSize(points);
    font.setBold(bold);
    widget->setFont(font);
    return widget;
}

// The grid has no parent yet; the layout in the OrderingForm constructor takes it over.
QTableWidget* makeGrid() {
    auto* grid = sized(new QTableWidget(0, 3), 12);
    grid->setObjectName("grid1");
    grid->setHorizontalHeaderLabels({"品名", "數量", "金額"});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(false);
    grid->setAlternatingRowColors(true);
    grid->setFixedWidth(380);
    grid->verticalHeader()->hide();
    // nameOf can put a second text line into a cell, so rows grow with their contents, and 48
    // keeps one-line rows tall enough to touch.
    grid->verticalHeader()->setMinimumSectionSize(48);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name column gets what the fixed ones leave: at most 380 - 56 - 76 = 248 pixels.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setColumnWidth(1, 56);
    grid->setColumnWidth(2, 76);
    return grid;
}

} // namespace

// summary_ is declared before panels_, so the label exists even if the panels call showChoices
// while they are being built.
OptionWindow::OptionWindow(Till& till, const HostLook& look, const OptionRequest& request)
    : till_(till), request_(request), summary_(sized(new QLabel, 13)),
      panels_(new OptionPanels(till.station, till.sources.chosen(), *this, look, request, {{4, 1}, {4, 1}, {4, 2}})) {
    setWindowTitle(request.setMeal ? "選擇套餐內容" : "選擇份量及口味");
    summary_->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summary_, 1);
    // done() closes the window and becomes the result of exec(), which chooseOptions compares with
    // Accepted.
    for (const auto& [caption, result] : {std::pair{"確定", Accepted}, {"取消", Rejected}}) {
        auto* button = sized(new QPushButton(caption), 13);
        button->setMinimumSize(112, 52);
        button->setProperty(HouseStyle::prominent, result == Accepted);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        bottom->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(14);
    layout->addWidget(panels_, 1);
    layout->addLayout(bottom);
    resize(720, 420);
}

void OptionWindow::showChoices(const Choices& choices) {
    QStringList parts{choices.lcSmemon, choices.lcOmemon, choices.lcPmemon,
                      addPriceText(till_.station.settings(), choices.lnOaddprice + choices.lnPaddprice)};
    parts.removeAll(QString());
    summary_->setText(parts.join("　"));
}

// The Till receives this form as its host before grid_, sums_ and total_ are set, so building a
// Till must not call showOrder or focusGrid.
OrderingForm::OrderingForm(Station& station, const Sources& sources)
    : till{station, sources, *this}, grid_(makeGrid()), sums_(sized(new QLabel, 12)),
      total_(sized(new QLabel, 26, true)) {
    setWindowTitle("觸控點餐");
    sums_->setAlignment(Qt::AlignRight);
    total_->setAlignment(Qt::AlignRight);
    auto* order = new QVBoxLayout;
    order->setSpacing(8);
    order->addWidget(grid_, 1);
    order->addWidget(sums_);
    order->addWidget(total_);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    layout->addLayout(order);
    // The cursor moves before the callback runs, so a follower reads the newly touched line.
    // cellClicked comes from clicks and not from selectRow, so a redraw does not lead back here.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row) {
        till.order.opitem_v.go(row);
        if (onCurrentLineChanged)
            onCurrentLineChanged();
    });
    // As a till on a screen of 1024 by 768 shows it.
    resize(980, 600);
    showOrder();
}

// The cast relies on the constructor's QHBoxLayout. Panels take the width beside the grid and
// become children of the form; a second call adds more panels and replaces nothing.
void OrderingForm::setPanels(QWidget* panels) {
    static_cast<QHBoxLayout*>(layout())->addWidget(panels, 1);
}

/// A tile's line holds only its goods number.
QString OrderingForm::nameOf(const Row& line) const {
    const QString name = line.isBlank("goodname2")
                             ? goodsNumbered(till.sources.local, line.text("goodno")).text("goodname")
                             : line.text("goodname2");
    // A promoted "珍珠奶茶" with the remark "大杯" shows as "珍珠奶茶（促）" with an indented "大杯" below it.
    const QString marked = kindOf(line) == mark::promoted ? name + "（促）" : name;
    return line.isBlank("rem") ? marked : marked + "\n　" + line.text("rem");
}

// Grid row n always shows line n of opitem_v; the click handler and focusGrid count on this.
void OrderingForm::showOrder() {
    const Decimals decimals = till.decimals();
    const Cursor& lines = till.order.opitem_v;
    grid_->setRowCount(lines.count());
    for (int row = 0; row < lines.count(); ++row) {
        const Row& line = lines.at(row);
        const Decimal amount = decimals.amountOf(line);
        const QStringList cells{nameOf(line), line.number("tradeqty").toString(decimals.cQtydec),
                                amount.isZero() ? QString() : amount.toGroupedString(decimals.cAmodec)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            cell->setTextAlignment(Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight));
            // The grid owns its items and deletes the one that is replaced.
            grid_->setItem(row, column, cell);
        }
    }
    // An empty order leaves no row to select, and Qt ignores the call.
    grid_->selectRow(lines.position());

    const OrderBoxes& boxes = till.order.boxes;
    const auto money = [&](Decimal amount) { return amount.toGroupedString(decimals.cAmodec); };
    // The tax is derived: a total of 105 on an amount of 100 shows 5.
    sums_->setText(QString("共 %1 份　　小計 %2　　稅額 %3")
                       .arg((boxes.itemCount + boxes.quantities).toString(), money(boxes.amount),
                            money(boxes.total - boxes.amount)));
    total_->setText("合計 $" + money(boxes.total));
}

// GridColumn values serve directly as column numbers, so they have to keep the order of the
// headings in makeGrid.
void OrderingForm::focusGrid(GridColumn column) {
    grid_->setCurrentCell(till.order.opitem_v.position(), static_cast<int>(column));
    grid_->setFocus();
}

// The window lives on the stack and takes its panels with it, so the choices are copied out before
// it goes. A script works the shown window without an event loop; otherwise exec() waits for the
// user.
std::optional<Choices> OrderingForm::chooseOptions(const OptionRequest& request) {
    OptionWindow window(till, look, request);
    window.setModal(true);
    window.show();
    const bool confirmed = inOptionWindow ? inOptionWindow(window) : window.exec() == QDialog::Accepted;
    return confirmed ? std::optional(window.choices()) : std::nullopt;
}

void OrderingForm::offerBundle(const QString& itemName, Cursor& rows) {
    if (inBundleDialog)
        inBundleDialog(itemName, rows);
}

void OrderingForm::note(const QString& handler) {
    calls << handler + ' ' + till.order.opitem_v.current().text("pkno");
}

} // namespace nv::touch
