#pragma once

#include <QString>

namespace nv {

class Station;

/// Checks a user and password, against the settings or the user table as the kind of login asks, and gives the
/// station the user, the rights and perhaps the extension. A Refusal leaves the station as it was.
void logIn(Station& station, const QString& user, const QString& password);

} // namespace nv
