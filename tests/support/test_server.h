#pragma once

#include "platform/store/server_address.h"

#include <functional>
#include <memory>
#include <optional>

namespace nv::test {

/// Whether the tests run on a database server: NV_STORE=postgresql, with libpq's PG variables naming the server,
/// as the test script sets them for its private one.
bool onServer();
/// The answers of the database server that `work` waits for, all links of the process together; none on files.
qulonglong roundTripsOf(const std::function<void()>& work);

/// The database of a working or data folder on the test server: one name for each folder, so that every process
/// that a test starts in the folder finds the same one. It is made when absent.
class ServerDatabase {
public:
    /// The owner of a temporary folder drops it at the end too.
    /// `ctype`: the database's LC_CTYPE, which a store refuses unless it is C.
    ServerDatabase(const QString& folder, bool dropsAtEnd, const QString& ctype = "C");
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const ServerAddress& address() const { return address_; }
    /// Whether this one made it, so that it was empty.
    bool isNew() const { return isNew_; }
    void markFilled() { isNew_ = false; }

private:
    ServerAddress address_;
    bool isNew_ = false;
    bool dropsAtEnd_ = false;
};

/// The folder's database on the server; nothing when the tests run on SQLite files.
std::shared_ptr<ServerDatabase> serverDatabaseFor(const QString& folder, bool dropsAtEnd = true);
/// The database of a folder that many runs read and none changes, such as a large sample office: `load` fills it once
/// from the folder's files, and it stays on the server after the run. A database whose load was cut off, by a killed
/// run or a full disk, is dropped and loaded again from the start. Nothing when the tests run on SQLite files.
std::shared_ptr<ServerDatabase> keptServerDatabaseFor(const QString& folder,
                                                      const std::function<void(const ServerAddress&)>& load);
/// Where the store of a test that holds `database` is: its server, or nothing for files.
std::optional<ServerAddress> serverOf(const std::shared_ptr<ServerDatabase>& database);

} // namespace nv::test
