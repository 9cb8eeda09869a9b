#pragma once

#include "touchpanel/display/pole_display.h"
#include "touchpanel/rules/choices.h"
#include "touchpanel/rules/order.h"

namespace nv::touch {

/// What the add-on form `getitemg` is shown.
struct AddOnOffer {
    QString lcMgoodname;     ///< Name of what was bought.
    QString lcRet_goodno;    ///< The add-on's goods number,
    QString lcRet_goodname;  ///< name,
    Decimal lnRet_listprice; ///< list price
    Decimal lnRet_gcost;     ///< and cost.
    Decimal lnTot_tsqty;     ///< The quantity bought that counts.
    Decimal lnSelqty;        ///< The quantity required,
    Decimal lnSelqty2;       ///< and the add-ons that it earns.
    Decimal lnMaxqty;        ///< The most add-ons on offer.
    Decimal lnPromprice;     ///< The add-on's price; 0 leaves it to
    Decimal lnPromdis;       ///< the percentage paid of its list price.
    Decimal lnRet_gqty = 1;  ///< The quantity taken.
};

enum class GridColumn { First, Second };

/// The ordering form that holds the panels, with the modal forms that it opens for them.
class OrderingHost {
public:
    virtual ~OrderingHost() = default;

    /// The lines, the current line or the boxes have changed.
    virtual void showOrder() = 0;
    virtual void focusGrid(GridColumn column) = 0;
    /// Activates the cell below the active one and adds 1 to the grid's `pactiverow`.
    virtual void advanceGridRow() = 0;
    virtual void showPhoto(const QString& path) = 0;

    // These three work on the current line.
    virtual void openQuantityKeypad() = 0;   ///< `shape7`
    virtual void editQuantityAndPrice() = 0; ///< `shape9`
    virtual void handleSpecialGoods() = 0;   ///< `shape48`

    /// An option window. Nothing when it is cancelled.
    virtual std::optional<Choices> chooseOptions(const OptionRequest& request) = 0;
    /// `getitemg`. True when the add-on is taken, as `offer` then stands.
    virtual bool offerAddOn(AddOnOffer& offer) = 0;
    /// `gettsmenui2`. It sets `chkmark` to 1 in the rows taken, and may change `selqty`, `promprice` and `goodname2`.
    virtual void offerBundle(const QString& itemName, Cursor& rows) = 0;
};

/// What the host tells the panels about itself.
struct HostVariables {
    bool xMobilemark = false; ///< Use the mobile option windows.
    bool xChkmobile = false;  ///< A mobile station, which has no quantity keypad.
    QString xSoftverno;       ///< The host's variant code.
    bool nPshowipicx = false; ///< Show the photo of the goods touched.
    bool pshowpic = false;    ///< Tiles show pictures,
    bool pshowpri = false;    ///< and prices.
    SerialLine pdispport;     ///< Where the pole display is.
    QString xAttachname;      ///< In English mode: the mark of set-meal lines,
    QString xDiscountname;    ///< that of discount lines
    QString xService;         ///< and the name of the service-charge line.
};

struct LineNames {
    QString attached = mark::attached;
    QString discount = mark::discount;
    QString serviceCharge = "服務費";
};

/// All that a touch on an ordering form works with.
struct Till {
    Station& station;
    Sources sources;
    OrderingHost& host;
    HostVariables variables;
    Order order;

    bool isOn(const Setting& setting) const { return station.settings().isOn(setting); }
    Decimals decimals() const { return Decimals(station.settings()); }
    /// The names as the short menu has them, which alone follows English mode.
    LineNames shortMenuNames() const;
    /// Runs a touch wholly or not at all: after a failure the order's lines are as they were, its counters stay
    /// where the touch left them, and the message is shown.
    bool wholly(const std::function<void()>& touch);
};

} // namespace nv::touch
