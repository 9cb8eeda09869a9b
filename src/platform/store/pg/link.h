#pragma once

#include "platform/store/engine.h"
#include "platform/store/server_address.h"

#include <memory>
#include <unordered_map>

struct pg_conn;
struct pg_result;

namespace nv::pg {

/// A result of the server, freed with it.
using Result = std::unique_ptr<pg_result, void (*)(pg_result*)>;

/// One connection to a database server, made from keyword and value arrays. Every failure is a StoreError, whose
/// message names the server and the database but never the password.
class Link {
public:
    explicit Link(const ServerAddress& address);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    /// Runs the statement, whose parameters are written `?`, prepared once for each text.
    Result run(const QString& sql, const Values& parameters = {});
    /// Runs statements of our own, without parameters or preparation; several may be joined by ';'.
    Result command(const QString& sql);

    bool isInTransaction() const;
    /// Whether the last statement failed on a transaction, so that nothing but a rollback can follow.
    bool isInFailedTransaction() const;
    /// Whether the connection has been lost.
    bool isBroken() const;
    /// Connects again after a loss. Statements prepared before are gone.
    void reconnect();
    /// Statements must be prepared again after tables have been made afresh.
    void forgetStatements();

    /// The server and database, for messages.
    const QString& subject() const { return subject_; }
    /// The SQLSTATE of the last failure, such as "55P03".
    const QString& lastState() const { return lastState_; }

private:
    Result check(Result result, const QString& sql);
    [[noreturn]] void fail(const pg_result* result, const QString& sql);

    std::unique_ptr<pg_conn, void (*)(pg_conn*)> handle_;
    QString subject_;
    QString lastState_;
    std::unordered_map<QString, std::pair<QByteArray, int>> prepared_; ///< The name and parameter count of each.
    qulonglong preparations_ = 0;
};

/// The text as the server takes it: `?` outside quotes and comments becomes `$1`, `$2`...; `count` is set to their
/// number, and `isSeveral` to whether a statement follows the first.
QString numberedParameters(const QString& sql, int& count, bool& isSeveral);

} // namespace nv::pg
