#include "messaging/forms/batch_window.h"

namespace nv {
namespace {

std::shared_ptr<ChunkedRows> nobody(Store& store) {
    return std::make_shared<ChunkedRows>(
        store,
        ChunkedRows::Query{.table = "ctm", .fields = {"*"}, .addedColumns = {"sendmark N(1)"}, .where = "1 = 0"});
}

} // namespace

BatchWindow::BatchWindow(const Opening& opening, const QString& caption)
    : stdforms(opening, caption), list_(nobody(store()), "sendmark") {
    list_.setAll("sendmark", 0);
    list_.setAlias("ctmlist");
    useCursor(list_);
}

xbrowse& BatchWindow::listGrid(const QString& codeCaption, const QString& nameCaption, const QString& target,
                               const QString& targetCaption, const QString& tickCaption) {
    Entry& code = this->code("ctmno", codeCaption, codes::customers);
    code.onChange([this, target] { fillFromCustomer(target); });
    grid_ = &grid(list_).columns(
        code, box("ctmname", nameCaption).chars(24).readOnly(), box("tel1", "電話").chars(14).readOnly(),
        box("fax1", "傳真").chars(14).readOnly(), box("addressc", "公司地址").chars(36).readOnly(),
        box(target, targetCaption).chars(target == "email" ? 28 : 14), tick("sendmark", tickCaption));
    return grid_->onlyDeleteButton().visibleRows(10);
}

scmdbtn& BatchWindow::tickAllButton() {
    return iconButton("selectbtn", "tick_all", "全選/全不選", [this] { tickAll(); }).keepsEdit();
}

void BatchWindow::fillFromCustomer(const QString& target) {
    Row& row = list_.current();
    const std::optional<Row> customer = store().find("ctm", "ctmno", row.text("ctmno").trimmed());
    if (!customer)
        return;
    for (const QString& field : {QString("ctmname"), QString("tel1"), QString("fax1"), QString("addressc"), target})
        row.set(field, (*customer)[field]);
}

void BatchWindow::tickAll() {
    if (list_.isEmpty())
        return;
    list_.setAll("sendmark", list_.at(0).flag("sendmark") ? 0 : 1);
}

void BatchWindow::showList(std::shared_ptr<ChunkedRows> rows) {
    list_.relist(std::move(rows), 0);
    if (list_.isEmpty()) {
        msgbox("W無此期間資料");
        if (Control* leave = findControl("closebtn"))
            focusOn(*leave);
    }
}

void BatchWindow::keepSendable(const QString& target) {
    list_.removeIf([&](const Row& row) {
        return !row.flag("sendmark") || row.text("ctmno").trimmed().isEmpty() || row.text(target).trimmed().isEmpty();
    });
    list_.goTop();
    if (list_.isEmpty())
        throw Refusal("W傳送資料未建立!");
}

BatchWindow::Outcome BatchWindow::sendEach(const std::function<QString(int, int)>& progress,
                                           const std::function<Delivery(Row&)>& send,
                                           const std::function<QString(const Row&)>& name) {
    Dialogs& dialogs = station().ports().dialogs;
    Outcome outcome;
    const int total = list_.count();
    for (int index = 0; index < total; ++index) {
        // Only a row that is sent is held whole, to take its tick off.
        if (!std::as_const(list_).at(index).flag("sendmark"))
            continue;
        Row& row = list_.at(index);
        if (outcome.stopped || !dialogs.showProgress(progress(index, total), index, total)) {
            outcome.stopped = true;
            outcome.unsent << name(row);
            continue;
        }
        const Delivery delivery = send(row);
        if (delivery == Delivery::Sent)
            row.set("sendmark", 0);
        if (delivery == Delivery::Sent || delivery == Delivery::Held)
            continue;
        outcome.unsent << name(row);
        outcome.stopped = delivery == Delivery::Unreachable;
    }
    dialogs.showProgress({}, total, total);
    list_.goTop();
    return outcome;
}

} // namespace nv
