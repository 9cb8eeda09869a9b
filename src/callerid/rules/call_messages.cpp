/*
 * Creates and completes rows of `svevent` for phone calls and fills them with the customer's
 * contact data. A ringing call can be stored first by recordMissedCall; its number, handed to
 * writeCallMessage, lets the same row be completed instead of a second one being made. New rows
 * draw their number before the insert. writeCallMessage does not run the checks of
 * checkCallMessage, so a caller that wants them makes that call first.
 */
#include "callerid/rules/call_messages.h"

#include "callerid/rules/message_numbers.h"
#include "core/station.h"
#include "platform/values/big5.h"

namespace nv {

QString callTime(const Station& station) {
    return station.now().time().toString("HH:mm");
}

/// The fields of a customer that a message copies, each under the message's name for it.
constexpr std::pair<const char*, const char*> contactFields[] = {
    {"address", "addressc"}, {"tel", "tel1"}, {"fax", "fax1"}, {"attention", "attention"}, {"email", "email"}};

// The code is padded to ten characters for the lookup, and a blank one is not looked up at all.
// The five fields come back even without a customer, so setting them on a message then blanks what
// it held.
MessageFields contactOf(Station& station, const QString& customer) {
    const std::optional<Row> found = big5::trimmedRight(customer).isEmpty()
                                         ? std::nullopt
                                         : station.store().find("ctm", "ctmno", big5::padded(customer, 10));
    MessageFields fields;
    for (const auto& [message, field] : contactFields)
        fields.emplace_back(message, found ? found->text(field) : QString());
    return fields;
}

MessageFields contactOf(const Row& customer) {
    MessageFields fields{{"ctmname", customer.text("ctmname")}};
    for (const auto& [message, field] : contactFields)
        fields.emplace_back(message, customer.text(field));
    return fields;
}

// Changes the row in memory; storing it is left to the caller. The name is overwritten along with
// the contact, since the row form of contactOf includes `ctmname`.
void copyContact(Store& store, Row& message) {
    if (big5::trimmedRight(message.text("ctmno")).isEmpty())
        return;
    if (const std::optional<Row> customer = store.find("ctm", "ctmno", message["ctmno"]))
        for (const auto& [field, value] : contactOf(*customer))
            message.set(field, value);
}

QString recordMissedCall(Station& station, const QString& customer, const QString& number, const QString& name,
                         const QString& address) {
    // Draw::Take uses the number up, while an empty result means that the scheme is the typed one
    // or none.
    const QString taken = drawItemNumber(station, itemnumbering::messages, Date(station.now().date()), Draw::Take);
    if (big5::trimmedRight(taken).isEmpty())
        return {};
    Row row = station.store().newRow("svevent");
    row.set("tradeno", taken)
        .set("askmemo", "未接來電")
        .set("tradedate", Date(station.now().date()))
        .set("tradetime", callTime(station))
        .set("tel", number);
    // The address passed in and the number that rang take precedence over the customer's own. A
    // customer who calls from a second telephone keeps that number in `tel`; without the exclusion
    // below, `tel1` would replace it.
    if (!big5::trimmedRight(customer).isEmpty()) {
        row.set("ctmno", customer).set("ctmname", name).set("address", address);
        for (const auto& [field, value] : contactOf(station, customer))
            if (field != "address" && field != "tel")
                row.set(field, value);
    }
    // The number is spent: a lock met now is waited for, and the message stored under that number.
    station.saving([&] { station.store().insert("svevent", row); });
    return taken;
}

// The first check that fails is the one reported, and blanks alone count as no input. A station
// with no numbering scheme passes here and is refused by writeCallMessage when no number can be
// drawn.
void checkCallMessage(const Station& station, const QString& text, const QString& salesno) {
    if (schemeOf(station, itemnumbering::messages) == Scheme::Typed)
        throw Refusal("S留言單號要設定為流水號");
    if (text.trimmed().isEmpty())
        throw Refusal("S未輸入留言內容");
    if (salesno.trimmed().isEmpty())
        throw Refusal("S未輸入轉交業務");
}

QString writeCallMessage(Station& station, const QString& missedCall, const MessageFields& fields,
                         const MessageFields& newRow) {
    Store& store = station.store();
    if (!big5::trimmedRight(missedCall).isEmpty()) {
        // The row is read and written back within one transaction. When it is no longer there, the
        // transaction ends uncommitted and control falls through to the new row below. `newRow`
        // plays no part in this branch.
        Transaction transaction(store);
        if (std::optional<Row> row = store.find("svevent", "tradeno", missedCall)) {
            for (const auto& [field, value] : fields)
                row->set(field, value);
            store.update("svevent", *row);
            transaction.commit();
            return missedCall;
        }
    }
    const QString taken = drawItemNumber(station, itemnumbering::messages, Date(station.now().date()), Draw::Take);
    if (big5::trimmedRight(taken).isEmpty())
        throw Refusal("S無法取得留言單號,請先於精靈參數設定留言單號");
    Row row = store.newRow("svevent");
    row.set("tradeno", taken);
    // `newRow` goes in first, so a field named in both lists ends with the value from `fields`.
    // Both follow `tradeno`, so neither list should carry that field, or it would replace the
    // number just drawn.
    for (const auto& [field, value] : newRow)
        row.set(field, value);
    for (const auto& [field, value] : fields)
        row.set(field, value);
    // The number is spent: a lock met now is waited for, and the message stored under that number.
    station.saving([&] { store.insert("svevent", row); });
    return taken;
}

} // namespace nv
