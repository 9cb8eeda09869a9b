#pragma once

#include "platform/store/engine.h"
#include "platform/store/server_address.h"
#include "platform/store/sql/syntax.h"

#include <QSet>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QDeadlineTimer;
struct pg_conn;
struct pg_result;

namespace nv::pg {

/// A result of the server, freed with it.
using Result = std::unique_ptr<pg_result, void (*)(pg_result*)>;

/// One connection to a database server, made from keyword and value arrays. Every failure is a StoreError, whose
/// message names the server and the database but never the password.
///
/// Every wait for the server has a bound. The operating system probes an idle link and drops one whose packets go
/// unacknowledged (TCP keepalives, tcp_user_timeout); and a wait that hears nothing from the server for the
/// address's `silence` ends there, unless the server, asked on a connection of its own, says that it is still
/// running the statement; the making of a connection ends there too. The link is then cut, and the statement fails
/// as one whose connection closed, with nothing of its transaction stored. A statement that is simply slow, such as
/// the first rows of a long sorted scan, is waited for as long as the server works on it.
class Link {
public:
    /// Whether the link's waits are the station's, which roundTrips() counts, or those of work beside it.
    enum class Waits { Station, Aside };
    explicit Link(const ServerAddress& address, Waits waits = Waits::Station);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    /// How the server is to plan the runs of a prepared statement, as the writer of the statement tells it; a
    /// statement of the store's own leaves the server no choice worth a setting.
    using Planning = sql::Planning;
    /// A statement in the server's own SQL, with its parameters and its planning.
    struct Statement {
        QString sql;
        Values parameters;
        Planning planning = Planning::Either;
    };

    /// Runs the statement, in the server's own SQL as it stands, whose parameters are written `?`, prepared once for
    /// each text and planned as `planning` says. The statements sent before it go with it, and the first of them
    /// that failed is its failure.
    Result run(const QString& sql, const Values& parameters = {}, Planning planning = Planning::Either);
    /// Runs the statement once for each set of parameters, all sent before the first answer is read.
    std::vector<Result> runEach(const QString& sql, const std::vector<Values>& parameters,
                                Planning planning = Planning::Either);
    /// Runs each statement with its parameters, all sent before the first answer is read.
    std::vector<Result> runTogether(const std::vector<Statement>& reads);
    /// What a statement sent without waiting throws when its own check refuses it, given the server's words.
    using Refusal = std::function<void(const QString& detail)>;
    /// Sends the statement as run() does, but reads its answer only with the next statement that is waited for:
    /// a failure of it fails that one. A statement that checks its own outcome divides by zero where it is wrong;
    /// `refusal` then says what that means.
    void send(const QString& sql, const Values& parameters, Refusal refusal = {}, Planning planning = Planning::Either);
    /// Sends a step of the transaction, such as a savepoint, as send() does.
    void sendStep(const QString& sql);
    /// Outside a transaction: has the server run the statement now, but reads its answer only with the next
    /// statement that is waited for. What it does is done at once for every other station, and costs this one no
    /// wait. Its failure fails nothing else: it is only warned of.
    void post(const QString& sql, const Values& parameters);
    /// Whether something sent whose answer has not been read may fail on its own: a write or a check. A step of the
    /// transaction fails only after such a failure.
    bool awaitsFallible() const;
    /// Runs `sql`, a COPY ... FROM STDIN, with `data`, rows in the server's text format. What was sent before is
    /// waited for first.
    Result copyIn(const QString& sql, const QByteArray& data);
    /// Reads the answers to what was sent, and throws the first failure among them.
    void settle();
    /// Runs statements of our own, without parameters or preparation; several may be joined by ';'. What was sent
    /// before is waited for first.
    Result command(const QString& sql);

    bool isInTransaction() const;
    /// Whether the last statement failed on a transaction, so that nothing but a rollback can follow.
    bool isInFailedTransaction() const;
    /// Whether the connection has been lost.
    bool isBroken() const;
    /// Connects again after a loss. Statements prepared before are gone.
    void reconnect();
    /// Whether the last failure was a wait that outlasted its bound, after which the link was cut.
    bool wasCut() const { return wasCut_; }

    /// For as long as it lives, the link's waits end after `limit` without a byte from the server, in place of its
    /// usual bound: a lock wait, which the server itself ends after the lock's patience, or maintenance, which
    /// works long before it answers.
    class Patience {
    public:
        Patience(Link& link, std::chrono::milliseconds limit);
        ~Patience();
        Patience(const Patience&) = delete;
        Patience& operator=(const Patience&) = delete;

    private:
        Link& link_;
        std::chrono::milliseconds before_;
    };
    /// Statements must be prepared again after tables have been made afresh.
    void forgetStatements();

    /// The answers that the station's links to servers have waited for since the process began, all links together:
    /// each statement run alone, each pipeline of statements and each connection is one. Over a network each costs
    /// the time a packet takes there and back, whatever the statement.
    static qulonglong roundTrips();

    /// The settings that have the server watch the link as the station does, and give the locks of a station whose
    /// link has died back as soon as the station would find it dead: statements for the start of a session.
    static QString watchSettings();

    /// The server and database, for messages.
    const QString& subject() const { return subject_; }
    /// The SQLSTATE of the last failure, such as "55P03".
    const QString& lastState() const { return lastState_; }
    /// How many statements sent by send() or run() the server has done, since the link was made. Those sent
    /// together are done in their order, and none after one that failed: the difference across a failed exchange
    /// says how many of its first statements took effect.
    quint64 statementsDone() const { return statementsDone_; }
    /// How many statements sent by send() wait for their answer: they are done or fail before any sent after them.
    std::size_t statementsAwaited() const;

private:
    /// Notes one wait for the server's answer.
    void waited();
    using Connection = std::unique_ptr<pg_conn, void (*)(pg_conn*)>;
    /// A connection made from the link's keywords and values, or failed, by the deadline; `timedOut` when it had
    /// not been made by then.
    Connection opened(const QDeadlineTimer& deadline, bool& timedOut) const;
    /// Connects, within the bound of a wait.
    void connect();
    /// Whether the server, asked on a connection of its own within `limit`, says that the link's session is still
    /// running a statement, and waits for nothing of the link's.
    bool isStillWorking(std::chrono::milliseconds limit) const;
    /// Waits until the socket can be read, or also written, and reads what has come; cuts the link when the bound
    /// passes first.
    void await(bool writing, const QString& sql);
    /// Sends all that waits in the output buffer.
    void flush(const QString& sql);
    /// The next result of what was sent, as PQgetResult() gives it, waiting within the bound.
    Result nextResult(const QString& sql);
    /// Ends the connection after a wait that outlasted its bound.
    [[noreturn]] void cut(const QString& sql);
    Result check(Result result, const QString& sql);
    [[noreturn]] void fail(const pg_result* result, const QString& sql);

    struct Prepared {
        QByteArray name;
        int count = 0;
    };
    /// What tells the server how to plan what runs next; empty when it has been told so already.
    QByteArray settingFor(Planning planning) const;

    /// Something sent whose answer has not been read: a preparation, a setting or a statement.
    struct Awaited {
        enum class Kind { Preparation, Setting, Statement, Synchronisation } kind;
        QString sql;
        Refusal refusal;
        bool isStep = false;   ///< A step of the transaction, sent by sendStep().
        bool isPosted = false; ///< Sent by post(), whose failure is only warned of.
    };
    /// Sends the statement, with its preparation and setting where it needs them, in the pipeline.
    void queue(const QString& sql, const Values& parameters, Refusal refusal, Planning planning, bool posted = false);
    /// Whether all that awaits an answer was posted, and nothing was sent after it.
    bool awaitsOnlyPosted() const;
    /// Sends what makes the server answer all that was sent, and reads the answers: those of the statements, in
    /// order, or the first failure.
    std::vector<Result> collect();
    [[noreturn]] void lose(const QString& sql);
    /// Collects the answers, and gives those of the statements queued after the first `before`; nothing is waited for
    /// when none was.
    std::vector<Result> answersSince(std::size_t before);

    Connection handle_;
    /// What the connection is made from, kept to make it again.
    std::vector<QByteArray> keywords_, values_;
    std::chrono::milliseconds silence_;
    Waits waits_;
    bool wasCut_ = false;
    QString subject_;
    QString lastState_;
    quint64 statementsDone_ = 0;
    std::unordered_map<QString, Prepared> prepared_;
    qulonglong preparations_ = 0;
    std::vector<Awaited> awaited_;
    /// Whether the server now plans once for every value; unknown at first, and after a rollback or a failure,
    /// which take back a setting made since the transaction or savepoint began.
    std::optional<bool> plansOnce_;
    /// The wait for the answers being read is not counted yet: it is counted once it proves to be one.
    bool waitUncounted_ = false;
};

/// Appends the value as a field of a row of COPY's text format, in which a backslash, tab or line end is escaped.
void appendCopied(QByteArray& data, const Value& value);

/// The text as the server takes it: `?` outside quotes and comments becomes `$1`, `$2`...; `count` is set to their
/// number, and `isSeveral` to whether a statement follows the first.
QString numberedParameters(const QString& sql, int& count, bool& isSeveral);

} // namespace nv::pg
