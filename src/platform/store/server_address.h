#pragma once

#include <QString>

namespace nv {

/// The database server that holds an office's databases, as a working folder's settings name it. Empty parts are
/// left to the client library's defaults. The password is never logged or shown.
struct ServerAddress {
    QString host; ///< A name, an address, or the folder of a local socket.
    QString port;
    QString database;
    QString user;
    QString password;
    QString sslmode; ///< "disable", "prefer", "require", "verify-ca" or "verify-full".

    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

} // namespace nv
