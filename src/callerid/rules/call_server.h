#pragma once

#include <QString>

namespace nv {

class Station;

// The call server is another program. It owns the exchange tables `fstatus.dbf` and `tfstatus.dbf` in the folder of
// the settings, writes a row with `wstatus` 1 for every ringing call and dials what a row with `wstatus` 2 asks for.
// Their structure is whatever their headers say; this program only reads them and appends to them.

/// Where an exchange table lies: the folder of the settings, written as the call server's setting has it, and the
/// name glued to it. A blank folder is the working folder.
QString exchangeTable(const Station& station, const QString& name);

/// The number of the first call for this station's extension, in the server's order; empty while there is none.
/// A table that is missing, or caught half-written, counts as no call: the next poll reads it again.
QString waitingCall(Station& station);

/// Asks the call server to dial the number, with its '-' left out, from this station's extension: one row in each
/// exchange table. A blank number sends nothing. Throws Refusal when a table is missing or cannot be written.
void sendDialRequest(Station& station, const QString& number);

} // namespace nv
