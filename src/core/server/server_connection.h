#pragma once

#include "platform/store/cursor.h"
#include "platform/values/error.h"

#include <map>

class QSqlDatabase;

namespace nv {

/// There is no connection, the server does not answer, or it refuses a statement.
class ServerError : public Error {
public:
    using Error::Error;
};

struct ServerLogin {
    QString server;
    QString database;
    QString user;
    QString password;
    QString driver = "SQL SERVER"; ///< As the ODBC driver manager knows it.

    /// Each value is trimmed, and quoted where it could otherwise add a key of its own.
    QString connectionString() const;
};

/// A connection to a database server through ODBC. Values travel as parameters, one for each `?`. Every failure
/// throws ServerError, and so does any use while it is not open.
///
/// In a result NULL reads as the column's empty value, text has no trailing blanks, and a date with a time of day is
/// the text "2005-02-22 13:05:00", of which Row::date() gives the day. The empty date is sent as NULL.
class ServerConnection {
public:
    ServerConnection();
    /// Work that was not committed is rolled back.
    ~ServerConnection();

    void open(const ServerLogin& login);
    void close();
    bool isOpen() const { return database_ != nullptr; }

    /// Runs any statement, and gives its result when it has one.
    std::optional<Cursor> run(const QString& sql, const Values& parameters = {});
    Cursor select(const QString& sql, const Values& parameters = {});
    /// Answers how many rows it changed.
    int execute(const QString& sql, const Values& parameters = {});

    /// At first each statement commits itself. Going back to that commits what is pending.
    void setManualCommit(bool manual);
    bool isManualCommit() const { return manualCommit_; }
    /// Once it has failed it keeps failing until rollBack(): the server may have dropped the work, and would then
    /// answer a second commit with a success that stored nothing.
    void commit();
    void rollBack();

private:
    void requireOpen() const;
    QSqlDatabase& database() const;
    void commitPending();
    void begin();

    std::unique_ptr<QSqlDatabase> database_;
    bool manualCommit_ = false;
    bool commitFailed_ = false;
};

/// Makes the statements up to commit() one transaction, and rolls back when it ends without one. On a connection
/// that is already in a transaction, the end of that one is left to whoever began it.
class ServerTransaction {
public:
    explicit ServerTransaction(ServerConnection& connection);
    ~ServerTransaction();
    ServerTransaction(const ServerTransaction&) = delete;
    ServerTransaction& operator=(const ServerTransaction&) = delete;

    void commit();

private:
    ServerConnection& connection_;
    bool isOurs_;
};

/// A station's connections, by the handles under which site programs know them: `station.servers().current()`.
class ServerConnections {
public:
    static constexpr int noHandle = -1;

    /// A new connection's handle, which is above 0; noHandle when it cannot be opened.
    int connect(const ServerLogin& login);
    /// For an unknown handle, a connection that is not open.
    ServerConnection& at(int handle);
    ServerConnection& current() { return at(currentHandle); }

    int currentHandle = noHandle; ///< The public variable `_xconnectionid`.

private:
    std::map<int, ServerConnection> connections_;
    ServerConnection unopened_;
    int lastHandle_ = 0;
};

/// `name`, trimmed, when it is a table or field name, perhaps qualified with points. Throws ValueError otherwise.
QString checkedSqlName(const QString& name);

} // namespace nv
