#pragma once

#include <QString>

namespace nv {

class stdforms;

/// Opens the customer form `ctm`, or on the member desktop the member form `meb`, on the customer, with the number
/// of the call's message: with one it is modeless, without one modal. Refused when the user may not open that form.
void openCallersRecord(stdforms& from, bool asMember, const QString& code, const QString& messageNumber);
/// Whether customers open as members: the member desktop is the entry screen.
bool membersDesktop(const stdforms& from);
/// Opens the window for a caller who is not a customer.
void openUnknownCaller(stdforms& from, const QString& number, const QString& messageNumber);

} // namespace nv
