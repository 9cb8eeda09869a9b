#pragma once

#include "platform/store/server_address.h"

namespace nv {

class Station;

/// Moves the office's databases from their files in `data` onto the server, where they must not be yet, and names the
/// server in the settings, all with no other station in. The files stay where they are. The stations use the server
/// from their next start. Throws Error, changing nothing, when a step fails.
void moveToServer(Station& station, const ServerAddress& server);
/// Moves them back from the server into files in `data`, and takes the server out of the settings. The server keeps
/// its copy.
void moveToFiles(Station& station);

} // namespace nv
