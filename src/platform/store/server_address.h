#pragma once

#include <QString>

#include <chrono>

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
    /// The longest that a station waits for the server without a byte from it, beyond a lock's own patience, unless
    /// the server says that it is still working on the statement: past it the link is taken as cut. An answer over
    /// an office network or a VPN comes in milliseconds, and the slowest step of a clerk at a million customers in
    /// about a second; a link whose other end has lost power, or whose cable is out, never answers. Not a setting of
    /// the office; a test shortens it.
    std::chrono::milliseconds silence = std::chrono::seconds(20);

    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

} // namespace nv
