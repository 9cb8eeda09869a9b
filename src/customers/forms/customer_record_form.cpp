/*
 * Sets up the entry form that the customer and member forms share, and supplies its common boxes
 * and its contact buttons. Load() goes to the customer named by the first argument and marks the
 * station's caller state, which Unload() clears again. The buttons check the settings first, then
 * pass the current key and fields of head() to other windows. The message number from the second
 * argument lives in pmsgtno_ until a message has been left.
 */
#include "customers/forms/customer_record_form.h"

#include "customers/forms/address_pad.h"
#include "customers/rules/customer_numbers.h"
#include "customers/rules/customer_record.h"

namespace nv {
namespace {

// Only the exact mark "0" counts as off; a blank mark or any other text leaves the wizard on.
bool isSwitchedOff(const Settings& settings, const Setting& wizard) {
    return settings.mark(wizard) == "0";
}

} // namespace

CustomerRecordForm::CustomerRecordForm(const Opening& opening, const QString& caption, const QStringList& details,
                                       const QString& browseWindow, const QString& printWindow)
    : EntryForm(opening, {.caption = caption,
                          .master = "ctm_v",
                          .keys = codes::customers,
                          .details = details,
                          .numbering = &numbering::customers,
                          .searchWindow = "ctmsfmt",
                          .browseWindow = browseWindow,
                          .printWindow = printWindow,
                          .afterSearch = WithoutKey::ShowsFirst,
                          .afterBrowse = WithoutKey::ShowsFirst,
                          .blankKeyAllowed = true}),
      pmsgtno_(request().argument(1).text().trimmed()) {
    // The argument was trimmed before, so one of blanks alone counts as no message and the window
    // keeps its usual kind.
    if (!pmsgtno_.isEmpty())
        setKind(WindowKind::Modeless);
}

void CustomerRecordForm::Load() {
    // Under a blank prefix a code begins with a blank, so it is not trimmed.
    goTo(request().argument(0));
    station().caller().callFormOpen = true;
}

void CustomerRecordForm::Unload() {
    // Must undo what Load() set, or the station would still count as busy with a caller after the
    // form has closed. The busy line is reset along with it.
    station().caller().callFormOpen = false;
    station().caller().lineBusy = {};
}

QString CustomerRecordForm::previewKey() {
    return previewCustomerNumber(station(), numbering::customers);
}

// A new record gets its real number here, which may differ from the one previewKey() showed, so
// nothing should be stored under the preview.
QString CustomerRecordForm::takeKey() {
    return takeCustomerNumber(station(), numbering::customers);
}

void CustomerRecordForm::started() {
    head().set("datadate", station().today());
}

void CustomerRecordForm::prepare() {
    completeNamedLines(lines("ctmitem_v"), "idnameno", head());
}

// A stored record hands over its own key, so that it need not turn up as similar to itself. A new
// one hands over an empty key, because the previewed number could otherwise hide the customer who
// really has it. The list opens only when there are hits.
Entry& CustomerRecordForm::nameBox(const QString& caption) {
    return box("ctmname", caption).phrases().onLeave([this] {
        // The number that a new record shows is only a preview, and may be another customer's.
        Cursor similar = similarNames(store(), head().text("ctmname"), isAdding() ? QString() : key());
        if (!similar.isEmpty())
            run("lookctm2", {.rows = &similar});
    });
}

Entry& CustomerRecordForm::addressBox(const QString& field, const QString& caption) {
    Entry& address = box(field, caption).phrases();
    return address.with(addressPadButton(address, [this, field](const QString& composed) {
        // The first three characters count as a postal code only when they begin with a number
        // other than zero: "106" in front of a street gives areano 106, while an address that
        // starts with the city's name changes nothing.
        const QString postalCode = composed.left(3);
        if (field == "addressc" && head().isBlank("areano") && !Decimal::leading(postalCode).isZero())
            head().set("areano", postalCode);
    }));
}

std::vector<Control*> CustomerRecordForm::contactButtons() {
    return {&button("msgbtn", "留言", [this] { leaveMessage(); }).icon("message"),
            &button("dialbtn", "撥號", [this] { dial(); }).icon("phone"),
            &button("mailbtn", "傳郵件", [this] { sendMail(); }).icon("mail"),
            &button("smsbtn", "傳簡訊", [this] { sendSms(); }).icon("sms")};
}

// Throws instead of returning a result, so leaveMessage() and dial() stop before they open a
// window.
void CustomerRecordForm::requireCallerId() const {
    if (isSwitchedOff(settings(), setting::callerIdEdition))
        throw Refusal("S請先在進階系統參數設定中啟用來電精靈");
}

void CustomerRecordForm::leaveMessage() {
    requireCallerId();
    // When `addmsg` closes without a result the number is kept, and the next try still completes
    // the same call. After a success a further message goes out with an empty number.
    if (run("addmsg", {.arguments = {pmsgtno_, "客戶", key(), head()["ctmname"]}}))
        pmsgtno_.clear();
}

void CustomerRecordForm::dial() {
    requireCallerId();
    Cursor numbers = numbersToDial(head());
    if (numbers.isEmpty())
        throw Refusal("S 未輸入任何電話可以撥號");
    run("callout", {.rows = &numbers});
}

void CustomerRecordForm::sendMail() {
    if (isSwitchedOff(settings(), setting::mailWizard))
        throw Refusal("S請先在進階系統參數設定中啟用郵件精靈");
    // During an edit the button does nothing and says nothing; the check of the setting comes
    // first and can still refuse.
    if (!isEditing())
        run("addmail", {.arguments = {"客戶", key(), head()["ctmname"], head()["email"]}});
}

void CustomerRecordForm::sendSms() {
    if (isSwitchedOff(settings(), setting::smsWizard) && isSwitchedOff(settings(), setting::callerIdEdition) &&
        settings().isOn(setting::dunningProvider))
        throw Refusal("S簡訊精靈未啟用,無法傳送簡訊");
    if (!isEditing())
        run("addmsg2", {.arguments = {head()["motel2"]}});
}

} // namespace nv
