#include "support/test_server.h"

#include "platform/store/pg/link.h"
#include "platform/values/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <libpq-fe.h>

namespace nv::test {
namespace {

constexpr char duplicateDatabase[] = "42P04", uniqueViolation[] = "23505";

/// Runs one statement on the server's maintenance database, which libpq's PG variables name, and gives the SQLSTATE
/// of its failure, or nothing.
QString administer(const QString& statement) {
    const std::unique_ptr<PGconn, void (*)(PGconn*)> connection(PQconnectdb(""), PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw Error("無法連線到測試用的資料庫伺服器: " + QString::fromUtf8(PQerrorMessage(connection.get())));
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexec(connection.get(), statement.toUtf8().constData()), PQclear);
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        return {};
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    // The second of two at once is refused by the catalogue's own unique index.
    if (state && (QString(state) == duplicateDatabase || QString(state) == uniqueViolation))
        return state;
    throw Error(statement + ": " + QString::fromUtf8(PQresultErrorMessage(result.get())));
}

/// The one value of a query on the server's maintenance database; empty for no row or a NULL.
QString valueOf(const QString& query) {
    const std::unique_ptr<PGconn, void (*)(PGconn*)> connection(PQconnectdb(""), PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw Error("無法連線到測試用的資料庫伺服器: " + QString::fromUtf8(PQerrorMessage(connection.get())));
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(connection.get(), query.toUtf8().constData()),
                                                                PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw Error(query + ": " + QString::fromUtf8(PQresultErrorMessage(result.get())));
    return PQntuples(result.get()) == 0 ? QString() : QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

/// Written on a kept database once its load has finished, so that one cut off half way is told apart.
constexpr char loadedMark[] = "loaded whole";

} // namespace

bool onServer() {
    return qEnvironmentVariable("NV_STORE") == "postgresql";
}

qulonglong roundTripsOf(const std::function<void()>& work) {
    const qulonglong before = pg::Link::roundTrips();
    work();
    return pg::Link::roundTrips() - before;
}

ServerDatabase::ServerDatabase(const QString& folder, bool dropsAtEnd, const QString& ctype) : dropsAtEnd_(dropsAtEnd) {
    // A folder that does not exist yet has no canonical path, and would share its name with every other such one.
    const QString canonical = QDir(folder).canonicalPath();
    const QByteArray path = (canonical.isEmpty() ? QDir(folder).absolutePath() : canonical).toUtf8();
    address_.database = "office_" + QCryptographicHash::hash(path, QCryptographicHash::Md5).toHex();
    // Two processes that start in one new folder at once both ask; one of them makes it.
    isNew_ = administer(QString("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                "LC_CTYPE '%2'")
                            .arg(address_.database, ctype))
                 .isEmpty();
}

ServerDatabase::~ServerDatabase() {
    if (!dropsAtEnd_)
        return;
    try {
        administer(QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(address_.database));
    } catch (const Error& error) {
        qWarning("%s", error.what());
    }
}

std::shared_ptr<ServerDatabase> serverDatabaseFor(const QString& folder, bool dropsAtEnd) {
    return onServer() ? std::make_shared<ServerDatabase>(folder, dropsAtEnd) : nullptr;
}

std::shared_ptr<ServerDatabase> keptServerDatabaseFor(const QString& folder,
                                                      const std::function<void(const ServerAddress&)>& load) {
    if (!onServer())
        return nullptr;
    auto database = std::make_shared<ServerDatabase>(folder, false);
    const QString name = database->address().database;
    const QString mark = valueOf(
        QString("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '%1'").arg(name));
    if (!database->isNew() && mark != loadedMark) {
        administer(QString("DROP DATABASE \"%1\" WITH (FORCE)").arg(name));
        database = std::make_shared<ServerDatabase>(folder, false);
    }
    if (database->isNew()) {
        load(database->address());
        administer(QString("COMMENT ON DATABASE \"%1\" IS '%2'").arg(name, loadedMark));
        database->markFilled();
    }
    return database;
}

std::optional<ServerAddress> serverOf(const std::shared_ptr<ServerDatabase>& database) {
    return database ? std::optional(database->address()) : std::nullopt;
}

} // namespace nv::test
