#pragma once

#include "touchpanel/rules/till.h"
#include "touchpanel/widgets/option_panels.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace nv::touch {

/// A size and seasoning window or a set-meal window.
class OptionWindow : public QDialog, public OptionHost {
public:
    OptionWindow(Till& till, const HostLook& look, const OptionRequest& request);

    int quantity = 1; ///< What the quantity form answers.

    const OptionRequest& request() const { return request_; }
    const Choices& choices() const { return panels_->choices(); }
    void showChoices(const Choices& choices) override;
    int askQuantity(bool /*mobile*/) override { return quantity; }

private:
    Till& till_;
    const OptionRequest request_;
    QLabel* summary_;
    OptionPanels* panels_;
};

/// An ordering form for tests and pictures: the order on the left, any set of panels on the right, and scripts in
/// place of its dialogs.
class OrderingForm : public QWidget, public OrderingHost {
public:
    OrderingForm(Station& station, const Sources& sources);

    Till till;
    HostLook look;

    /// Works the option window and answers whether it is confirmed. Without a script it waits for the user.
    std::function<bool(OptionWindow&)> inOptionWindow;
    std::function<bool(AddOnOffer&)> inAddOnForm;                ///< Without a script the add-on is declined,
    std::function<void(const QString&, Cursor&)> inBundleDialog; ///< and so is the bundle.
    std::function<void()> onCurrentLineChanged;
    QStringList calls; ///< What the panels asked of the form's own handlers, with the key of the current line.
    int pactiverow = 0;

    void setPanels(QWidget* panels);

    void showOrder() override;
    void focusGrid(GridColumn column) override;
    void advanceGridRow() override { ++pactiverow; }
    void showPhoto(const QString& path) override { calls << "photo " + path; }
    void openQuantityKeypad() override { note("keypad"); }
    void editQuantityAndPrice() override { note("edit"); }
    void handleSpecialGoods() override { note("special"); }
    std::optional<Choices> chooseOptions(const OptionRequest& request) override;
    bool offerAddOn(AddOnOffer& offer) override { return inAddOnForm && inAddOnForm(offer); }
    void offerBundle(const QString& itemName, Cursor& rows) override;

private:
    void note(const QString& handler);
    QString nameOf(const Row& line) const;

    QTableWidget* grid_;
    QLabel* sums_;
    QLabel* total_;
};

} // namespace nv::touch
