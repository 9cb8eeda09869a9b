#pragma once

#include "platform/store/cursor.h"

namespace nv {

class Store;

/// The number as the caller-ID box reports it: trimmed, and without a last character that is not a digit.
QString boxNumber(const QString& reported);

/// The customer whose `tel1`, `tel2`, `tellist` or `motel2` holds the number, with every '-' of the stored numbers
/// left out; of several, the one with the lowest code. An empty number belongs to nobody.
/// The row carries `ctmno`, `ctmname`, `addressc` and `attention`.
std::optional<Row> findCaller(Store& store, const QString& number);

/// The customers that every filled criterion of the call windows' "查客戶" finds, by code, name, telephone
/// (`tel1`, `tel2` or `tellist` as stored) and address. Nothing when all four are blank.
Cursor findCustomersToCall(Store& store, const QString& code, const QString& name, const QString& telephone,
                           const QString& address);

/// The customers that a message's search finds by the first of its criteria that is filled: a telephone or fax
/// number that begins as typed, a part of the name, or a part of either address. Nothing when all three are blank.
Cursor findCustomersOfMessage(Store& store, const QString& telephone, const QString& name, const QString& address);

/// Adds the number to the customer's further numbers, with the comma that ends each of them.
/// A list whose last number lacks its comma gets one first, so that the two numbers stay apart.
QString withNumberAdded(const QString& tellist, const QString& number);

/// Adds the number to the further numbers of the customer, read and written under the write lock. False when the
/// customer is not on file.
bool addNumberToCustomer(Store& store, const QString& ctmno, const QString& number);

/// Stores a caller as a new customer with a name, a telephone and an address. Throws Refusal when the code is on file.
void addCallerAsCustomer(Store& store, const QString& ctmno, const QString& name, const QString& telephone,
                         const QString& address);

} // namespace nv
