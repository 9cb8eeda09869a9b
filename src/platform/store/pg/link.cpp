#include "platform/store/pg/link.h"

#include "platform/store/store.h"

#include <QRegularExpression>
#include <libpq-fe.h>

#include <algorithm>

namespace nv::pg {
namespace {

constexpr char connectSeconds[] = "10";

QString explanation(const QString& state) {
    if (state == "23505")
        return "編號重複,資料未存入";
    if (state == "55P03" || state == "40P01" || state == "40001")
        return "資料檔正被其他工作站使用,請稍後再試";
    if (state == "53100")
        return "伺服器磁碟空間不足,資料未存入";
    if (state == "42501" || state == "28000" || state == "28P01")
        return "資料庫帳號或權限不符,無法讀寫資料";
    if (state.startsWith("08") || state.startsWith("57P"))
        return "與資料庫伺服器的連線中斷,資料未存入";
    return "資料庫作業失敗";
}

/// What libpq says, on one line.
QString serverMessage(const char* text) {
    return QString::fromUtf8(text).simplified();
}

/// A value as the server reads it from text; the server gives it its type from where it stands.
QByteArray parameterText(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Logical:
        return value.flag() ? "1" : "0";
    default:
        return value.text().toUtf8();
    }
}

} // namespace

QString numberedParameters(const QString& sql, int& count, bool& isSeveral, QList<qsizetype>* places) {
    QString numbered;
    numbered.reserve(sql.size() + 16);
    count = 0;
    isSeveral = false;
    QChar quote;
    for (qsizetype at = 0; at < sql.size(); ++at) {
        const QChar c = sql[at];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '$' && sql.mid(at, 2) == "$$") {
            // A body in dollar quotes, such as a function's, is taken as it stands.
            const qsizetype end = sql.indexOf("$$", at + 2);
            const qsizetype length = end < 0 ? -1 : end + 2 - at;
            numbered += sql.mid(at, length);
            at = end < 0 ? sql.size() : end + 1;
            continue;
        } else if (c == '-' && sql.mid(at, 2) == "--") {
            const qsizetype end = sql.indexOf('\n', at);
            numbered += sql.mid(at, end < 0 ? -1 : end - at);
            at = end < 0 ? sql.size() : end - 1;
            continue;
        } else if (c == '?') {
            numbered += '$' + QString::number(++count);
            if (places)
                places->append(at);
            continue;
        } else if (c == ';' && !sql.mid(at + 1).trimmed().isEmpty()) {
            isSeveral = true;
        }
        numbered += c;
    }
    return numbered;
}

Link::Link(const ServerAddress& address) : handle_(nullptr, PQfinish) {
    const QByteArray host = address.host.toUtf8(), port = address.port.toUtf8(), database = address.database.toUtf8(),
                     user = address.user.toUtf8(), password = address.password.toUtf8(),
                     sslmode = address.sslmode.toUtf8();
    std::vector<const char*> keywords, values;
    // Every value must outlive the call below: a pointer into a temporary copy would be read after it is gone.
    const auto add = [&](const char* keyword, const char* value) {
        if (*value != '\0') {
            keywords.push_back(keyword);
            values.push_back(value);
        }
    };
    add("host", host.constData());
    add("port", port.constData());
    add("dbname", database.constData());
    add("user", user.constData());
    add("password", password.constData());
    add("sslmode", sslmode.constData());
    add("client_encoding", "UTF8");
    add("application_name", "norvane");
    add("connect_timeout", connectSeconds);
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // 0: a database name is never read as a connection string.
    handle_.reset(PQconnectdbParams(keywords.data(), values.data(), 0));
    subject_ = QString("%1/%2").arg(address.host.isEmpty() ? "localhost" : address.host,
                                    address.database.isEmpty() ? address.user : address.database);
    if (PQstatus(handle_.get()) != CONNECTION_OK)
        throw StoreError("無法連線到資料庫伺服器,請檢查伺服器、帳號及網路連線",
                         subject_ + ": " + serverMessage(PQerrorMessage(handle_.get())));
}

Link::~Link() = default;

Result Link::run(const QString& sql, const Values& parameters) {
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
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        int count = 0;
        bool isSeveral = false;
        QList<qsizetype> places;
        const QByteArray text = numberedParameters(sql, count, isSeveral, &places).toUtf8();
        if (isSeveral)
            throw StoreError("一次只能執行一個 SQL 指令: " + sql);
        const QByteArray name = 's' + QByteArray::number(++preparations_);
        check(Result(PQprepare(handle_.get(), name.constData(), text.constData(), count, nullptr), PQclear), sql);
        found = prepared_.emplace(sql, Prepared{name, count, planningOf(sql, places)}).first;
    }
    const auto& [name, count, planning] = found->second;
    if (count != std::ssize(parameters))
        throw StoreError("SQL 指令的參數個數不符: " + sql);
    const QByteArray setting = settingFor(planning);
    std::vector<QByteArray> texts;
    texts.reserve(parameters.size());
    std::vector<const char*> values;
    for (const Value& parameter : parameters) {
        texts.push_back(parameterText(parameter));
        values.push_back(texts.back().constData());
    }
    if (setting.isEmpty())
        return check(
            Result(PQexecPrepared(handle_.get(), name.constData(), count, values.data(), nullptr, nullptr, 0), PQclear),
            sql);
    auto [set, statement] = withSetting(setting, name, count, values.data());
    check(std::move(set), QString::fromLatin1(setting));
    plansOnce_ = setting.startsWith("SET");
    return check(std::move(statement), sql);
}

std::pair<Result, Result> Link::withSetting(const QByteArray& setting, const QByteArray& name, int count,
                                            const char* const* values) {
    // Both are sent before the first answer is read: the setting costs the server a moment, not a wait.
    pg_conn* connection = handle_.get();
    std::pair results(Result(nullptr, PQclear), Result(nullptr, PQclear));
    if (PQenterPipelineMode(connection) != 1)
        return results;
    if (PQsendQueryParams(connection, setting.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
        PQsendQueryPrepared(connection, name.constData(), count, values, nullptr, nullptr, 0) == 1 &&
        PQpipelineSync(connection) == 1) {
        // Each statement's results end in an empty one; the answer to the sync ends them all.
        for (int nothing = 0; nothing < 2;) {
            Result result(PQgetResult(connection), PQclear);
            if (!result) {
                ++nothing;
                continue;
            }
            nothing = 0;
            if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC)
                break;
            (results.first ? results.second : results.first) = std::move(result);
        }
    }
    PQexitPipelineMode(connection);
    return results;
}

Link::Planning Link::planningOf(const QString& sql, const QList<qsizetype>& places) {
    // The values of an insertion are stored as they come, whatever they are.
    if (places.isEmpty() ||
        (sql.trimmed().startsWith("INSERT", Qt::CaseInsensitive) && !sql.contains("SELECT", Qt::CaseInsensitive)))
        return Planning::Either;
    const auto isOperator = [](QChar c) { return QStringView(u"<>!=+-*/|:~%^&").contains(c); };
    // "code = ?" alone: a comparison with an operand of its own, such as "big5key(?)" or "? || '%'", is not one, nor
    // a pattern or an end of a range.
    const auto isEquality = [&](qsizetype at) {
        qsizetype before = at - 1, after = at + 1;
        while (before >= 0 && sql[before].isSpace())
            --before;
        while (after < sql.size() && sql[after].isSpace())
            ++after;
        return before >= 0 && sql[before] == '=' && (before == 0 || !isOperator(sql[before - 1])) &&
               (after == sql.size() || !isOperator(sql[after]));
    };
    return std::ranges::all_of(places, isEquality) ? Planning::Once : Planning::EachTime;
}

QByteArray Link::settingFor(Planning planning) const {
    // The server would plan a look-up anew for each code while its estimate for any code differs from that for a
    // given one, as where most rows leave the code blank; planning a statement takes several times as long as
    // running such a look-up. Statements whose plan may hang on a value are planned for each value, as before.
    if (planning == Planning::Either)
        return {};
    const bool once = planning == Planning::Once;
    if (plansOnce_ == once)
        return {};
    return once ? "SET plan_cache_mode = force_generic_plan" : "RESET plan_cache_mode";
}

Result Link::command(const QString& sql) {
    return check(Result(PQexec(handle_.get(), sql.toUtf8().constData()), PQclear), sql);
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

bool Link::isInTransaction() const {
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
    plansOnce_.reset();
    PQreset(handle_.get());
    if (isBroken())
        throw StoreError("無法連線到資料庫伺服器,請檢查伺服器、帳號及網路連線",
                         subject_ + ": " + serverMessage(PQerrorMessage(handle_.get())));
}

void Link::forgetStatements() {
    prepared_.clear();
    command("DEALLOCATE ALL");
}

} // namespace nv::pg
