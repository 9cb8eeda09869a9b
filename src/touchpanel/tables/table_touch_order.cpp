// The order action of a table button.

#include "platform/os/workstation.h"
#include "touchpanel/display/second_screen.h"
#include "touchpanel/tables/table_touch.h"

namespace nv::touch {

namespace panel = setting::panel;

void TableTouch::order() {
    state_.move.poldpkno = 0;
    if (!isFull())
        openOrderForm(station_.login().user);
    else if (condition_ == state::reserved)
        throw Refusal("W本桌保留中,無法執行點餐作業!");
    else if (orderAsVerifiedWaiter() && station_.settings().isOn(panel::secondScreen))
        attempt(station_, [this] { SecondScreen(station_).start(); });
    showAfterOrder();
    host_.runTimer(true);
}

Verification TableTouch::verifyWaiter() {
    const Settings& settings = station_.settings();
    if (!settings.isOn(panel::waiterVerifies))
        return {source_.firstOrEmpty("rbusermark", {{"logno", station_.login().user}}).text("salesno")};
    return host_.verifyWaiter(settings.isOn(panel::firstVerificationForm) ? VerificationForm::Class2
                                                                          : VerificationForm::Class3);
}

bool TableTouch::orderAsVerifiedWaiter() {
    const Verification waiter = verifyWaiter();
    const bool verified = !waiter.cUserno.trimmed().isEmpty();
    if (!verified)
        station_.msgbox("S 請輸入正確的資訊");

    const QString thisStation = station_.settings().isOn(panel::stationIsComputerName)
                                    ? os::machineName()
                                    : station_.runVariables()["_xsysrunid"].text();
    std::optional<QString> holder;
    if (!written([&] { holder = tables_.claim(tableno_, thisStation, verified); }))
        return false;
    if (holder)
        station_.msgbox(QString("S 目前此桌%1已在點餐中").arg(*holder));
    if (holder || !verified)
        return false;

    if (!waiter.cSchno.trimmed().isEmpty())
        state_.xSchno = waiter.cSchno;
    // However the order form ends, the table must not stay marked.
    attempt(station_, [&] { openOrderForm(waiter.cUserno.trimmed()); });
    written([&] { tables_.release(tableno_, thisStation); });
    return true;
}

void TableTouch::openOrderForm(const QString& salesno) {
    host_.takeOrder({.tableno = tableno_,
                     .time = station_.now().toString("HH:mm"),
                     .areano = state_.pnowareano.trimmed(),
                     .salesno = salesno,
                     .paddmode = state_.paddmode});
    state_.paddmode = false;
}

void TableTouch::showAfterOrder() {
    const std::optional<Row> table = store().read(key_, tableno_);
    if (!table)
        return;
    onButton(key_, [&](TableButton& button) { button.showState(*table); });
    if (table->isBlank("intime"))
        return;
    const std::optional<TimeUsed> time = timeUsed(station_, *table);
    onButton(key_, [&](TableButton& button) {
        button.showTime(time);
        button.showPrinted(table->integer("prncond") == 1);
    });
    if (bindingOf(*table) != Binding::Merged)
        return;
    written([&] {
        for (const Row& merged : tables_.updateMergedTables(*table))
            onButton(merged.integer("pkno"), [&](TableButton& button) {
                button.showState(merged);
                button.showTime(time.value_or(TimeUsed()));
            });
    });
}

} // namespace nv::touch
