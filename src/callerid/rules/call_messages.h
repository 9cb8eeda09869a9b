#pragma once

#include "platform/store/cursor.h"

namespace nv {

class Station;
class Store;

using MessageFields = std::vector<std::pair<QString, Value>>;

/// The time of day as the call windows write it, hh:mm on the 24-hour clock.
QString callTime(const Station& station);

/// Records a ringing call in `svevent` as "未接來電", under a number taken at once. `customer` is the code of a known
/// caller, whose fax, contact and e-mail are copied; blank for an unknown one. Returns the number, or empty text when
/// the scheme gives none, in which case nothing is written.
QString recordMissedCall(Station& station, const QString& customer, const QString& number, const QString& name,
                         const QString& address);

/// A message for a member of staff, as the call windows take it: refused while numbers are typed, without a text
/// or without the staff member.
void checkCallMessage(const Station& station, const QString& text, const QString& salesno);

/// Writes a call's message. With the number of its missed-call row, only `fields` of that row change; when there is
/// no such number, or the row is gone, a new row is written under a new number with `fields` and `newRow`.
/// Refuses when no number can be had, so that the clerk's text is not lost. Returns the message's number.
QString writeCallMessage(Station& station, const QString& missedCall, const MessageFields& fields,
                         const MessageFields& newRow);

/// `addressc`, `tel1`, `fax1`, `attention` and `email` of the customer, blank when there is none, as a message
/// copies them into `address`, `tel`, `fax`, `attention` and `email`.
MessageFields contactOf(Station& station, const QString& customer);
/// The same of a customer's row, with its name as `ctmname`.
MessageFields contactOf(const Row& customer);
/// Copies the name and contact of a message's customer, by its `ctmno`, into the message; a blank or unknown code
/// changes nothing.
void copyContact(Store& store, Row& message);

} // namespace nv
