#include "platform/store/pg/link.h"

#include "platform/store/sql/syntax.h"
#include "platform/store/sql/text.h"
#include "platform/store/sql/tokens.h"

#include "platform/store/store.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <libpq-fe.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

#include <QScopeGuard>
#include <algorithm>

#include <atomic>

namespace nv::pg {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

/// The longest that the making of a connection may take: a server that takes longer to let a station in is as good
/// as unreachable.
constexpr milliseconds connectLimit = seconds(10);
/// The server's answers wait in its socket until they are read; far too many would fill it, and the server would stop
/// reading what is sent.
constexpr std::size_t mostAwaited = 200;
// The operating system's own watch over the link, which holds where nothing in the program is waiting, and which
// finds a dead link before the server would: an idle link is probed after 10 s, twice more 5 s apart, and dropped
// when none is answered; data sent and not acknowledged for 20 s drops it too. An office network answers a probe
// at once, and a short spell of a lost wireless link stays below them. The server is asked to watch the station
// so, and gives a dead station's locks back as soon.
constexpr char keepaliveIdle[] = "10", keepaliveInterval[] = "5", keepaliveCount[] = "2", userTimeoutMs[] = "20000";

constexpr char cutMessage[] = "與資料庫伺服器的連線中斷,資料未存入";
constexpr char unreachableMessage[] = "無法連線到資料庫伺服器,請檢查伺服器、帳號及網路連線";

std::atomic<qulonglong> waits{0};

QString explanation(const QString& state) {
    if (state == "23505")
        return "編號重複,資料未存入";
    if (state == "55P03" || state == "40P01" || state == "40001")
        return "資料檔正被其他工作站使用,請稍後再試";
    if (state == "53100")
        return "伺服器磁碟空間不足,資料未存入";
    if (state == "22012")
        return sql::divisionByZero;
    if (state == "42501" || state == "28000" || state == "28P01")
        return "資料庫帳號或權限不符,無法讀寫資料";
    if (state.startsWith("08") || state.startsWith("57P"))
        return cutMessage;
    return "資料庫作業失敗";
}

/// What libpq says, on one line.
QString serverMessage(const char* text) {
    return QString::fromUtf8(text).simplified();
}

/// Why the server cannot be reached, in the clerk's words: a password that is missing or refused is named, since
/// everything else about the server may be right.
QString refusalOf(PGconn* connection) {
    if (PQconnectionNeedsPassword(connection))
        return "資料庫伺服器要求密碼,請輸入密碼";
    // The server's own words, which it sends in English unless told otherwise.
    if (PQconnectionUsedPassword(connection) &&
        QByteArray(PQerrorMessage(connection)).contains("password authentication failed"))
        return "資料庫伺服器不接受這個密碼,請檢查帳號及密碼";
    return unreachableMessage;
}

/// Waits until the socket is ready as asked, or the deadline passes: false then.
bool ready(int socket, bool reading, bool writing, const QDeadlineTimer& deadline) {
    for (;;) {
        // Once the deadline has passed, what has come already is still looked at.
        const qint64 left = deadline.remainingTime();
#ifdef _WIN32
        WSAPOLLFD watched{static_cast<SOCKET>(socket), 0, 0};
        watched.events = static_cast<SHORT>((reading ? POLLRDNORM : 0) | (writing ? POLLWRNORM : 0));
        const int found = WSAPoll(&watched, 1, static_cast<INT>(std::min<qint64>(left, 1'000'000)));
        if (found != SOCKET_ERROR)
            return found > 0;
        return true;
#else
        pollfd watched{socket, static_cast<short>((reading ? POLLIN : 0) | (writing ? POLLOUT : 0)), 0};
        const int found = ::poll(&watched, 1, static_cast<int>(std::min<qint64>(left, 1'000'000)));
        if (found >= 0)
            return found > 0;
        // Interrupted by a signal: the wait goes on. Any other failure is the library's to find and report.
        if (errno != EINTR)
            return true;
#endif
    }
}

QString secondsText(milliseconds time) {
    return QString::number(static_cast<double>(time.count()) / 1000.0, 'g', 3);
}

/// A value as the server reads it from text; the server gives it its type from where it stands.
QByteArray parameterText(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Logical:
        return value.flag() ? "1" : "0";
    default:
        return sql::parameterBytes(value.text());
    }
}

} // namespace

void appendCopied(QByteArray& data, const Value& value) {
    for (const char c : parameterText(value)) {
        switch (c) {
        case '\\':
            data += "\\\\";
            break;
        case '\t':
            data += "\\t";
            break;
        case '\n':
            data += "\\n";
            break;
        case '\r':
            data += "\\r";
            break;
        default:
            data += c;
        }
    }
}

QString numberedParameters(const QString& sql, int& count, bool& isSeveral) {
    QString numbered;
    numbered.reserve(sql.size() + 16);
    count = 0;
    isSeveral = false;
    sql::forEachRun(sql, [&](qsizetype start, qsizetype length, bool isCode) {
        if (!isCode) {
            numbered += QStringView(sql).mid(start, length);
            return;
        }
        for (qsizetype at = start; at < start + length; ++at) {
            const QChar c = sql[at];
            if (c == '?') {
                numbered += '$' + QString::number(++count);
                continue;
            }
            if (c == ';' && !sql.mid(at + 1).trimmed().isEmpty())
                isSeveral = true;
            numbered += c;
        }
    });
    return numbered;
}

Link::Link(const ServerAddress& address, Waits waits)
    : handle_(nullptr, PQfinish), silence_(address.silence), waits_(waits) {
    const auto add = [&](const char* keyword, const QByteArray& value) {
        if (!value.isEmpty()) {
            keywords_.emplace_back(keyword);
            values_.push_back(value);
        }
    };
    add("host", address.host.toUtf8());
    add("port", address.port.toUtf8());
    add("dbname", address.database.toUtf8());
    add("user", address.user.toUtf8());
    add("password", address.password.toUtf8());
    add("sslmode", address.sslmode.toUtf8());
    add("client_encoding", "UTF8");
    add("application_name", "norvane");
    add("keepalives", "1");
    add("keepalives_idle", keepaliveIdle);
    add("keepalives_interval", keepaliveInterval);
    add("keepalives_count", keepaliveCount);
    add("tcp_user_timeout", userTimeoutMs);
    subject_ = QString("%1/%2").arg(address.host.isEmpty() ? "localhost" : address.host,
                                    address.database.isEmpty() ? address.user : address.database);
    connect();
}

void Link::waited() {
    if (waits_ == Waits::Station)
        waits.fetch_add(1, std::memory_order_relaxed);
}

Link::Connection Link::opened(const QDeadlineTimer& deadline, bool& timedOut) const {
    std::vector<const char*> keywords, values;
    for (std::size_t index = 0; index < keywords_.size(); ++index) {
        keywords.push_back(keywords_[index].constData());
        values.push_back(values_[index].constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    timedOut = false;
    // 0: a database name is never read as a connection string.
    Connection connection(PQconnectStartParams(keywords.data(), values.data(), 0), PQfinish);
    // Until the first poll the library is to be treated as waiting to write.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (connection && PQstatus(connection.get()) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED) {
        if (!ready(PQsocket(connection.get()), polling == PGRES_POLLING_READING, polling == PGRES_POLLING_WRITING,
                   deadline)) {
            timedOut = true;
            return connection;
        }
        polling = PQconnectPoll(connection.get());
    }
    return connection;
}

void Link::connect() {
    wasCut_ = false;
    waited();
    const milliseconds limit = std::min(silence_, connectLimit);
    bool timedOut = false;
    handle_ = opened(QDeadlineTimer(limit), timedOut);
    pg_conn* connection = handle_.get();
    if (timedOut) {
        handle_.reset();
        throw StoreError(unreachableMessage,
                         QString("%1: no answer within %2 s while connecting").arg(subject_, secondsText(limit)));
    }
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        const QString refusal = connection ? refusalOf(connection) : unreachableMessage;
        const QString said = connection ? serverMessage(PQerrorMessage(connection)) : QString("out of memory");
        handle_.reset();
        throw StoreError(refusal, subject_ + ": " + said);
    }
    // Nothing that is sent then waits for the server to take it: every wait is this link's own, and bounded.
    if (PQsetnonblocking(connection, 1) != 0) {
        handle_.reset();
        throw StoreError(unreachableMessage, subject_ + ": the connection cannot be made non-blocking");
    }
}

bool Link::isStillWorking(milliseconds limit) const {
    const int process = PQbackendPID(handle_.get());
    if (process == 0)
        return false;
    const QDeadlineTimer deadline(limit);
    bool timedOut = false;
    const Connection probe = opened(deadline, timedOut);
    pg_conn* asking = probe.get();
    if (timedOut || !asking || PQstatus(asking) != CONNECTION_OK || PQsetnonblocking(asking, 1) != 0)
        return false;
    // Working: running a statement, and not waiting to read from this station or to write to it, which would be
    // the link's silence and not the statement's.
    const QByteArray id = QByteArray::number(process);
    const char* const values[] = {id.constData()};
    if (PQsendQueryParams(asking,
                          "SELECT state = 'active' AND wait_event_type IS DISTINCT FROM 'Client' "
                          "FROM pg_stat_activity WHERE pid = $1",
                          1, nullptr, values, nullptr, nullptr, 0) != 1)
        return false;
    for (int left = PQflush(asking); left != 0; left = PQflush(asking))
        if (left < 0 || !ready(PQsocket(asking), true, true, deadline) || PQconsumeInput(asking) != 1)
            return false;
    while (PQisBusy(asking))
        if (!ready(PQsocket(asking), true, false, deadline) || PQconsumeInput(asking) != 1)
            return false;
    const Result answer(PQgetResult(asking), PQclear);
    return answer && PQresultStatus(answer.get()) == PGRES_TUPLES_OK && PQntuples(answer.get()) == 1 &&
           PQgetvalue(answer.get(), 0, 0)[0] == 't';
}

Link::~Link() = default;

Result Link::run(const QString& sql, const Values& parameters, Planning planning) {
    // A change of structure runs once, and the statements prepared before it would give the old columns.
    static const QRegularExpression structural(R"(^\s*(ALTER|CREATE|DROP)\b)",
                                               QRegularExpression::CaseInsensitiveOption);
    if (parameters.empty() && structural.match(sql).hasMatch()) {
        int count = 0;
        bool isSeveral = false;
        numberedParameters(sql, count, isSeveral);
        if (isSeveral || count > 0)
            throw StoreError(isSeveral ? "一次只能執行一個 SQL 指令: " + sql : "SQL 指令的參數個數不符: " + sql);
        Result result = command(sql);
        forgetStatements();
        return result;
    }
    queue(sql, parameters, {}, planning);
    return std::move(collect().back());
}

std::vector<Result> Link::runEach(const QString& sql, const std::vector<Values>& parameters, Planning planning) {
    const std::size_t before = statementsAwaited();
    for (const Values& each : parameters)
        queue(sql, each, {}, planning);
    return answersSince(before);
}

std::vector<Result> Link::runTogether(const std::vector<Statement>& reads) {
    const std::size_t before = statementsAwaited();
    for (const Statement& read : reads)
        queue(read.sql, read.parameters, {}, read.planning);
    return answersSince(before);
}

std::size_t Link::statementsAwaited() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        awaited_, [](const Awaited& each) { return each.kind == Awaited::Kind::Statement && !each.isPosted; }));
}

bool Link::awaitsOnlyPosted() const {
    // Anything sent after what was posted comes last: most often the answer is known from that one.
    return !awaited_.empty() && awaited_.back().isPosted && std::ranges::all_of(awaited_, &Awaited::isPosted);
}

std::vector<Result> Link::answersSince(std::size_t before) {
    if (statementsAwaited() == before)
        return {};
    std::vector<Result> answers = collect();
    answers.erase(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(before));
    return answers;
}

void Link::send(const QString& sql, const Values& parameters, Refusal refusal, Planning planning) {
    queue(sql, parameters, std::move(refusal), planning);
    if (awaited_.size() >= mostAwaited)
        collect();
}

void Link::post(const QString& sql, const Values& parameters) {
    queue(sql, parameters, {}, Planning::Either, true);
    if (PQpipelineSync(handle_.get()) != 1)
        lose(sql);
    awaited_.push_back({Awaited::Kind::Synchronisation, sql, {}, false, true});
    // Sent now, for the server to act on it now.
    flush(sql);
    if (awaited_.size() >= mostAwaited)
        collect();
}

void Link::sendStep(const QString& sql) {
    send(sql, {});
    for (auto each = awaited_.rbegin(); each != awaited_.rend(); ++each) {
        if (each->kind == Awaited::Kind::Statement) {
            each->isStep = true;
            break;
        }
    }
}

bool Link::awaitsFallible() const {
    return std::ranges::any_of(awaited_, [](const Awaited& each) {
        return each.kind == Awaited::Kind::Statement && !each.isStep && !each.isPosted;
    });
}

namespace {} // namespace

void Link::queue(const QString& sql, const Values& parameters, Refusal refusal, Planning planning, bool posted) {
    pg_conn* connection = handle_.get();
    const QString& key = sql;
    const auto found = prepared_.find(key);
    const bool isNew = found == prepared_.end();
    QByteArray text;
    Prepared fresh;
    if (isNew) {
        int count = 0;
        bool isSeveral = false;
        text = numberedParameters(sql, count, isSeveral).toUtf8();
        if (isSeveral)
            throw StoreError("一次只能執行一個 SQL 指令: " + sql);
        fresh = {'s' + QByteArray::number(++preparations_), count};
    }
    const Prepared& statement = isNew ? fresh : found->second;
    if (statement.count != std::ssize(parameters))
        throw StoreError("SQL 指令的參數個數不符: " + sql);
    std::vector<QByteArray> texts;
    texts.reserve(parameters.size());
    std::vector<const char*> values;
    for (const Value& parameter : parameters) {
        texts.push_back(parameterText(parameter));
        values.push_back(texts.back().constData());
    }
    // Nothing is sent until the pipeline is synchronised, and then all of it goes at once.
    if (PQpipelineStatus(connection) == PQ_PIPELINE_OFF && PQenterPipelineMode(connection) != 1)
        lose(sql);
    if (isNew) {
        if (PQsendPrepare(connection, fresh.name.constData(), text.constData(), fresh.count, nullptr) != 1)
            lose(sql);
        // Kept once it is sent: a preparation that fails is taken out again when its answer is read.
        prepared_.emplace(key, fresh);
        awaited_.push_back({Awaited::Kind::Preparation, key, {}, false, posted});
    }
    // A statement without values has one plan, however it is told to plan.
    if (statement.count == 0)
        planning = Planning::Either;
    if (const QByteArray setting = settingFor(planning); !setting.isEmpty()) {
        if (PQsendQueryParams(connection, setting.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
            lose(sql);
        awaited_.push_back({Awaited::Kind::Setting, QString::fromLatin1(setting), {}, false, posted});
        plansOnce_ = planning == Planning::Once;
    }
    if (PQsendQueryPrepared(connection, statement.name.constData(), statement.count, values.data(), nullptr, nullptr,
                            0) != 1)
        lose(sql);
    awaited_.push_back({Awaited::Kind::Statement, sql, std::move(refusal), false, posted});
}

std::vector<Result> Link::collect() {
    pg_conn* connection = handle_.get();
    const std::vector<Awaited> awaited = std::move(awaited_);
    awaited_.clear();
    std::vector<Result> answers;
    if (awaited.empty())
        return answers;
    const QString& last = awaited.back().sql;
    // What was posted last is synchronised already.
    const bool synchronised = awaited.back().kind == Awaited::Kind::Synchronisation;
    if (!synchronised && PQpipelineSync(connection) != 1)
        lose(last);
    // The answers to what was posted alone have mostly come by now: they cost a wait only where one is still awaited.
    if (synchronised)
        waitUncounted_ = true;
    else
        waited();
    const auto counted = qScopeGuard([this] { waitUncounted_ = false; });
    Result failure(nullptr, PQclear);
    const Awaited* failed = nullptr;
    bool lost = false;
    for (const Awaited& each : awaited) {
        if (each.kind == Awaited::Kind::Synchronisation) {
            // The answer to a synchronisation ends those of what was posted before it.
            Result result = nextResult(each.sql);
            while (result && PQresultStatus(result.get()) != PGRES_PIPELINE_SYNC)
                result = nextResult(each.sql);
            if (!result || isBroken()) {
                lost = true;
                failed = failed ? failed : &each;
                break;
            }
            continue;
        }
        Result result = nextResult(each.sql);
        if (!result) {
            lost = true;
            failed = failed ? failed : &each;
            break;
        }
        const ExecStatusType status = PQresultStatus(result.get());
        // Each statement's results end in an empty one.
        while (nextResult(each.sql)) {
        }
        const bool done = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (done && each.kind == Awaited::Kind::Statement && !each.isPosted)
            ++statementsDone_;
        // A preparation that failed, or that an earlier failure skipped, made nothing on the server.
        if (each.kind == Awaited::Kind::Preparation && !done)
            prepared_.erase(each.sql);
        if (each.isPosted) {
            if (!done && status != PGRES_PIPELINE_ABORTED)
                qWarning("%s: %s", qUtf8Printable(subject_),
                         qUtf8Printable(serverMessage(PQresultErrorMessage(result.get()))));
        } else if (!done && status != PGRES_PIPELINE_ABORTED && !failed) {
            failed = &each;
            failure = std::move(result);
        } else if (each.kind == Awaited::Kind::Statement) {
            answers.push_back(done ? std::move(result) : Result(nullptr, PQclear));
        }
        if (isBroken()) {
            lost = true;
            break;
        }
    }
    // The answer to the synchronisation ends them all.
    while (!synchronised && !lost && !isBroken()) {
        Result result = nextResult(last);
        if (!result || PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC)
            break;
    }
    PQexitPipelineMode(connection);
    if (failed) {
        const char* state = failure ? PQresultErrorField(failure.get(), PG_DIAG_SQLSTATE) : nullptr;
        // A statement that checks its own outcome divides by zero where it is wrong.
        if (failed->refusal && state && QByteArray(state) == "22012") {
            lastState_ = QString::fromLatin1(state);
            plansOnce_.reset();
            failed->refusal(subject_ + ": " + serverMessage(PQresultErrorMessage(failure.get())));
        }
        fail(failure.get(), failed->sql);
    }
    // Every statement has an answer once none failed.
    for (Result& answer : answers)
        answer = check(std::move(answer), last);
    return answers;
}

void Link::await(bool writing, const QString& sql) {
    // After half the bound without a byte the server is asked, within the other half, whether it still works on
    // what was sent: a statement that is simply slow is waited for as long as it runs, and a server or link that has
    // gone silent is cut within the bound, as a probe that gets no answer says. An answer that came while the
    // server was asked is taken.
    const int socket = PQsocket(handle_.get());
    const milliseconds heard = silence_ / 2;
    while (!ready(socket, true, writing, QDeadlineTimer(heard)))
        if (!isStillWorking(silence_ - heard) && !ready(socket, true, writing, QDeadlineTimer(milliseconds(0))))
            cut(sql);
}

void Link::flush(const QString& sql) {
    for (;;) {
        const int left = PQflush(handle_.get());
        if (left == 0)
            return;
        if (left < 0)
            lose(sql);
        await(true, sql);
        // What the server sent meanwhile is read, so that it never waits for us to read while we wait for it.
        if (PQconsumeInput(handle_.get()) != 1)
            lose(sql);
    }
}

Result Link::nextResult(const QString& sql) {
    pg_conn* connection = handle_.get();
    flush(sql);
    // What has come already is read without a wait.
    if (waitUncounted_ && PQconsumeInput(connection) != 1)
        waitUncounted_ = false;
    while (PQisBusy(connection)) {
        if (std::exchange(waitUncounted_, false))
            waited();
        await(false, sql);
        // A failure of the connection is the library's to report, in the result below.
        if (PQconsumeInput(connection) != 1)
            break;
    }
    return Result(PQgetResult(connection), PQclear);
}

void Link::cut(const QString& sql) {
    awaited_.clear();
    prepared_.clear();
    plansOnce_.reset();
    // Closing the socket is all that can be done: the server rolls back what it had of the transaction when it
    // finds the station gone.
    handle_.reset();
    wasCut_ = true;
    lastState_ = "08006";
    throw StoreError(cutMessage, QString("%1: no answer within %2 s to: %3").arg(subject_, secondsText(silence_), sql));
}

Link::Patience::Patience(Link& link, std::chrono::milliseconds limit) : link_(link), before_(link.silence_) {
    link_.silence_ = limit;
}

Link::Patience::~Patience() {
    link_.silence_ = before_;
}

void Link::lose(const QString& sql) {
    awaited_.clear();
    fail(nullptr, sql);
}

QByteArray Link::settingFor(Planning planning) const {
    // The server would plan a look-up anew for each code while its estimate for any code differs from that for a
    // given one, as where most rows leave the code blank; planning a statement takes several times as long as
    // running such a look-up. Statements whose plan may hang on a value are planned for each value, always: left to
    // itself, the server takes the plan made for no value once a few runs cost about what it estimates for that,
    // such as an index on the due date of every line for a range that covers them all.
    if (planning == Planning::Either)
        return {};
    const bool once = planning == Planning::Once;
    if (plansOnce_ == once)
        return {};
    return once ? "SET plan_cache_mode = force_generic_plan" : "SET plan_cache_mode = force_custom_plan";
}

Result Link::copyIn(const QString& sql, const QByteArray& data) {
    if (!awaited_.empty())
        collect();
    pg_conn* connection = handle_.get();
    waited();
    if (PQsendQuery(connection, sql.toUtf8().constData()) != 1)
        lose(sql);
    Result started = nextResult(sql);
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) {
        while (nextResult(sql)) {
        }
        return check(std::move(started), sql);
    }
    constexpr qsizetype piece = 1 << 20;
    for (qsizetype at = 0; at < data.size();) {
        const int size = static_cast<int>(std::min(piece, data.size() - at));
        const int put = PQputCopyData(connection, data.constData() + at, size);
        if (put < 0)
            lose(sql);
        if (put == 0)
            flush(sql);
        else
            at += size;
    }
    for (int ended = 0; ended == 0;) {
        ended = PQputCopyEnd(connection, nullptr);
        if (ended < 0)
            lose(sql);
        flush(sql);
    }
    waited();
    Result result = nextResult(sql);
    while (nextResult(sql)) {
    }
    return check(std::move(result), sql);
}

void Link::settle() {
    collect();
}

Result Link::command(const QString& sql) {
    if (!awaited_.empty())
        collect();
    waited();
    if (PQsendQuery(handle_.get(), sql.toUtf8().constData()) != 1)
        lose(sql);
    // As the library's own blocking call gives it: the last result, or the first failure.
    Result answer(nullptr, PQclear);
    while (Result result = nextResult(sql)) {
        if (answer && PQresultStatus(answer.get()) == PGRES_FATAL_ERROR)
            continue;
        const ExecStatusType status = PQresultStatus(result.get());
        answer = std::move(result);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
            break;
    }
    return check(std::move(answer), sql);
}

Result Link::check(Result result, const QString& sql) {
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        lastState_.clear();
        // Also a commit of a failed transaction, which the server answers as a rollback.
        if (QByteArray(PQcmdStatus(result.get())).startsWith("ROLLBACK"))
            plansOnce_.reset();
        return result;
    }
    fail(result.get(), sql);
}

void Link::fail(const pg_result* result, const QString& sql) {
    wasCut_ = false;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // Without a state the failure is the client library's own: the connection has gone.
    lastState_ = state ? QString::fromLatin1(state) : "08006";
    plansOnce_.reset();
    const QString said = serverMessage(result ? PQresultErrorMessage(result) : PQerrorMessage(handle_.get()));
    // A statement that the server could not even prepare is no longer among the prepared ones.
    if (lastState_.startsWith("42") || lastState_.startsWith("08"))
        prepared_.erase(sql);
    throw StoreError(explanation(lastState_), subject_ + ": " + said);
}

QString Link::watchSettings() {
    return QString("SET tcp_keepalives_idle = %1; SET tcp_keepalives_interval = %2; SET tcp_keepalives_count = %3; "
                   "SET tcp_user_timeout = %4")
        .arg(keepaliveIdle, keepaliveInterval, keepaliveCount, userTimeoutMs);
}

qulonglong Link::roundTrips() {
    return waits.load(std::memory_order_relaxed);
}

bool Link::isInTransaction() const {
    // Only what was posted is under way, which is posted outside a transaction.
    if (awaitsOnlyPosted())
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(handle_.get());
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool Link::isInFailedTransaction() const {
    return PQtransactionStatus(handle_.get()) == PQTRANS_INERROR;
}

bool Link::isBroken() const {
    return PQstatus(handle_.get()) != CONNECTION_OK;
}

void Link::reconnect() {
    prepared_.clear();
    awaited_.clear();
    plansOnce_.reset();
    connect();
}

void Link::forgetStatements() {
    prepared_.clear();
    command("DEALLOCATE ALL");
}

} // namespace nv::pg
