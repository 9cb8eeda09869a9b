#pragma once

#include <functional>

#include "platform/store/server_address.h"

#include <QString>

namespace nv {

class Station;

/// What becomes of the office's data that a server already holds, as after a move back to files.
enum class ServerCopy {
    Keep,    ///< The move is refused, and nothing changes.
    Replace, ///< The server's copy is backed up into a dated folder in `bak`, and the files take its place.
    Use,     ///< The server's copy is used as it is: only the settings name the server.
};

/// Moves the office's databases from their files in `data` onto the server, with the change log, and names the server
/// in the settings, all with no other station in. When the server holds the office's data already, `whenHeld` says
/// what becomes of them; without it they are kept and the move is refused. The files stay where they are. This station
/// goes on on the server at once, the others from their next start. Throws Error, changing nothing, when a step fails.
/// No window may hold rows meanwhile.
void moveToServer(Station& station, const ServerAddress& server, const std::function<ServerCopy()>& whenHeld = {});
/// Moves them back from the server into files in `data`, and takes the server out of the settings, as moveToServer()
/// does the other way; a data folder on a network share is refused. The server keeps its copy.
void moveToFiles(Station& station);

/// Where the office's databases are, as the maintenance windows show it: the files of the data folder, or the server
/// with its database and user. Never the password.
QString storePlace(Station& station);

} // namespace nv
