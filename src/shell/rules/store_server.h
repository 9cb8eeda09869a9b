#pragma once

#include "platform/store/server_address.h"

#include <QString>

namespace nv {

class Station;

/// Moves the office's databases from their files in `data` onto the server, where they must not be yet, with the change
/// log, and names the server in the settings, all with no other station in. The files stay where they are. This station
/// goes on on the server at once, the others from their next start. Throws Error, changing nothing, when a step fails.
/// No window may hold rows meanwhile.
void moveToServer(Station& station, const ServerAddress& server);
/// Moves them back from the server into files in `data`, and takes the server out of the settings, as moveToServer()
/// does the other way; a data folder on a network share is refused. The server keeps its copy.
void moveToFiles(Station& station);

/// Where the office's databases are, as the maintenance windows show it: the files of the data folder, or the server
/// with its database and user. Never the password.
QString storePlace(Station& station);

} // namespace nv
